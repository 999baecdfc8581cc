#pragma once
// AlertView: the system alert: a title, a message, optional text fields and buttons, shown over
// the key window. A button tap tells the delegate its index and closes the alert. The cancel
// button has index 0 when there is one; the other buttons follow in order. The alert is never
// taller than the screen allows: a title and message too long for it scroll (by a drag) between
// the top of the alert and its fields and buttons, which stay on screen.

#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controls/TextField.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace pf {

class Window;

class AlertView;

class AlertViewDelegate : public virtual Trackable {
public:
    virtual void alertViewClickedButtonAtIndex(AlertView& alert, int index) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& alert, int index) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& alert, int index) {}
    virtual void willPresentAlertView(AlertView& alert) {}
    virtual void didPresentAlertView(AlertView& alert) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

class AlertView : public View {
public:
    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
              const QString& cancelButtonTitle, const QStringList& otherButtonTitles = {});
    ~AlertView() override;

    QString title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString message() const { return message_; }
    void setMessage(const QString& message) { message_ = message; }
    AlertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AlertViewDelegate* delegate) { delegate_ = Weak<AlertViewDelegate>(delegate); }
    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    int tag() const { return View::tag(); }

    int addButtonWithTitle(const QString& title);
    QString buttonTitleAtIndex(int index) const { return buttons_.value(index); }
    int numberOfButtons() const { return static_cast<int>(buttons_.size()); }
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const { return cancelIndex_ == 0 ? (buttons_.size() > 1 ? 1 : -1) : (buttons_.isEmpty() ? -1 : 0); }
    TextField* textFieldAtIndex(int index) const;
    // The scroll view of the title and the message (while shown).
    ScrollView* textScrollView() const { return textScroll_.get(); }

    // Shows the alert over the key window (kept alive while shown). Shown while no window is key,
    // it appears on the first window that becomes key.
    void show();
    bool isVisible() const { return visible_; }
    // What a tap on button `index` does: tells the delegate, then closes the alert.
    void tapButton(int index);
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The alerts on show, the newest last.
    static std::vector<AlertView*> visibleAlerts();
    static AlertView* topAlert();
    static void dismissAll();
    // Puts the alerts that are on show but on no window yet onto `window` (it has just become key).
    static void showWaitingAlertsOn(Window& window);

    void layoutSubviews() override;

private:
    void build();
    void attachTo(Window& window);

    QString title_, message_;
    QStringList buttons_;
    int cancelIndex_ = -1;
    AlertViewStyle style_ = AlertViewStyle::Default;
    Weak<AlertViewDelegate> delegate_;
    bool visible_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<ScrollView> textScroll_;  // holds the title and the message
    std::shared_ptr<Label> titleLabel_, messageLabel_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttonViews_;
};

}  // namespace pf
