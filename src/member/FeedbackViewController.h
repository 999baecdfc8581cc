#pragma once
// The feedback form ("意见反馈"): the user's opinion and e-mail address. An empty opinion or
// e-mail address, or an address that the configuration helpers' check refuses, is stopped before
// anything is sent; a sent opinion shows "提交成功" once the server has taken it.

#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/net/RequestToken.h"

#include <memory>

class FeedbackViewController : public pf::ViewController,
                               public pf::TextFieldDelegate,
                               public pf::TextViewDelegate {
public:
    void loadView() override;
    void viewDidLoad() override;
    void touchesBegan(const pf::Touch& touch) override;

    // Actions.
    void done();

    pf::TextView* feedBack() const { return feedBack_.get(); }
    pf::TextField* email() const { return email_.get(); }
    pf::View* mainView() const { return mainView_.get(); }
    pf::Button* doneBtn() const { return doneBtn_.get(); }
    // The overlay "正在加载..." while the feedback is on its way; nothing otherwise.
    pf::ProgressHUD* hud();

    void textFieldDidBeginEditing(pf::TextField& field) override;
    bool textFieldShouldReturn(pf::TextField& field) override;
    void textViewDidBeginEditing(pf::TextView& view) override;
    bool textViewShouldChangeTextInRange(pf::TextView& view, int location, int length, const QString& text) override;

private:
    void slide(double up);
    // Slides the form back, ends editing and warns of a bad e-mail address.
    void finishEditing();

    pf::Weak<pf::TextView> feedBack_;
    pf::Weak<pf::TextField> email_;
    pf::Weak<pf::View> mainView_;
    pf::Weak<pf::Button> doneBtn_;
    // The feedback on its way: one at a time; the overlay follows it.
    RequestToken sending_;
};
