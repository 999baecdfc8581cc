/*
 * Builds a bottom sheet of buttons whose titles are fixed when the sheet is built. The constructor
 * orders the titles, and showInView turns each one into a Button wired back to tapButton, keeps
 * the sheet alive in a static list and adds it to a window. layoutSubviews stacks the buttons
 * upward from the bottom edge. A tap runs the delegate's clicked callback, then
 * dismissWithClickedButtonIndex removes the sheet from its window and from the list, then runs the
 * did-dismiss callback.
 */
#include "platform/ui/overlays/ActionSheet.h"

#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace pf {

namespace {
// Every shown sheet is held here by a strong reference, newest last, so a sheet stays alive while
// shown even if its caller drops it.
std::vector<std::shared_ptr<ActionSheet>>& shown() {
    static std::vector<std::shared_ptr<ActionSheet>> s;
    return s;
}
}  // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle, const QStringList& otherButtonTitles)
    : View(Screen::main().bounds()), title_(title), delegate_(delegate) {
    // Indices follow the insertion order. For example, a destructive title "Delete", others ["A",
    // "B"] and cancel "Cancel" give indices 0, 1, 2 and 3, with destructiveIndex_ 0 and
    // cancelIndex_ 3.
    if (!destructiveButtonTitle.isEmpty()) {
        destructiveIndex_ = 0;
        buttons_ << destructiveButtonTitle;
    }
    buttons_ << otherButtonTitles;
    if (!cancelButtonTitle.isEmpty()) {
        cancelIndex_ = static_cast<int>(buttons_.size());
        buttons_ << cancelButtonTitle;
    }
    setBackgroundColor(Color::white(0, 0.4));
}

int ActionSheet::addButtonWithTitle(const QString& title) {
    buttons_ << title;
    return static_cast<int>(buttons_.size()) - 1;
}

void ActionSheet::showInView(View* view) {
    if (visible_) return;
    // The sheet must be owned by a shared_ptr; when sharedAs gives null, nothing is shown.
    auto self = sharedAs<ActionSheet>();
    if (!self) return;
    visible_ = true;
    sheet_ = std::make_shared<View>();
    addSubview(sheet_);
    buttonViews_.clear();
    for (int i = 0; i < buttons_.size(); ++i) {
        auto b = std::make_shared<Button>(ButtonType::System);
        b->setTitle(buttons_[i]);
        b->setBackgroundColor(Color::white(0.97));
        b->layer().cornerRadius = 4;
        if (i == destructiveIndex_) b->setTitleColor(Color::rgb(255, 59, 48));
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFont(21) : Font::systemFont(21));
        // The action holds only a weak reference, so a button never keeps its sheet alive or calls
        // into one that is gone.
        Weak<ActionSheet> weak(this);
        b->addAction(ControlEventTouchUpInside, [weak, i](Control&) {
            if (ActionSheet* s = weak.get()) s->tapButton(i);
        });
        buttonViews_.push_back(b);
        sheet_->addSubview(b);
    }
    shown().push_back(self);
    // When neither the given view nor the key window yields a window, the sheet still counts as
    // visible and sits in the list, but it is attached nowhere.
    Window* w = view ? view->window() : nullptr;
    if (!w) w = Window::keyWindow();
    if (w) {
        setFrame(w->bounds());
        w->addSubview(self);
        w->layoutIfNeeded();
    }
}

void ActionSheet::layoutSubviews() {
    if (!sheet_) return;
    const Rect b = bounds();
    const double w = b.width - 16;
    double y = 0;
    for (int i = 0; i < static_cast<int>(buttonViews_.size()); ++i) {
        // An 8-point gap comes before the cancel button and a 0.5 hairline between other
        // neighbours. With three buttons and cancel at 2, the frames start at 0, 44.5 and 96.5,
        // and the sheet is 140.5 tall, sitting 8 above the bottom.
        if (i == cancelIndex_) y += 8;
        buttonViews_[i]->setFrame({0, y, w, 44});
        y += 44 + (i + 1 < static_cast<int>(buttonViews_.size()) && i + 1 != cancelIndex_ ? 0.5 : 0);
    }
    sheet_->setFrame({8, b.height - y - 8, w, y});
}

void ActionSheet::touchesEnded(const Touch& touch) {
    // A touch outside the sheet cancels only when there is a cancel button.
    if (sheet_ && !sheet_->frame().contains(touch.locationInView(this)) && cancelIndex_ >= 0) tapButton(cancelIndex_);
}

void ActionSheet::tapButton(int index) {
    if (!visible_ || index < 0 || index >= buttons_.size()) return;
    // This strong reference keeps the sheet alive through the callback and the dismissal, which
    // drops the list's reference.
    auto keep = sharedAs<ActionSheet>();
    if (ActionSheetDelegate* d = delegate_.get()) d->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool) {
    if (!visible_) return;
    auto keep = sharedAs<ActionSheet>();
    visible_ = false;
    removeFromSuperview();
    auto& list = shown();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == this; }), list.end());
    if (ActionSheetDelegate* d = delegate_.get()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

std::vector<ActionSheet*> ActionSheet::visibleSheets() {
    std::vector<ActionSheet*> out;
    for (auto& s : shown()) out.push_back(s.get());
    return out;
}

ActionSheet* ActionSheet::topSheet() { return shown().empty() ? nullptr : shown().back().get(); }

void ActionSheet::dismissAll() {
    // Iterates over a copy because each dismissal erases from shown(); a sheet with no cancel
    // button is dismissed with index -1.
    const auto list = shown();
    for (auto& s : list) s->dismissWithClickedButtonIndex(s->cancelButtonIndex(), false);
    shown().clear();
}

}  // namespace pf
