#pragma once
// The registration screen ("注册"), pushed from the login screen: a user name, a password and its
// repeat. A registration that the server accepts logs in with the same user name and password and
// goes back to the login screen, which then closes itself. On the 3.5-inch screen the form moves
// up while the repeat field is edited, so the keyboard leaves it in view.

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/net/RequestToken.h"

class RegisterViewController : public pf::ViewController, public pf::TextFieldDelegate {
public:
    static constexpr double kFormShift = 100;  // points the form moves up on the 3.5-inch screen

    RegisterViewController() = default;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan(const pf::Touch& touch) override;

    // Actions.
    void back();
    void registerationButtonClicked();

    // Outlets. The misspelt name is the design's.
    pf::TextField* userText() const { return userText_.get(); }
    pf::TextField* pwdText() const { return pwdText_.get(); }
    pf::TextField* repeatPwdText() const { return repeatPwdText_.get(); }
    pf::Button* registerationButton() const { return registerationButton_.get(); }
    pf::View* allView() const { return allView_.get(); }

    void textFieldDidBeginEditing(pf::TextField& field) override;
    bool textFieldShouldReturn(pf::TextField& field) override;

private:
    // Puts the form back in place (animated, 0.3 seconds; only the 3.5-inch screen moves it).
    void restoreForm();
    void registered(const pf::Value& answer, const QString& userName, const QString& password,
                    RequestToken::Ticket ticket);

    pf::Weak<pf::TextField> userText_, pwdText_, repeatPwdText_;
    pf::Weak<pf::Button> registerationButton_;
    pf::Weak<pf::View> allView_;
    // The registration and the login after it, on their way.
    RequestToken sending_;
};
