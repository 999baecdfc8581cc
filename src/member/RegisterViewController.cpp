/*
 * Runs the registration screen. loadView builds the form and keeps weak outlets. The delegate
 * methods move the editing highlight and, on screens that are not four-inch, lift the form for the
 * repeat field. registerationButtonClicked checks the fields and sends the registration.
 * registered then logs in with the same name and password. One `sending_` ticket covers both
 * requests, so it is finished only when the chain stops: on a refused registration, on a network
 * failure, or when the login reply arrives.
 */
#include "src/member/RegisterViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/member/LoginService.h"
#include "src/content/LoginState.h"
#include "src/member/MemberStyle.h"
#include "src/net/RequestFailure.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationButton.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

// The three fields in `allView` and the button below them.
void RegisterViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    // The form height of 216 is the button's y of 172 plus its height of 44. The fields are 56
    // points apart, and the button sits 16 points under the repeat field.
    auto form = std::make_shared<pf::View>(pf::Rect{15, 84, 290, 216});
    form->setBackgroundColor(pf::Color::clear());
    auto user = member_style::makeField({0, 0, 290, 44}, QStringLiteral("请输入用户名"), false);
    auto pwd = member_style::makeField({0, 56, 290, 44}, QStringLiteral("请输入密码"), true);
    auto repeat = member_style::makeField({0, 112, 290, 44}, QStringLiteral("请再次输入密码"), true);
    auto button = member_style::makeGreenButton({0, 172, 290, 44}, QStringLiteral("注册"));
    button->addTarget(this, &RegisterViewController::registerationButtonClicked, pf::ControlEventTouchUpInside);
    for (const auto& field : {user, pwd, repeat}) {
        field->setDelegate(this);
        form->addSubview(field);
    }
    form->addSubview(button);
    root->addSubview(form);
    userText_ = user.get();
    pwdText_ = pwd.get();
    repeatPwdText_ = repeat.get();
    registerationButton_ = button.get();
    allView_ = form.get();
    setView(root);
}

void RegisterViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // makeGreenButton already gave the button this colour.
    if (pf::Button* button = registerationButton()) button->setBackgroundColor(member_style::kGreen);
}

void RegisterViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // A new title view and back button are built on every appearance, and the tab bar is hidden
    // each time as well.
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("注册")));
    auto backView = std::make_shared<CustomNavigationButton>(true);
    if (pf::Button* button = backView->button()) {
        button->setFrame({0, 0, 60, 20});
        button->setImage(pf::Image::named(QStringLiteral("back")));
        // The 48-point right inset keeps the back image in the left 12 points of the 60-point
        // button.
        button->setImageEdgeInsets({0, 0, 0, 48});
        button->addTarget(this, &RegisterViewController::back, pf::ControlEventTouchUpInside);
    }
    navigationItem()->setLeftBarButtonItem(std::make_shared<pf::BarButtonItem>(backView));
    apptabbar::hide(*this);
}

void RegisterViewController::back() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

// ---- editing --------------------------------------------------------------------------------

void RegisterViewController::textFieldDidBeginEditing(pf::TextField& field) {
    member_style::markEditing(&field, {userText(), pwdText(), repeatPwdText()});
    // Only the repeat field lifts the form, and only when the screen is not four-inch. restoreForm
    // checks the same screen size before it moves the form back.
    if (&field == repeatPwdText() && !pf::Screen::main().isFourInch()) {
        pf::View* form = allView();
        pf::View::animate(0.3, [form] {
            // The null check inside the animation keeps a missing form outlet harmless.
            if (form) form->setTransform(pf::AffineTransform::translation(0, -kFormShift));
        });
    }
}

bool RegisterViewController::textFieldShouldReturn(pf::TextField& field) {
    // Return moves from user name to password and from password to repeat. Any other field, which
    // here means the repeat field, puts the form back, turns grey and closes the keyboard.
    if (&field == userText()) {
        if (pwdText()) pwdText()->becomeFirstResponder();
    } else if (&field == pwdText()) {
        if (repeatPwdText()) repeatPwdText()->becomeFirstResponder();
    } else {
        restoreForm();
        member_style::markEditing(nullptr, {&field});
        field.resignFirstResponder();
    }
    return true;
}

void RegisterViewController::touchesBegan(const pf::Touch&) {
    for (pf::TextField* field : {userText(), pwdText(), repeatPwdText()}) {
        if (field) field->resignFirstResponder();
    }
    member_style::markEditing(nullptr, {userText(), pwdText(), repeatPwdText()});
    restoreForm();
}

void RegisterViewController::restoreForm() {
    // On four-inch screens the form never moved, so there is nothing to undo.
    if (pf::Screen::main().isFourInch()) return;
    pf::View* form = allView();
    pf::View::animate(0.3, [form] {
        if (form) form->setTransform(pf::AffineTransform::identity());
    });
}

// ---- registration ---------------------------------------------------------------------------

void RegisterViewController::registerationButtonClicked() {
    const QString userName = userText() ? userText()->text() : QString();
    const QString password = pwdText() ? pwdText()->text() : QString();
    const QString repeat = repeatPwdText() ? repeatPwdText()->text() : QString();
    // Checks run in order, and the first failure shows an alert. For example, an empty user name
    // is reported even when the passwords differ.
    if (userName.isEmpty()) return showAlertWIthMessage(*this, QStringLiteral("用户名不能为空"), QString());
    if (password.isEmpty()) return showAlertWIthMessage(*this, QStringLiteral("密码不能为空"), QString());
    if (repeat.isEmpty()) return showAlertWIthMessage(*this, QStringLiteral("重复密码不能为空"), QString());
    if (password != repeat) return showAlertWIthMessage(*this, QStringLiteral("密码不一致"), QString());
    // One registration at a time: taps while one (with its login) is on its way send nothing.
    const std::optional<RequestToken::Ticket> ticket = sending_.startUnlessBusy();
    if (!ticket) return;
    // registerWithPwd takes the password before the user name.
    LoginService::registerWithPwd(
        password, userName,
        pf::deliveryTo(this, [userName, password, ticket = *ticket](RegisterViewController& self, const pf::Value& answer) {
            // isCurrent is used rather than finish because the login that follows still needs the
            // token busy. The ticket is finished later, in registered.
            if (self.sending_.isCurrent(ticket)) self.registered(answer, userName, password, ticket);
        }),
        pf::deliveryTo(this, [ticket = *ticket](RegisterViewController& self, const pf::HttpError&) {
            // A network failure ends the chain, so the ticket is finished here. A stale ticket
            // does nothing.
            if (!self.sending_.finish(ticket)) return;
            self.restoreForm();
            requestwait::showFailure(self);
        }));
}

void RegisterViewController::registered(const pf::Value& answer, const QString& userName, const QString& password,
                                        RequestToken::Ticket ticket) {
    restoreForm();
    member_style::markEditing(nullptr, {repeatPwdText()});
    view()->endEditing(true);
    // A reply whose "result" fails isNotEmpty counts as refused. The ticket is then finished, and
    // the server's message is shown, or requestfailure's text when there is none.
    if (!isNotEmpty(answer["result"])) {
        (void)sending_.finish(ticket);
        requestwait::showFailure(*this, LoginService::messageOf(answer, requestfailure::text()));
        return;
    }
    // A failed login network request shows the failure only while the ticket is still current.
    auto failed = pf::deliveryTo(this, [ticket](RegisterViewController& self, const pf::HttpError&) {
        if (self.sending_.finish(ticket)) requestwait::showFailure(self);
    });
    LoginService::requestLoginWithPwd(password, userName, pf::deliveryTo(this, [userName, ticket](RegisterViewController& self, const pf::Value& login) {
        // The login reply finishes the ticket before anything else, so a refused login can also be
        // retried.
        if (!self.sending_.finish(ticket)) return;
        if (!isNotEmpty(login["result"])) {
            requestwait::showFailure(self, LoginService::messageOf(login, requestfailure::text()));
            return;
        }
        // Stores the user name typed into the form with the memberId from the login reply, then
        // pops back to the root of the navigation stack.
        LoginState::store(userName, login["memberId"]);
        if (pf::NavigationController* nav = self.navigationController()) nav->popToRootViewController(true);
    }), failed);
}
