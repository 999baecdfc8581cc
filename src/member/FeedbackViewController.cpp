/*
 * Lays out the feedback form, slides it up while a field is edited, and checks the input before
 * sending. Screens that are not four-inch shrink the opinion box by 30 points and lift the e-mail
 * field and the button by the same amount. finishEditing only warns about a bad address, while
 * done repeats every check and then sends through FeedbackService. sending_ allows one request at
 * a time, and its ticket decides whether an answer still counts.
 */
#include "src/member/FeedbackViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/member/FeedbackService.h"
#include "src/member/MemberStyle.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

constexpr double kSlide = 60;  // how far the form slides up while a field is edited

}  // namespace

// The opinion, the e-mail address and the button in `mainView`, which slides up 60 points while
// a field is edited: it starts that far below the navigation bar, so that its caption stays below
// the bar once slid.
void FeedbackViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    // The form is 320 high, so the button's bottom at 262 + 44 = 306 stays inside it.
    auto form = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight + kSlide, screen.width, 320});
    form->setBackgroundColor(pf::Color::clear());

    auto caption = std::make_shared<pf::Label>(pf::Rect{15, 10, 290, 24});
    caption->setText(QStringLiteral("请留下您的宝贵意见"));
    caption->setFont(pf::Font::systemFont(15));
    caption->setTextColor(pf::Color::rgb(102, 102, 102));
    caption->setBackgroundColor(pf::Color::clear());
    auto opinion = std::make_shared<pf::TextView>(pf::Rect{15, 40, 290, 150});
    opinion->setBackgroundColor(pf::Color::white());
    opinion->setFont(pf::Font::systemFont(15));
    opinion->setTextContainerInset(pf::EdgeInsets{8, 6, 8, 6});
    opinion->setDelegate(this);
    auto mail = member_style::makeField({15, 205, 290, 40}, QStringLiteral("请输入您的邮箱"), false);
    mail->setKeyboardType(pf::KeyboardType::EmailAddress);
    mail->setDelegate(this);
    auto submit = member_style::makeGreenButton({15, 262, 290, 44}, QStringLiteral("提交"));
    submit->addTarget(this, &FeedbackViewController::done, pf::ControlEventTouchUpInside);
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{caption, opinion, mail, submit}) {
        form->addSubview(v);
    }
    root->addSubview(form);
    // Only weak references are kept here; the view hierarchy under root, installed by setView,
    // holds the views.
    feedBack_ = opinion.get();
    email_ = mail.get();
    mainView_ = form.get();
    doneBtn_ = submit.get();
    setView(root);
}

void FeedbackViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("意见反馈"));
    // The box goes from 150 to 120 high and the field and button move up 30: the field's top is
    // then 205 - 30 = 175, so the gap below the box's bottom at 40 + 120 = 160 stays 15 points.
    if (!pf::Screen::main().isFourInch()) {
        if (pf::TextView* opinion = feedBack()) {
            pf::Rect f = opinion->frame();
            f.height -= 30;
            opinion->setFrame(f);
        }
        if (pf::TextField* mail = email()) mail->setTransform(pf::AffineTransform::translation(0, -30));
        if (pf::Button* submit = doneBtn()) submit->setTransform(pf::AffineTransform::translation(0, -30));
    }
    setBackItem(*this);
    if (pf::TextField* mail = email()) {
        mail->layer().borderWidth = 1;
        mail->layer().borderColor = pf::Color::rgb(187, 187, 187);
        mail->setReturnKeyType(pf::ReturnKeyType::Done);
    }
    if (pf::TextView* opinion = feedBack()) {
        opinion->layer().borderWidth = 1;
        opinion->layer().borderColor = pf::Color::rgb(187, 187, 187);
        opinion->setReturnKeyType(pf::ReturnKeyType::Done);
    }
    requestwait::overlay(sending_, *this);
}

pf::ProgressHUD* FeedbackViewController::hud() { return requestwait::shownOverlay(*this); }

void FeedbackViewController::slide(double up) {
    pf::View* form = mainView();
    if (!form) return;
    // Zero returns the form to identity; any other value lifts it by that many points over 0.3
    // seconds.
    pf::View::animate(0.3, [form, up] {
        form->setTransform(up == 0 ? pf::AffineTransform::identity() : pf::AffineTransform::translation(0, -up));
    });
}

void FeedbackViewController::textViewDidBeginEditing(pf::TextView&) {
    // The opinion box slides the form only on screens that are not four-inch, but the e-mail field
    // slides it on every screen.
    if (!pf::Screen::main().isFourInch()) slide(kSlide);
}

void FeedbackViewController::textFieldDidBeginEditing(pf::TextField&) { slide(kSlide); }

bool FeedbackViewController::textViewShouldChangeTextInRange(pf::TextView& view, int, int, const QString& text) {
    // A typed return ends editing of the opinion instead of adding a line break; unlike
    // finishEditing, this path does not slide the form back.
    if (text == QLatin1String("\n")) {
        view.resignFirstResponder();
        return false;
    }
    return true;
}

bool FeedbackViewController::textFieldShouldReturn(pf::TextField&) {
    finishEditing();
    return true;
}

void FeedbackViewController::touchesBegan(const pf::Touch&) { finishEditing(); }

void FeedbackViewController::finishEditing() {
    slide(0);
    view()->endEditing(true);
    const QString mail = email() ? email()->text() : QString();
    // An empty address gets no warning here; done refuses it separately.
    if (!mail.isEmpty() && !SysConfig::isValidateEmail(mail)) {
        showAlertWIthMessage(*this, QStringLiteral("邮箱不合法"), QString());
    }
}

void FeedbackViewController::done() {
    const QString opinion = feedBack() ? feedBack()->text() : QString();
    const QString mail = email() ? email()->text() : QString();
    if (opinion.isEmpty()) {
        showAlertWithMessage(*this, QStringLiteral("意见不能为空"), QStringLiteral("温馨提示"));
        return;
    }
    if (mail.isEmpty()) {
        showAlertWithMessage(*this, QStringLiteral("邮箱不能为空"), QStringLiteral("温馨提示"));
        return;
    }
    if (!SysConfig::isValidateEmail(mail)) {
        showAlertWIthMessage(*this, QStringLiteral("邮箱不合法"), QString());
        return;
    }
    // No ticket is given while a send is pending, so repeated taps send a single request.
    const std::optional<RequestToken::Ticket> ticket = sending_.startUnlessBusy();
    if (!ticket) return;  // the feedback is on its way already
    const pf::Dictionary params{{QStringLiteral("content"), opinion}, {QStringLiteral("mail"), mail}};
    FeedbackService::requestFeedbackWithContent(
        params,
        pf::deliveryTo(this, [ticket = *ticket](FeedbackViewController& self, const pf::Value& flag) {
            // An answer whose ticket finish refuses is dropped without any alert.
            if (!self.sending_.finish(ticket)) return;
            // An answer without "flag" is the server's refusal: the form stays as typed.
            if (!isNotNull(flag)) return requestwait::showFailure(self);
            showAlertWIthMessage(self, QStringLiteral("提交成功"), QString());
        }),
        pf::deliveryTo(this, [ticket = *ticket](FeedbackViewController& self, const pf::HttpError&) {
            if (self.sending_.finish(ticket)) requestwait::showFailure(self);
        }));
}
