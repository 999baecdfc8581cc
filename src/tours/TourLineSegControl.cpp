/*
 * Builds the row of variant tabs. setSegsTitles makes one button per title, with its index as tag,
 * and selects the first. click moves the green background and the selected state from lastButton_
 * to the tapped button, then reports that button's tag to touchEvent_. layoutSubviews splits the
 * width equally. lastButton_ is a raw pointer to a button that buttons_ owns.
 */
#include "src/tours/TourLineSegControl.h"

#include "platform/ui/Font.h"

TourLineSegControl::TourLineSegControl() { setUserInteractionEnabled(true); }

TourLineSegControl::TourLineSegControl(const pf::Rect& frame) : pf::View(frame) { setUserInteractionEnabled(true); }

void TourLineSegControl::setSegsTitles(const QStringList& titles) {
    for (int i = 0; i < titles.size(); ++i) {
        auto button = pf::Button::create();
        button->setTag(i);
        button->titleLabel()->setFont(pf::Font::systemFont(14));
        button->setTitle(titles[i]);
        button->setTitleColor(pf::Color::black(), pf::ControlStateNormal);
        button->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
        button->addTarget(this, &TourLineSegControl::click, pf::ControlEventTouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
    }
    if (!buttons_.empty()) {
        lastButton_ = buttons_.front().get();
        lastButton_->setBackgroundColor(selectedColor());
        lastButton_->setSelected(true);
    }
    // The buttons get no frames here; they get them only in layoutSubviews.
    setNeedsLayout();
}

void TourLineSegControl::click(pf::Button* sender) {
    // A null sender, or a tap on the tab already selected, changes nothing, so the callback runs
    // only when the selection moves.
    if (!sender || sender == lastButton_) return;
    if (lastButton_) {
        lastButton_->setBackgroundColor(pf::Color::white());
        // The old button was selected, so flipping its state makes it unselected, and its title
        // goes back to black on white.
        lastButton_->setSelected(!lastButton_->isSelected());
    }
    sender->setBackgroundColor(selectedColor());
    sender->setSelected(!sender->isSelected());
    lastButton_ = sender;
    if (touchEvent_) touchEvent_(sender->tag());
}

void TourLineSegControl::layoutSubviews() {
    pf::View::layoutSubviews();
    if (buttons_.empty()) return;
    // Example: 320 points with 3 tabs gives w ≈ 106.67, so the buttons start at 0, 106.67 and
    // 213.33, each as tall as the row.
    const double w = bounds().width / static_cast<double>(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setFrame({static_cast<double>(i) * w, 0, w, bounds().height});
    }
}
