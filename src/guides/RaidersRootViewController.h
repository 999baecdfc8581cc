#pragma once
// The guide menu "攻略" (layout "RaidersRootView"): seven large picture rows (overview,
// accommodation, food, traffic, shopping, "不可错过", humanities) that open two fixed guide
// articles, the hotel list and the guide grids.

#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

class RaidersRootViewController : public pf::ViewController,
                                  public pf::TableViewDataSource,
                                  public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "RaidersRootView";
    // The ids of the two fixed articles: the city's overview (row 0) and its traffic (row 3).
    static constexpr const char* overviewArticleId = "101470";
    static constexpr const char* trafficArticleId = "100370";
    static void registerLayout();

    explicit RaidersRootViewController(const QString& nibName = QString::fromLatin1(layoutName));

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const QStringList& titles() const { return titles_; }
    const QStringList& images() const { return images_; }
    pf::TableView* table() const { return table_.get(); }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    QStringList titles_;
    QStringList images_;
    pf::Weak<pf::TableView> table_;
};
