#pragma once
// The push messages ("我的消息"): the list of the push-message server, asked once per visit, one
// row of 180 points per message. An empty list shows the toast "数据已加载完".

#include "platform/foundation/Value.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"

#include <vector>

class MyMessageViewController : public pf::ViewController,
                                public pf::TableViewDataSource,
                                public pf::TableViewDelegate {
public:
    // The fixed time that the request sends.
    static constexpr const char* requestTime = "2014/01/01/01/01/01";

    void loadView() override;
    void viewDidLoad() override;

    void loadData();
    // Actions.
    void rightButtonClicked() {}

    const std::vector<pf::Value>& messages() const { return array_; }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::ScrollView* scrollView() const { return scrollView_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;

private:
    std::vector<pf::Value> array_;
    pf::Weak<pf::TableView> tableView_;
    pf::Weak<pf::ScrollView> scrollView_;
};
