#pragma once
// The settings ("设置"), presented by the home page in a modal stack: "清除缓存" asks first and
// then clears the picture cache (memory and disk) and nothing else: the store, downloaded audio
// guides, the offline map, the tag files and the login state stay. "意见反馈" opens the feedback
// form. The "back" item closes the stack.

#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/TableView.h"

#include <QStringList>

class SettingController : public pf::ViewController, public pf::TableViewDataSource, public pf::TableViewDelegate {
public:
    SettingController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void back();
    // What "清除缓存" removes: the remote pictures' memory and disk caches.
    static void clearCache();

    pf::TableView* settingTableView() const { return settingTableView_.get(); }
    const QStringList& titles() const { return titles_; }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    pf::Weak<pf::TableView> settingTableView_;
    QStringList titles_;
    QStringList icons_;
};
