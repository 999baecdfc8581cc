#pragma once
// One special topic: its banner over the first section, and the topic's sections, each a heading
// and a list of items (articles, news, attractions, hotels, tour lines) that open their detail
// screens through ContentModelRouting. The screen title is the topic's name from the answer. A
// new request drops the answer of an earlier one.

#include "platform/foundation/Value.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Weak.h"
#include "src/net/RequestToken.h"
#include "src/store/SpecialTopic.h"

#include <memory>

class SpecialTopicListViewController : public pf::ViewController,
                                       public pf::TableViewDataSource,
                                       public pf::TableViewDelegate {
public:
    static constexpr double bannerHeight = 150;
    static constexpr double firstHeaderHeight = 200;
    static constexpr double headerHeight = 40;

    SpecialTopicListViewController();

    SpecialTopic* ST() const { return ST_.get(); }
    void setST(std::shared_ptr<SpecialTopic> topic) { ST_ = std::move(topic); }

    void loadView() override;
    void viewDidLoad() override;
    // Asks for the topic (again).
    void reloadData();

    // The sections of the answer shown: {"colume", "list": [{"id", "title", "modelId"}]}.
    const pf::Array& sections() const { return sections_; }
    pf::TableView* tableView() const { return tableView_.get(); }

    int numberOfSectionsInTableView(pf::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::View> tableViewViewForHeaderInSection(pf::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    const pf::Value& itemAt(const pf::IndexPath& indexPath) const;

    std::shared_ptr<SpecialTopic> ST_;
    pf::Array sections_;
    // The topic's request: a new one drops the answer of the one before.
    RequestToken request_;
    pf::Weak<pf::TableView> tableView_;
};
