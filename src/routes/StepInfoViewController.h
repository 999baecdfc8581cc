#pragma once
// StepInfoViewController ("线路信息"): the step list of a drawn route, presented in a
// ToolNavigationController: a summary row with the route's time and length, then one row per
// route point (the start, then the steps), each drawn as a rounded white card. Its layout is
// "StepInfoViewController" (the table `tableView`).

#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"
#include "src/map/RouteAnnotation.h"

#include <QString>

#include <memory>
#include <vector>

// The background of a row: a white card at 0.8 within the row less 10 points at each side, its
// outer corners rounded (radius 5): all four for the only row of a section, the top ones for the
// first row, the bottom ones for the last; a one-pixel line in the table's separator colour at the
// bottom of the first and middle rows.
class StepCardView : public pf::View {
public:
    enum class Position { Only, First, Middle, Last };

    StepCardView(const pf::Rect& frame, Position position, pf::Color separator);

    Position position() const { return position_; }
    bool roundsTop() const { return position_ == Position::Only || position_ == Position::First; }
    bool roundsBottom() const { return position_ == Position::Only || position_ == Position::Last; }
    bool hasSeparator() const { return position_ == Position::First || position_ == Position::Middle; }

    void draw(QPainter& painter, const pf::Rect& rect) const override;

private:
    Position position_;
    pf::Color separator_;
};

class StepInfoViewController : public pf::ViewController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate {
public:
    explicit StepInfoViewController(const QString& nibName = QString::fromLatin1(layoutName));

    static constexpr const char* layoutName = "StepInfoViewController";
    static void registerLayout();

    // Inputs, read when the list shows: the route's points, its time in whole minutes ("%d") and
    // its length as the route screen shows it; an empty time when there is no route.
    const std::vector<std::shared_ptr<RouteAnnotation>>& dataList() const { return dataList_; }
    void setDataList(std::vector<std::shared_ptr<RouteAnnotation>> dataList) { dataList_ = std::move(dataList); }
    QString spendTime() const { return spendTime_; }
    void setSpendTime(const QString& spendTime) { spendTime_ = spendTime; }
    QString distance() const { return distance_; }
    void setDistance(const QString& distance) { distance_ = distance; }

    pf::TableView* tableView() const { return tableView_.get(); }
    void setTableView(pf::TableView* tableView) { tableView_ = pf::Weak<pf::TableView>(tableView); }

    // The summary row's text: "总共 %@分钟 %@", or "暂无线路查询结果" without a route.
    static QString summaryText(const QString& spendTime, const QString& distance);

    void viewDidLoad() override;
    void back();

    int numberOfSectionsInTableView(pf::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    void tableViewWillDisplayCell(pf::TableView& tableView, pf::TableViewCell& cell, const pf::IndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<RouteAnnotation>> dataList_;
    QString spendTime_;
    QString distance_;
    pf::Weak<pf::TableView> tableView_;
};
