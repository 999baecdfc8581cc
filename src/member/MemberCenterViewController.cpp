/*
 * Shows the member centre as a table of four rows and keeps its bar item in step with the login
 * state. Each appearance runs setupItems, which shows "注销" and adds the loginSuccess observer when
 * a member is logged in, or shows "登录" and removes it; leaving the screen and destruction also
 * remove it. The login item presents the login screen in a navigation stack of its own, logout
 * clears the state and the stored user, and a row tap opens favourites directly or the other
 * screens through the screen registry.
 */
#include "src/member/MemberCenterViewController.h"

#include "platform/share/ShareKit.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/screens/ScreenRegistry.h"
#include "src/member/CollectionViewController.h"
#include "src/content/LoginState.h"
#include "src/member/LoginViewController.h"
#include "src/member/SettingCell.h"
#include "src/store/BaseDao.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIViewController+Addons.h"

#include <map>

// The cell layout is registered before the table can ask for any SettingCell.
MemberCenterViewController::MemberCenterViewController() { SettingCell::registerLayout(); }

// Removes the observer so that the notification centre holds no delivery to a destroyed screen.
MemberCenterViewController::~MemberCenterViewController() { stopObserving(); }

// The rows fill the screen below the navigation bar.
void MemberCenterViewController::loadView() {
    const pf::Color background = pf::Color::rgb(244, 244, 240);
    // Only the table of the layout is kept, weakly; the view hierarchy owns it.
    tableView_ = loadTableBelowBars(*this, {background, background}).table;
}

void MemberCenterViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The two lists go together by index in the order of Row: row 0 is "download" with "离线下载", row
    // 3 is "Mymessage" with "我的消息".
    imageList_ = {QStringLiteral("download"), QStringLiteral("collection"), QStringLiteral("changepsd"),
                  QStringLiteral("Mymessage")};
    defaultOptions_ = {QStringLiteral("离线下载"), QStringLiteral("我的收藏"), QStringLiteral("修改密码"),
                       QStringLiteral("我的消息")};
    if (pf::TableView* table = tableView()) table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("我的")));
}

void MemberCenterViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    apptabbar::hide(*this);
    setBackItem(*this, weakAction(this, &MemberCenterViewController::back));
    setupItems();
}

void MemberCenterViewController::viewDidDisappear(bool animated) {
    pf::ViewController::viewDidDisappear(animated);
    // A screen that is not visible greets no login; the next appearance observes again if a member
    // is still logged in.
    stopObserving();
}

void MemberCenterViewController::setupItems() {
    const pf::Rect bounds{10, 0, 60, 44};
    if (LoginState::isLoggedIn()) {
        navigationItem()->setRightBarButtonItem(
            itemWithTitle(QStringLiteral("注销"), bounds, this, &MemberCenterViewController::logOutBtnClicked));
        // The check keeps one observer across repeated appearances, where each appearance calls
        // setupItems.
        if (!observer_) {
            observer_ = pf::NotificationCenter::defaultCenter().addObserver(LoginState::kLoginSuccess,
                                                                            pf::deliveryTo(this, [](MemberCenterViewController& self, const pf::Value&) {
                self.loginSuccess();
            }));
        }
    } else {
        navigationItem()->setRightBarButtonItem(
            itemWithTitle(QStringLiteral("登录"), bounds, this, &MemberCenterViewController::loginBtnClicked));
        stopObserving();
    }
}

void MemberCenterViewController::stopObserving() {
    if (!observer_) return;
    pf::NotificationCenter::defaultCenter().removeObserver(observer_);
    // Zero stands for no observer; observesLoginSuccess reads it, and the guard above relies on
    // it.
    observer_ = 0;
}

void MemberCenterViewController::back() {
    apptabbar::selectHome(*this);
}

void MemberCenterViewController::loginSuccess() {
    showAlertWIthMessage(*this, QStringLiteral("登录成功"), QString());
}

void MemberCenterViewController::loginBtnClicked() {
    // The login screen gets a stack of its own, so its closeStack dismisses the whole modal stack
    // and leaves this screen's navigation untouched.
    auto stack = std::make_shared<ToolNavigationController>();
    stack->setNavigationBarFactory([] { return std::make_shared<CustomBar>(); });
    stack->setViewControllers({std::make_shared<LoginViewController>()}, false);
    stack->setModalTransitionStyle(pf::ModalTransitionStyle::CoverVertical);
    presentViewController(stack, true);
}

void MemberCenterViewController::logOutBtnClicked() {
    // Login state first, then the stored "User" entity and both platforms' authorisations;
    // setupItems comes last, so the bar shows "登录" and the observer is removed.
    LoginState::clear();
    BaseDao::deleteEntityByName(QStringLiteral("User"));
    pf::ShareKit::cancelAuthorization(pf::ShareKit::Platform::SinaWeibo);
    pf::ShareKit::cancelAuthorization(pf::ShareKit::Platform::QQ);
    showAlertWIthMessage(*this, QStringLiteral("注销成功"), QString());
    setupItems();
}

// ---- rows -----------------------------------------------------------------------------------

int MemberCenterViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(defaultOptions_.size());
}

std::shared_ptr<pf::TableViewCell> MemberCenterViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    std::shared_ptr<SettingCell> cell = SettingCell::cellWithTableView(tableView);
    // A plain empty cell when no SettingCell can be had, so the table still gets a cell.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // The bounds test guards defaultOptions_[row]; imageList_.value(row) yields an empty name for
    // an index past its end.
    if (row >= 0 && row < defaultOptions_.size()) {
        if (pf::Label* name = cell->name()) name->setText(defaultOptions_[row]);
        if (pf::ImageView* icon = cell->icon()) icon->setImage(pf::Image::named(imageList_.value(row)));
    }
    return cell;
}

std::optional<double> MemberCenterViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                 const pf::IndexPath&) {
    return 50.0;
}

void MemberCenterViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const auto row = static_cast<Row>(indexPath.row);
    // Every row but Downloads needs a member: with no login, tapping row 1 presents the login
    // screen instead of the favourites.
    if (row != Downloads && !LoginState::isLoggedIn()) {
        loginBtnClicked();
        return;
    }
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    if (row == Favourites) {
        nav->pushViewController(std::make_shared<CollectionViewController>(), true);
        return;
    }
    static const std::map<Row, screens::Target> kTargets{{Downloads, screens::Target::Downloads},
                                                         {Password, screens::Target::Password},
                                                         {Messages, screens::Target::Messages}};
    const auto target = kTargets.find(row);
    // Favourites returns above, so only the three registry rows reach this map; any other value
    // opens nothing.
    if (target == kTargets.end()) return;
    // screens::make gives nothing for a target with no registered builder, and then nothing is
    // pushed.
    if (auto screen = screens::make(target->second)) nav->pushViewController(screen, true);
}
