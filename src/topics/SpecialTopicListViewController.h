#pragma once
// One special topic: its banner above the first section, and the topic's sections, each a heading
// and a list of items (articles, news, attractions, hotels, tour lines) that open their detail
// screens through ContentModelRouting. The banner is the table's header: it scrolls away with the
// rows, while the headings stay at the top as their sections pass. The screen title is the topic's
// name from the answer. A new request drops the answer of an earlier one.

#include "platform/foundation/Value.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"
#include "src/store/SpecialTopic.h"

#include <memory>

class SpecialTopicListViewController : public pf::ViewController,
                                       public pf::TableViewDataSource,
                                       public pf::TableViewDelegate {
public:
    // The banner's picture, and the banner with the gap below it (the table's header).
    static constexpr double bannerHeight = 150;
    static constexpr double bannerViewHeight = 155;
    // The first section's heading (so its rows start 200 points down), and the others'.
    static constexpr double firstHeaderHeight = 45;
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
    // The topic's picture with the gap below it, as wide as the screen's view.
    std::shared_ptr<pf::View> makeBanner();

    std::shared_ptr<SpecialTopic> ST_;
    pf::Array sections_;
    // The topic's request: a new one drops the answer of the one before.
    RequestToken request_;
    pf::Weak<pf::TableView> tableView_;
};
