/*
 * Builds the login screen in code and runs its two logins. The account login checks both fields,
 * sends them through LoginService under the sending_ token, and on a result stores the member,
 * closes the stack and posts the login success. The social login fetches the platform's user under
 * signing_, looks that user up in the backend's "UserInfo" records under a loggingIn_ ticket, then
 * hands uid and nickname to loginToBackstageWithDic, whose answer ends the loggingIn_ wait and is
 * reported by alert. Every callback goes through pf::deliveryTo and first checks its ticket or
 * wait, so an answer that is no longer current does nothing.
 */
#include "src/member/LoginViewController.h"

#include "platform/baas/Backend.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/overlays/AlertView.h"
#include "src/config/NSObject+NotNull.h"
#include "src/member/LoginService.h"
#include "src/content/LoginState.h"
#include "src/member/MemberStyle.h"
#include "src/member/RegisterViewController.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// The backend class of the records that tie a platform uid to a name; the query and the new record
// both use it.
const QString kUserInfo = QStringLiteral("UserInfo");

// The alerts of the social login.
void hello(const QString& message) {
    // An alert with only the "知道了" button and no delegate, so closing it triggers nothing on the
    // screen.
    auto alert = std::make_shared<pf::AlertView>(QStringLiteral("Hello"), message, nullptr, QStringLiteral("知道了"));
    alert->show();
}

std::shared_ptr<pf::Button> imageButton(const pf::Rect& frame, const QString& image) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setImage(pf::Image::named(image));
    return button;
}

}  // namespace

LoginViewController::LoginViewController() = default;

// The two fields in `phoneView`, the login button, the way to the registration and the two
// platforms' buttons (Sina Weibo on the left, QQ on the right).
void LoginViewController::loadView() {
    // Every frame is a fixed point in a column 290 wide and 15 from the left; only the root takes
    // the screen's bounds.
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    auto fields = std::make_shared<pf::View>(pf::Rect{15, 84, 290, 100});
    fields->setBackgroundColor(pf::Color::clear());
    auto phone = member_style::makeField({0, 0, 290, 44}, QStringLiteral("请输入用户名"), false);
    auto pwd = member_style::makeField({0, 56, 290, 44}, QStringLiteral("请输入密码"), true);
    phone->setDelegate(this);
    pwd->setDelegate(this);
    fields->addSubview(phone);
    fields->addSubview(pwd);

    auto login = member_style::makeGreenButton({15, 204, 290, 44}, QStringLiteral("登录"));
    login->addTarget(this, &LoginViewController::loginButtonClicked, pf::ControlEventTouchUpInside);

    auto reg = std::make_shared<pf::Button>(pf::Rect{185, 256, 120, 32});
    reg->setTitle(QStringLiteral("注册新账号"));
    reg->setTitleColor(member_style::kGreen);
    reg->titleLabel()->setFont(pf::Font::systemFont(15));
    reg->addTarget(this, &LoginViewController::registerBtnClick, pf::ControlEventTouchUpInside);

    auto others = std::make_shared<pf::Label>(pf::Rect{15, 320, 290, 20});
    others->setText(QStringLiteral("使用合作网站帐号登录"));
    others->setFont(pf::Font::systemFont(13));
    others->setTextColor(pf::Color::rgb(153, 153, 153));
    others->setTextAlignment(pf::TextAlignment::Center);
    others->setBackgroundColor(pf::Color::clear());

    auto weibo = imageButton({53, 356, 64, 80}, QStringLiteral("login_weibo"));
    weibo->addTarget(this, &LoginViewController::sinaLogin, pf::ControlEventTouchUpInside);
    auto qq = imageButton({203, 356, 64, 80}, QStringLiteral("login_qq"));
    qq->addTarget(this, &LoginViewController::qqLogin, pf::ControlEventTouchUpInside);

    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{fields, login, reg, others, weibo, qq}) {
        root->addSubview(v);
    }
    // The outlets are weak: the views are held by the hierarchy under root, so every use goes
    // through a getter that can return null.
    phoneTf_ = phone.get();
    pwdTf_ = pwd.get();
    phoneView_ = fields.get();
    loginButton_ = login.get();
    registerButton_ = reg.get();
    weiboBtn_ = weibo.get();
    qqBtn_ = qq.get();
    setView(root);
}

void LoginViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("账号登陆"));
    apptabbar::hide(*this);
    if (pf::Button* login = loginButton()) login->setBackgroundColor(member_style::kGreen);
    // Ties the overlay to the loggingIn_ wait; hud reads the overlay this shows.
    requestwait::overlay(loggingIn_, *this, QStringLiteral("正在登录..."));
    // Without the QQ interface only Sina Weibo remains: it moves 150 to the right, from x 53 to x
    // 203, where the hidden QQ button stood.
    if (!pf::ShareKit::isQQApiAvailable()) {
        if (pf::Button* qq = qqBtn()) qq->setHidden(true);
        if (pf::Button* weibo = weiboBtn()) weibo->setTransform(pf::AffineTransform::translation(150, 0));
    }
}

void LoginViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("登录")));
    setBackItem(*this, weakAction(this, &LoginViewController::back));
    if (LoginState::isLoggedIn()) {
        // Not inside the appearance itself: the presentation that shows the screen finishes first.
        pf::runloop::postMain(pf::deliveryTo(this, [](LoginViewController& self) {
            // Checked again when the posted block runs, since the login state can change between
            // posting and running.
            if (!LoginState::isLoggedIn()) return;
            self.closeStack();
            LoginState::postLoginSuccess();
        }));
    }
}

void LoginViewController::back() { closeStack(); }

pf::ProgressHUD* LoginViewController::hud() { return requestwait::shownOverlay(*this); }

// The whole login stack goes, with a sign-in page that may still be closing over it.
void LoginViewController::closeStack() { ToolNavigationController::dismissStackOf(*this); }

// ---- editing --------------------------------------------------------------------------------

void LoginViewController::textFieldDidBeginEditing(pf::TextField& field) {
    // Passing this field marks it as the one being edited among the two; greyBorders passes null
    // so that neither is marked.
    member_style::markEditing(&field, {phoneTf(), pwdTf()});
}

bool LoginViewController::textFieldShouldReturn(pf::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void LoginViewController::touchesBegan(const pf::Touch&) {
    view()->endEditing(true);
    greyBorders();
}

void LoginViewController::greyBorders() { member_style::markEditing(nullptr, {phoneTf(), pwdTf()}); }

// ---- account login --------------------------------------------------------------------------

void LoginViewController::loginButtonClicked() {
    // A field that is gone reads as empty and so meets the empty-field alert below.
    const QString userName = phoneTf() ? phoneTf()->text() : QString();
    const QString password = pwdTf() ? pwdTf()->text() : QString();
    if (userName.isEmpty()) {
        showAlertWIthMessage(*this, QStringLiteral("用户名不能为空"), QString());
        return;
    }
    if (password.isEmpty()) {
        showAlertWIthMessage(*this, QStringLiteral("密码不能为空"), QString());
        return;
    }
    const std::optional<RequestToken::Ticket> ticket = sending_.startUnlessBusy();
    if (!ticket) return;  // a login is on its way: further taps send nothing
    // Both callbacks carry the same ticket and act only when finish accepts it, so an answer that
    // is no longer current changes nothing.
    auto failed = pf::deliveryTo(this, [ticket = *ticket](LoginViewController& self, const pf::HttpError&) {
        if (!self.sending_.finish(ticket)) return;
        self.view()->endEditing(true);
        requestwait::showFailure(self);
    });
    LoginService::requestLoginWithPwd(password, userName, pf::deliveryTo(this, [userName, ticket = *ticket](LoginViewController& self, const pf::Value& answer) {
        if (!self.sending_.finish(ticket)) return;
        self.view()->endEditing(true);
        // A login counts only with a non-empty "result"; otherwise the server's "msg" is shown, or
        // the generic failure text when there is none.
        if (isNotEmpty(answer["result"])) {
            // The member is stored under the typed user name with the answer's memberId; the stack
            // closes before the success is posted.
            LoginState::store(userName, answer["memberId"]);
            self.closeStack();
            LoginState::postLoginSuccess();
        } else {
            requestwait::showFailure(self, LoginService::messageOf(answer, requestfailure::text()));
        }
    }), failed);
}

void LoginViewController::registerBtnClick() {
    if (pf::NavigationController* nav = navigationController()) {
        nav->pushViewController(std::make_shared<RegisterViewController>(), true);
    }
}

// ---- social login ---------------------------------------------------------------------------

void LoginViewController::qqLogin() { socialLogin(pf::ShareKit::Platform::QQ, 1); }

void LoginViewController::sinaLogin() { socialLogin(pf::ShareKit::Platform::SinaWeibo, 2); }

void LoginViewController::socialLogin(pf::ShareKit::Platform platform, int serverType) {
    // Two guards: loggingIn_ is on while the backend and server steps run, and signing_ is busy
    // while the platform's user is being fetched; a tap during either sends nothing.
    if (loggingIn_.isOn()) return;  // a social login is on its way
    const std::optional<RequestToken::Ticket> ticket = signing_.startUnlessBusy();
    if (!ticket) return;
    pf::ShareKit::getUserInfo(platform, pf::deliveryTo(this, [platform, serverType, ticket = *ticket](LoginViewController& self, bool succeeded,
                                                                                      const pf::ShareKit::UserInfo& user,
                                                                                      const QString&) {
        if (!self.signing_.finish(ticket)) return;
        if (!succeeded) {
            // Only a Sina Weibo failure shows an alert; a failed QQ fetch ends silently.
            if (platform == pf::ShareKit::Platform::SinaWeibo) hello(QStringLiteral("获取信息失败"));
            return;
        }
        // The user is known: the backend record and the server's login follow under the overlay.
        const RequestToken::Ticket login = self.loggingIn_.token().start();
        pf::BackendQuery query(kUserInfo);
        query.whereEqual(QStringLiteral("uid"), user.uid);
        query.find(pf::deliveryTo(&self, [user, serverType, login](LoginViewController& screen, const pf::BackendQuery::Records& records, const QString& error) {
            if (!screen.loggingIn_.token().isCurrent(login)) return;
            pf::Dictionary params{{QStringLiteral("type"), serverType}};
            if (!records.empty()) {
                // A known user logs in with the stored uid and the record's "name", not with the
                // platform's current nickname.
                params.set(QStringLiteral("uid"), records.front()->value(QStringLiteral("uid")));
                params.set(QStringLiteral("nickname"), records.front()->value(QStringLiteral("name")));
            } else {
                // A record only when the backend answered that there is none: a failed query
                // must not make a second record of the same user.
                if (error.isEmpty()) {
                    auto record = std::make_shared<pf::BackendRecord>(kUserInfo);
                    record->set(QStringLiteral("uid"), user.uid);
                    record->set(QStringLiteral("name"), user.nickname);
                    // The save has no callback, and the login does not wait for it.
                    pf::BackendRecord::save(record, nullptr);
                }
                // With no record, whether or not the query failed, the platform's own uid and
                // nickname are sent.
                params.set(QStringLiteral("uid"), user.uid);
                params.set(QStringLiteral("nickname"), user.nickname);
            }
            screen.loginToBackstageWithDic(params);
        }));
    }));
}

void LoginViewController::loginToBackstageWithDic(const pf::Dictionary& params) {
    // The last step of the social login on its way (or a login of its own): its end ends the wait.
    loggingIn_.begin();
    // An empty answer (an empty body, or an object without entries) ends the wait and says
    // nothing; any other failure, and an answer without a result, is a failed login.
    auto failed = pf::deliveryTo(this, [](LoginViewController& self, const pf::HttpError& error) {
        if (self.loggingIn_.end() && !requestfailure::isEmptyAnswer(error)) hello(QStringLiteral("登录失败"));
    });
    LoginService::requestLoginWithParams(params, pf::deliveryTo(this, [params](LoginViewController& self, const pf::Value& answer) {
        // Both callbacks end the wait first; when end reports false, the answer is dropped without
        // an alert.
        if (!self.loggingIn_.end()) return;
        if (!isNotEmpty(answer)) return;
        // Here the result is tested with isNotNull, where the account login uses isNotEmpty; this
        // path closes no stack and posts no success, it only shows an alert.
        if (isNotNull(answer["result"])) {
            // The member is stored under the nickname that was sent, which is the record's name
            // when a record was found.
            LoginState::store(params[QStringLiteral("nickname")], answer["memberId"]);
            hello(QStringLiteral("登录成功"));
        } else {
            hello(QStringLiteral("登录失败"));
        }
    }), failed);
}

void LoginViewController::logoutButtonClickHandler() {
    // Only the Sina Weibo authorisation is cancelled; a QQ authorisation stays.
    pf::ShareKit::cancelAuthorization(pf::ShareKit::Platform::SinaWeibo);
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(false);
}
