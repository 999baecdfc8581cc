#pragma once
// SurroundingDataListViewController ("周边列表"): the nearby map's items as a list, presented in a
// modal stack by the map's list button. Each row shows the name, the distance from the last stored
// location and the address, with a navigate button (the map point screen) and a call button (an
// alert that asks first). Main run loop only.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/foundation/Weak.h"
#include "src/nearby/SurroundingDataListCell.h"

#include <QString>

class SurroundingDataListViewController : public pf::ViewController,
                                          public pf::TableViewDataSource,
                                          public pf::TableViewDelegate,
                                          public SurroundingDataListCellDelegate {
public:
    static constexpr const char* layoutName = "SurroundingDataListView";
    // Registers the screen's and the row's layouts; safe to repeat.
    static void registerLayouts();

    SurroundingDataListViewController();

    const pf::Array& dataList() const { return dataList_; }
    void setDataList(const pf::Array& dataList) { dataList_ = dataList; }
    int index() const { return index_; }
    void setIndex(int index) { index_ = index; }
    pf::TableView* tableView() const { return tableView_.get(); }
    QString telString() const { return telString_; }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }

    void viewDidLoad() override;
    // Dismisses the stack.
    void back();

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;

    void navWithSurroundingDataListCell(SurroundingDataListCell& cell, const pf::Array& coordinateArray) override;
    void telWithSurroundingDataListCell(SurroundingDataListCell& cell, const QString& tel) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildLayout(pf::Responder* owner);

    pf::Array dataList_;
    int index_ = 0;
    pf::Weak<pf::TableView> tableView_;
    QString telString_;
    pf::LocationCoordinate2D userLocal_;
};
