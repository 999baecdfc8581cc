#pragma once
// The password change ("修改密码") of the logged-in member: the old password, the new one and its
// repeat. The form is checked before anything is sent (logged in, no empty field, the repeat
// equal to the new password); the server's answer shows as a toast ("密码修改成功", or the
// server's message). The screen stays open and the login state is not changed. The passwords are
// only sent (ChangePwdService), never logged or kept.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "src/net/RequestToken.h"

#include <QString>

class ModifyPwdViewController : public pf::ViewController, public pf::TextFieldDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan(const pf::Touch& touch) override;

    // Actions.
    void changePwdBtnClicked();
    // The verification code is not used: the button does nothing and nothing starts the countdown.
    void verificationCodeBtnClick() {}
    void updateCodeBtn();

    void textFieldDidBeginEditing(pf::TextField& field) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

    // Outlets.
    pf::TextField* oldPwdTextField() const { return oldPwdTextField_.get(); }
    pf::TextField* newPwdTextField() const { return newPwdTextField_.get(); }
    pf::TextField* comPwdTextField() const { return comPwdTextField_.get(); }
    pf::View* changePwdView() const { return changePwdView_.get(); }
    pf::Label* phonelable() const { return phonelable_.get(); }
    pf::Button* changePwdBtn() const { return changePwdBtn_.get(); }
    pf::Button* verificationBtn() const { return verificationBtn_.get(); }
    int secondCount() const { return secondCount_; }
    void setSecondCount(int count) { secondCount_ = count; }

private:
    void slideBack();

    pf::Weak<pf::TextField> oldPwdTextField_, newPwdTextField_, comPwdTextField_;
    pf::Weak<pf::View> changePwdView_;
    pf::Weak<pf::Label> phonelable_;
    pf::Weak<pf::Button> changePwdBtn_, verificationBtn_;
    int secondCount_ = 60;
    pf::Timer timer_;
    QString userName_;
    pf::Value memberId_;
    // The change on its way: one at a time, the button disabled meanwhile.
    RequestToken sending_;
};
