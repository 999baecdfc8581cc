/*
 * Shows a centred alert box over a window and keeps it alive in a static list while it is visible.
 * setAlertViewStyle makes the text fields. show() calls build, which creates the box, the
 * scrolling title and message, the fields and one Button per title; it then attaches the alert to
 * the key window, or leaves it waiting for showWaitingAlertsOn. layoutSubviews sizes the text area
 * so the fields and buttons fit on screen. A tap goes through tapButton to the delegate's clicked
 * callback and then to dismissWithClickedButtonIndex, which sends the will and did callbacks
 * around removal.
 */
#include "platform/ui/overlays/AlertView.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace pf {

namespace {
// Strong references to the alerts on show, newest last; an alert stays alive while it is here.
std::vector<std::shared_ptr<AlertView>>& shown() {
    static std::vector<std::shared_ptr<AlertView>> s;
    return s;
}
// Every part of the layout is measured against this fixed box width.
constexpr double boxWidth = 270;
// The room kept between the alert and the screen's edges, and the least height of its text.
constexpr double screenMargin = 20;
constexpr double minimumTextHeight = 44;
}  // namespace

AlertView::AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
                     const QString& cancelButtonTitle, const QStringList& otherButtonTitles)
    : View(Screen::main().bounds()), title_(title), message_(message), delegate_(delegate) {
    // Cancel is inserted first, so when it exists it is index 0 and the others start at 1.
    if (!cancelButtonTitle.isEmpty()) {
        buttons_ << cancelButtonTitle;
        cancelIndex_ = 0;
    }
    buttons_ << otherButtonTitles;
    setBackgroundColor(Color::white(0, 0.4));
}

AlertView::~AlertView() = default;

void AlertView::setAlertViewStyle(AlertViewStyle style) {
    style_ = style;
    fields_.clear();
    // The field count is 0 for Default, 2 for LoginAndPasswordInput and 1 for the two single-field
    // styles.
    const int count = style == AlertViewStyle::Default ? 0 : (style == AlertViewStyle::LoginAndPasswordInput ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        auto f = std::make_shared<TextField>(Rect{0, 0, boxWidth - 30, 24});
        f->setBorderStyle(TextBorderStyle::Line);
        f->setFont(Font::systemFont(13));
        // Every field is secure in SecureTextInput; in LoginAndPasswordInput only the second field
        // (i == 1) is; the PlainTextInput field is not.
        f->setSecureTextEntry(style == AlertViewStyle::SecureTextInput || i == 1);
        fields_.push_back(f);
    }
}

int AlertView::addButtonWithTitle(const QString& title) {
    buttons_ << title;
    return static_cast<int>(buttons_.size()) - 1;
}

TextField* AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
    return fields_[index].get();
}

void AlertView::build() {
    // Any earlier box is removed first so that showing again does not stack boxes; everything is
    // rebuilt from the current title, message, fields and buttons.
    if (box_) box_->removeFromSuperview();
    box_ = std::make_shared<View>();
    box_->setBackgroundColor(Color::white(0.97));
    box_->layer().cornerRadius = 7;
    box_->setClipsToBounds(true);
    addSubview(box_);
    textScroll_ = std::make_shared<ScrollView>();
    textScroll_->setShowsHorizontalScrollIndicator(false);
    box_->addSubview(textScroll_);
    titleLabel_ = std::make_shared<Label>();
    titleLabel_->setText(title_);
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    textScroll_->addSubview(titleLabel_);
    messageLabel_ = std::make_shared<Label>();
    messageLabel_->setText(message_);
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    textScroll_->addSubview(messageLabel_);
    for (auto& f : fields_) box_->addSubview(f);
    buttonViews_.clear();
    for (int i = 0; i < buttons_.size(); ++i) {
        auto b = std::make_shared<Button>(ButtonType::System);
        b->setTitle(buttons_[i]);
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17));
        // A weak capture, so buttons neither keep the alert alive nor call one that is destroyed.
        Weak<AlertView> weak(this);
        b->addAction(ControlEventTouchUpInside, [weak, i](Control&) {
            if (AlertView* a = weak.get()) a->tapButton(i);
        });
        buttonViews_.push_back(b);
        box_->addSubview(b);
    }
}

void AlertView::layoutSubviews() {
    if (!box_) return;
    const Rect b = bounds();
    // This leaves 238 points for text, with a 16-point inset on each side.
    const double inner = boxWidth - 32;
    // The title and the message, at their full height, in the scroll view's content.
    double text = 0;
    if (!title_.isEmpty()) {
        const double h = titleLabel_->sizeThatFits({inner, 0}).height;
        titleLabel_->setFrame({16, 0, inner, h});
        text += h + 4;
    }
    if (!message_.isEmpty()) {
        const double h = messageLabel_->sizeThatFits({inner, 0}).height;
        messageLabel_->setFrame({16, text, inner, h});
        text += h;
    }
    // An empty title or message is hidden and takes no height; the 4-point gap follows only a
    // title.
    titleLabel_->setHidden(title_.isEmpty());
    messageLabel_->setHidden(message_.isEmpty());
    // What must stay on screen below the text: the fields and the buttons.
    const int n = static_cast<int>(buttonViews_.size());
    const double fieldsHeight = 32.0 * static_cast<double>(fields_.size());
    // Two buttons share one row, so they take 44 points; any other count stacks them, so three
    // take 132.
    const double buttonsHeight = 44.0 * (n == 2 ? 1 : n);
    const double fixed = 19 + fieldsHeight + 19 + buttonsHeight;
    // The text area gets what is left after the 20-point margins and the fixed parts, but never
    // less than 44. For a height of 480, one field and two buttons, the fixed parts are
    // 19+32+19+44 = 114 and room is 326; a 500-point text is then cut to 326 and scrolling is
    // turned on.
    const double room = std::max(minimumTextHeight, b.height - 2 * screenMargin - fixed);
    const double shown = std::min(text, room);
    textScroll_->setFrame({0, 19, boxWidth, shown});
    textScroll_->setContentSize({boxWidth, text});
    textScroll_->setScrollEnabled(text > shown);
    double y = 19 + shown;
    for (auto& f : fields_) {
        y += 8;
        f->setFrame({15, y, boxWidth - 30, 24});
        y += 24;
    }
    y += 19;
    if (n == 2) {
        // Side by side: the cancel button on the left.
        for (int i = 0; i < 2; ++i) buttonViews_[i]->setFrame({i * boxWidth / 2, y, boxWidth / 2, 44});
        y += 44;
    } else {
        // Stacked: the cancel button last.
        std::vector<int> order;
        // The cancel button is moved last; for example, cancel 0 with three buttons gives the
        // order 1, 2, 0.
        for (int i = 0; i < n; ++i) if (i != cancelIndex_) order.push_back(i);
        if (cancelIndex_ >= 0) order.push_back(cancelIndex_);
        for (int i : order) {
            buttonViews_[i]->setFrame({0, y, boxWidth, 44});
            y += 44;
        }
    }
    // The box is centred, and its top is clamped to 0 when the box is taller than the view, which
    // the 44-point floor on the text can cause.
    box_->setFrame({(b.width - boxWidth) / 2, std::max(0.0, (b.height - y) / 2), boxWidth, y});
}

void AlertView::show() {
    if (visible_) return;
    auto self = sharedAs<AlertView>();
    if (!self) return;
    visible_ = true;
    // The box is built before willPresentAlertView, so the delegate already sees the fields and
    // the text scroll view.
    build();
    if (AlertViewDelegate* d = delegate_.get()) d->willPresentAlertView(*this);
    shown().push_back(self);
    // With no key window, the alert stays in shown() with no superview, which is exactly what
    // showWaitingAlertsOn looks for.
    if (Window* w = Window::keyWindow()) {
        attachTo(*w);
    } else {
        // No key window yet (during the launch): it goes onto the window that becomes key.
        layoutIfNeeded();
    }
    // Focus goes to the first field only after the alert is attached, because attachTo ends
    // editing on the window.
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
    if (AlertViewDelegate* d = delegate_.get()) d->didPresentAlertView(*this);
}

void AlertView::attachTo(Window& window) {
    setFrame(window.bounds());
    // Ends any editing under way in the window before the alert covers it.
    window.endEditing(true);
    window.addSubview(sharedAs<AlertView>());
    window.layoutIfNeeded();
}

void AlertView::showWaitingAlertsOn(Window& window) {
    const auto list = shown();
    for (auto& a : list) {
        // Only alerts that are still visible and not yet on a window are attached; ones already
        // attached are left alone.
        if (a->visible_ && !a->superview()) a->attachTo(window);
    }
}

void AlertView::tapButton(int index) {
    if (!visible_ || index < 0 || index >= buttons_.size()) return;
    // This keeps the alert alive through the delegate call and the dismissal, which drops the
    // list's reference.
    auto keep = sharedAs<AlertView>();
    if (AlertViewDelegate* d = delegate_.get()) d->alertViewClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void AlertView::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    auto keep = sharedAs<AlertView>();
    // willDismiss runs while the alert is still visible and attached, so the delegate can still
    // read the fields; didDismiss runs after the alert is removed from its window and the list.
    if (AlertViewDelegate* d = delegate_.get()) d->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    endEditing(true);
    removeFromSuperview();
    auto& list = shown();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& a) { return a.get() == this; }), list.end());
    if (AlertViewDelegate* d = delegate_.get()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

std::vector<AlertView*> AlertView::visibleAlerts() {
    std::vector<AlertView*> out;
    for (auto& a : shown()) out.push_back(a.get());
    return out;
}

AlertView* AlertView::topAlert() { return shown().empty() ? nullptr : shown().back().get(); }

void AlertView::dismissAll() {
    const auto list = shown();
    // Iterates over a copy because each dismissal erases from shown(); an alert with no cancel
    // button is dismissed with -1.
    for (auto& a : list) a->dismissWithClickedButtonIndex(a->cancelButtonIndex(), false);
    shown().clear();
}

}  // namespace pf
