/*
 * Runs the password change screen. loadView builds the form and stores weak outlets, so every
 * later use checks them for null. viewDidLoad fills in the user name and member id from LoginState
 * and ties the button to the `sending_` token. The field delegate methods slide the form up for
 * the lower fields, and slideBack brings it down and ends editing. changePwdBtnClicked checks the
 * form locally and then sends it through ChangePwdService. The token ticket lets only the reply to
 * the current send act.
 */
#include "src/member/ModifyPwdViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "src/config/NSObject+NotNull.h"
#include "src/member/ChangePwdService.h"
#include "src/content/LoginState.h"
#include "src/member/MemberStyle.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const pf::Color kEditingBorder = pf::Color::rgb(101, 169, 81);
// 80 points lifts a field at y 140 in the form to y 60. The form's start position adds the same
// 80, so the slid form still begins 2 points below the bars.
constexpr double kSlide = 80;  // how far the form slides up while a lower field is edited

}  // namespace

// The user name and the three fields in `changePwdView`, and the button below them. The form
// slides up 80 points while the lower fields are edited, so the user name is part of it (it would
// lie under the sliding fields otherwise) and the form starts low enough to stay below the
// navigation bar once slid.
void ModifyPwdViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    // The top is kBarsHeight + 82, and the height 184 is the last field's y of 140 plus its height
    // of 44. The fields sit 52 points apart: 44 high with an 8-point gap.
    auto form = std::make_shared<pf::View>(pf::Rect{15, kBarsHeight + kSlide + 2, 290, 184});
    form->setBackgroundColor(pf::Color::clear());
    auto caption = std::make_shared<pf::Label>(pf::Rect{0, 0, 70, 30});
    caption->setText(QStringLiteral("当前账号"));
    caption->setFont(pf::Font::systemFont(15));
    caption->setTextColor(pf::Color::rgb(102, 102, 102));
    auto phone = std::make_shared<pf::Label>(pf::Rect{75, 0, 215, 30});
    phone->setFont(pf::Font::systemFont(15));
    form->addSubview(caption);
    form->addSubview(phone);
    auto oldPwd = member_style::makeField({0, 36, 290, 44}, QStringLiteral("请输入原密码"), true);
    auto newPwd = member_style::makeField({0, 88, 290, 44}, QStringLiteral("请输入新密码"), true);
    auto comPwd = member_style::makeField({0, 140, 290, 44}, QStringLiteral("请再次输入新密码"), true);
    for (const auto& field : {oldPwd, newPwd, comPwd}) {
        field->setDelegate(this);
        form->addSubview(field);
    }

    // The verification code is not part of the change: its button is kept but not shown.
    auto code = std::make_shared<pf::Button>(pf::Rect{195, 36, 95, 44});
    code->setTitle(QStringLiteral("获取验证码"));
    code->setHidden(true);
    code->addTarget(this, &ModifyPwdViewController::verificationCodeBtnClick, pf::ControlEventTouchUpInside);
    form->addSubview(code);

    // The button sits 12 points under the form's unslid bottom, at kBarsHeight + 82 + 184 + 12 =
    // kBarsHeight + 278. It lies outside the form, so the slide does not move it.
    auto change = member_style::makeGreenButton({15, form->frame().maxY() + 12, 290, 44}, QStringLiteral("确认修改"));
    change->addTarget(this, &ModifyPwdViewController::changePwdBtnClicked, pf::ControlEventTouchUpInside);

    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{form, change}) root->addSubview(v);
    oldPwdTextField_ = oldPwd.get();
    newPwdTextField_ = newPwd.get();
    comPwdTextField_ = comPwd.get();
    changePwdView_ = form.get();
    phonelable_ = phone.get();
    changePwdBtn_ = change.get();
    verificationBtn_ = code.get();
    setView(root);
}

void ModifyPwdViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    userName_ = LoginState::userName().toString();
    memberId_ = LoginState::memberId();
    if (pf::Label* label = phonelable()) label->setText(userName_);
    setTitle(QStringLiteral("修改密码"));
    // Sets the same 1-point idle border that makeField already gave these fields.
    for (pf::TextField* field : {oldPwdTextField(), newPwdTextField(), comPwdTextField()}) {
        if (!field) continue;
        field->layer().borderWidth = 1;
        field->layer().borderColor = member_style::kIdleBorder;
    }
    // Next and Done match textFieldShouldReturn: Next moves on to the repeat field, and Done on
    // the repeat field slides the form back.
    if (pf::TextField* f = newPwdTextField()) f->setReturnKeyType(pf::ReturnKeyType::Next);
    if (pf::TextField* f = comPwdTextField()) f->setReturnKeyType(pf::ReturnKeyType::Done);
    // Hands the button to requestwait along with the token, so the button follows the token's busy
    // state.
    requestwait::disable(sending_, changePwdBtn());
}

void ModifyPwdViewController::textFieldDidBeginEditing(pf::TextField& field) {
    for (pf::TextField* f : {oldPwdTextField(), newPwdTextField(), comPwdTextField()}) {
        // Uses kEditingBorder here rather than member_style::markEditing.
        if (f) f->layer().borderColor = f == &field ? kEditingBorder : member_style::kIdleBorder;
    }
    const bool fourInch = pf::Screen::main().isFourInch();
    // The repeat field always slides. The new password field slides only when the screen is not
    // four-inch, and the old password field never slides. For example, on a four-inch screen,
    // editing the new password leaves the form in place.
    const bool slide = (&field == newPwdTextField() && !fourInch) || &field == comPwdTextField();
    if (!slide) return;
    pf::View* form = changePwdView();
    if (!form) return;
    // The translation replaces any earlier transform, so beginning to edit another lower field
    // while the form is already slid does not move it further.
    pf::View::animate(0.3, [form] { form->setTransform(pf::AffineTransform::translation(0, -kSlide)); });
}

bool ModifyPwdViewController::textFieldShouldReturn(pf::TextField& field) {
    if (&field == newPwdTextField()) {
        if (pf::TextField* next = comPwdTextField()) next->becomeFirstResponder();
    } else if (&field == comPwdTextField()) {
        slideBack();
    }
    return true;
}

// A touch on the background closes the keyboard and puts the form back.
void ModifyPwdViewController::touchesBegan(const pf::Touch&) { slideBack(); }

void ModifyPwdViewController::slideBack() {
    if (pf::View* form = changePwdView()) {
        pf::View::animate(0.3, [form] { form->setTransform(pf::AffineTransform::identity()); });
    }
    // endEditing(true) runs even when the form outlet is gone, so the keyboard still closes.
    view()->endEditing(true);
}

void ModifyPwdViewController::changePwdBtnClicked() {
    // A missing outlet reads as an empty string and is then refused as an empty field.
    const QString oldPwd = oldPwdTextField() ? oldPwdTextField()->text() : QString();
    const QString newPwd = newPwdTextField() ? newPwdTextField()->text() : QString();
    const QString comPwd = comPwdTextField() ? comPwdTextField()->text() : QString();
    // A refused form is left as the answer leaves it: editing ended, the form back in place.
    auto refuse = [this](const QString& message) {
        showAlertWIthMessage(*this, message, QString());
        slideBack();
    };
    // The login check comes first, so a user who is not logged in gets that message even when
    // every field is empty. For example, new "a" with repeat "b" passes the three empty checks and
    // is refused as a mismatch.
    if (!LoginState::isMemberId(memberId_)) return refuse(QStringLiteral("未登录"));
    if (oldPwd.isEmpty()) return refuse(QStringLiteral("原密码不能为空"));
    if (newPwd.isEmpty()) return refuse(QStringLiteral("新密码不能为空"));
    if (comPwd.isEmpty()) return refuse(QStringLiteral("重复密码不能为空"));
    if (newPwd != comPwd) return refuse(QStringLiteral("重复密码与新密码不一致"));

    // No ticket means an earlier send still holds the token. The tap then sends nothing and shows
    // nothing.
    const std::optional<RequestToken::Ticket> ticket = sending_.startUnlessBusy();
    if (!ticket) return;  // the change is on its way already
    auto failed = pf::deliveryTo(this, [ticket = *ticket](ModifyPwdViewController& self, const pf::HttpError&) {
        // finish returns false for a ticket that is no longer current, so a late reply neither
        // alerts nor moves the form.
        if (!self.sending_.finish(ticket)) return;
        requestwait::showFailure(self);
        self.slideBack();
    });
    ChangePwdService::requestWithChangePasswordWithMemberId(memberId_, oldPwd, newPwd, pf::deliveryTo(this, [ticket = *ticket](ModifyPwdViewController& self, const pf::Value& answer) {
        if (!self.sending_.finish(ticket)) return;
        const pf::Value& flag = answer[QStringLiteral("flag")];
        // Success is read only from a "flag" that passes isNotNull. Any other answer shows the
        // server's "msg" when it is a string, and an empty message otherwise.
        if (isNotNull(flag)) {
            showAlertWIthMessage(self, QStringLiteral("密码修改成功"), QString());
        } else {
            const pf::Value& msg = answer[QStringLiteral("msg")];
            showAlertWIthMessage(self, msg.isString() ? msg.toString() : QString(), QString());
        }
        self.slideBack();
    }), failed);
}

void ModifyPwdViewController::updateCodeBtn() {
    // Each call lowers the count before showing it. Starting from 60, the first call shows 59, and
    // the sixtieth call reaches 0.
    secondCount_ -= 1;
    pf::Button* button = verificationBtn();
    // The countdown title is set for the disabled state only, so it shows while the button is
    // disabled.
    if (button) button->setTitle(QStringLiteral("%1秒后重发").arg(secondCount_), pf::ControlStateDisabled);
    if (secondCount_ <= 0) {
        // At zero or below, the timer is cancelled and the button is re-enabled with its normal
        // title. A count already at or below zero cancels on the first call.
        timer_.cancel();
        if (button) {
            button->setEnabled(true);
            button->setTitle(QStringLiteral("获取验证码"), pf::ControlStateNormal);
        }
    }
}
