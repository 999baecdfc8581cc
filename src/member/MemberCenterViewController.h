#pragma once
// The member centre, the root of tab 4 "我的": four rows (offline downloads, favourites, password,
// messages), a "登录" item that presents the login screen, or for a logged-in member a "注销" item
// that logs out. While it is on screen with a member logged in, it greets a new login
// ("loginSuccess") with the toast "登录成功"; it observes the notification at most once and stops
// when it leaves the screen or goes away.

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"

#include <QStringList>

#include <memory>

class MemberCenterViewController : public pf::ViewController,
                                   public pf::TableViewDataSource,
                                   public pf::TableViewDelegate {
public:
    // The screens of the rows that other areas build (downloads, password, messages) come from the
    // app's screen registry; a row whose screen is not registered opens nothing.
    enum Row { Downloads = 0, Favourites = 1, Password = 2, Messages = 3 };

    MemberCenterViewController();
    ~MemberCenterViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void back();
    void loginBtnClicked();
    void logOutBtnClicked();
    void loginSuccess();

    pf::TableView* tableView() const { return tableView_.get(); }
    const QStringList& defaultOptions() const { return defaultOptions_; }
    const QStringList& imageList() const { return imageList_; }
    // Whether the screen observes "loginSuccess".
    bool observesLoginSuccess() const { return observer_ != 0; }

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

private:
    // The appearance step: the bar items and the observation of logins.
    void setupItems();
    void stopObserving();

    QStringList defaultOptions_;
    QStringList imageList_;
    pf::Weak<pf::TableView> tableView_;
    pf::NotificationCenter::ObserverId observer_ = 0;
};
