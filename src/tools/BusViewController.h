#pragma once
// The bus query screen ("公交查询", layout "BusViewController"; only a storyboard scene opens it):
// by line name, listing the lines found, each opening its stops; or by station name, opening the
// station page. Switching modes clears the text; an answer that comes back after the mode was
// switched is dropped.

#include "platform/foundation/Value.h"
#include "src/net/RequestToken.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <memory>

class BusViewController : public pf::ViewController,
                          public pf::TableViewDataSource,
                          public pf::TableViewDelegate {
public:
    static constexpr const char* layoutName = "BusViewController";
    static void registerLayout();

    BusViewController();

    void viewDidLoad() override;
    void touchesBegan(const pf::Touch& touch) override;

    // The line tab, the station tab and the query button.
    void left();
    void right();
    void chaxun();

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    bool isZhanDian() const { return isZhanDian_; }
    const pf::Value& dataSource() const { return dataSource_; }
    pf::ActivityIndicatorView* chaxunActive() const { return chaxunActive_.get(); }
    pf::TextField* inputView() const { return inputView_.get(); }
    pf::Label* xianlu() const { return xianlu_.get(); }
    pf::Label* zhandian() const { return zhandian_.get(); }
    pf::TableView* table() const { return table_.get(); }
    pf::Button* chaxunBtn() const { return chaxunBtn_.get(); }

private:
    void changeSeleted();
    void alert(const QString& message);

    bool isZhanDian_ = false;
    pf::Value dataSource_;
    std::shared_ptr<pf::ActivityIndicatorView> chaxunActive_;
    pf::Weak<pf::TextField> inputView_;
    pf::Weak<pf::Label> xianlu_, zhandian_;
    pf::Weak<pf::TableView> table_;
    pf::Weak<pf::Button> chaxunBtn_;
    // The query on its way: one at a time; a mode switch drops it. The button's spinner and its
    // disabled state follow it.
    RequestToken query_;
};
