#pragma once
// The video list "视频" (layout "AudioRootView"): one row per clip the content server lists, with
// its poster and name; a tap opens the clip on the video screen.

#include "platform/foundation/Value.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

class AudioRootViewController : public pf::ViewController,
                                public pf::TableViewDataSource,
                                public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "AudioRootView";
    static void registerLayout();

    AudioRootViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The rows: dictionaries with "name", "imgPath" and "videoPath".
    const pf::Array& dataList() const { return dataList_; }
    pf::TableView* tableView() const { return tableView_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    pf::Array dataList_;
    pf::Weak<pf::TableView> tableView_;
};
