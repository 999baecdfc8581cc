#pragma once
// The login screen ("账号登陆"), the root of the modal login stack: an account login with a user
// name and a password, the way to the registration, and the social login through QQ or Sina
// Weibo (the platform's user, then the backend record "UserInfo" of that user, then the content
// server's member login). When it comes on screen with a member logged in, it closes at once and
// posts "loginSuccess". The password is only sent, never logged or kept.

#include "platform/foundation/Value.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"

namespace pf {
class ProgressHUD;
}  // namespace pf
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"
#include "src/widgets/RequestWait.h"

#include <memory>

class LoginViewController : public pf::ViewController, public pf::TextFieldDelegate {
public:
    LoginViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // A touch outside the fields ends editing.
    void touchesBegan(const pf::Touch& touch) override;

    // Actions.
    void back();
    void loginButtonClicked();
    void registerBtnClick();
    void qqLogin();
    void sinaLogin();
    // Cancels the Sina Weibo authorisation and pops the screen (for a layout that offers it).
    void logoutButtonClickHandler();
    // The member login of a social user ({"type", "uid", "nickname"}).
    void loginToBackstageWithDic(const pf::Dictionary& params);

    // Outlets.
    pf::TextField* phoneTf() const { return phoneTf_.get(); }
    pf::TextField* pwdTf() const { return pwdTf_.get(); }
    pf::Button* loginButton() const { return loginButton_.get(); }
    pf::Button* registerButton() const { return registerButton_.get(); }
    pf::View* phoneView() const { return phoneView_.get(); }
    pf::Button* qqBtn() const { return qqBtn_.get(); }
    pf::Button* weiboBtn() const { return weiboBtn_.get(); }
    // The overlay "正在登录..." while a social login is on its way to the server; nothing otherwise.
    pf::ProgressHUD* hud();

    void textFieldDidBeginEditing(pf::TextField& field) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

private:
    // One social login: the kit's platform and the server's type (1 QQ, 2 Sina Weibo).
    void socialLogin(pf::ShareKit::Platform platform, int serverType);
    void closeStack();
    void greyBorders();

    pf::Weak<pf::TextField> phoneTf_, pwdTf_;
    pf::Weak<pf::Button> loginButton_, registerButton_, qqBtn_, weiboBtn_;
    pf::Weak<pf::View> phoneView_;
    // The account login on its way: one at a time.
    RequestToken sending_;
    // The social login: the platform's user on its way (its consent page), then the backend record
    // and the server's login under the overlay "正在登录...", which ends with them. One social login
    // at a time.
    RequestToken signing_;
    requestwait::Wait loggingIn_;
};
