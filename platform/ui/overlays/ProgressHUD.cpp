/*
 * Shows a dimmable overlay with a dark rounded box at the centre of its host view. The box holds a
 * spinner or custom view, a label and wrapped details. show and hide fade alpha, and
 * fadeGeneration_ ties each fade-out's completion to the hide that started it, so a later show or
 * hide makes that completion do nothing. A delayed hide is a Clock timer stored in hideTimer_,
 * which each show and hide cancels first. finishHide hides the view, removes it from its host when
 * asked and runs the completion once. layoutSubviews computes box_, and draw paints it.
 */
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/foundation/Delivery.h"

#include "platform/foundation/Clock.h"

#include <QPainter>

#include <algorithm>

namespace pf {

// With no host, the frame falls back to 320 by 480.
ProgressHUD::ProgressHUD(View* host) : View(host ? host->bounds() : Rect{0, 0, 320, 480}) {
    setOpaque(false);
    setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // The overlay starts hidden and transparent; it becomes visible only through show.
    setAlpha(0);
    setHidden(true);
    spinner_ = std::make_shared<ActivityIndicatorView>(ActivityIndicatorViewStyle::WhiteLarge);
    // The spinner animates from the start; layoutSubviews hides it in any mode other than
    // Indeterminate.
    spinner_->startAnimating();
    addSubview(spinner_);
    label_ = std::make_shared<Label>();
    label_->setFont(Font::boldSystemFont(16));
    label_->setTextColor(Color::white());
    label_->setTextAlignment(TextAlignment::Center);
    addSubview(label_);
    details_ = std::make_shared<Label>();
    details_->setFont(Font::boldSystemFont(12));
    details_->setTextColor(Color::white());
    details_->setTextAlignment(TextAlignment::Center);
    details_->setNumberOfLines(0);
    addSubview(details_);
}

ProgressHUD::~ProgressHUD() {
    if (hideTimer_) Clock::cancel(hideTimer_);
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(View* view, bool animated) {
    // With a null view, the overlay is shown but attached nowhere, and the returned pointer is its
    // only owner.
    auto hud = std::make_shared<ProgressHUD>(view);
    if (view) view->addSubview(hud);
    hud->show(animated);
    return hud;
}

ProgressHUD* ProgressHUD::HUDForView(View* view) {
    if (!view) return nullptr;
    const auto& subs = view->subviews();
    // The search runs from the last subview, so it finds the topmost overlay.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (auto* hud = dynamic_cast<ProgressHUD*>(it->get())) return hud;
    }
    return nullptr;
}

bool ProgressHUD::hideHUDForView(View* view, bool animated) {
    ProgressHUD* hud = HUDForView(view);
    if (!hud) return false;
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    setNeedsLayout();
}

void ProgressHUD::setLabelText(const QString& text) {
    label_->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(const QString& text) {
    details_->setText(text);
    setNeedsLayout();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    if (customView_) addSubview(customView_);
    setNeedsLayout();
}

void ProgressHUD::show(bool animated) {
    // Cancels any pending delayed hide and bumps the generation, so a fade-out still running does
    // not finish. For example, a hide at generation 5 followed by a show at generation 6 makes
    // that fade's completion see 6 ≠ 5 and skip finishHide.
    if (hideTimer_) Clock::cancel(hideTimer_);
    hideTimer_ = 0;
    ++fadeGeneration_;
    showing_ = true;
    setHidden(false);
    // The overlay is resized to cover its superview each time it is shown.
    if (View* sv = superview()) setFrame(sv->bounds());
    setNeedsLayout();
    layoutIfNeeded();
    if (animated) View::animate(fadeDuration, [this] { setAlpha(1); });
    else setAlpha(1);
}

void ProgressHUD::finishHide() {
    // Removing the overlay from its superview may drop its last owner, so a strong reference is
    // taken for the rest of the call.
    auto keep = weak_from_this().lock();
    setHidden(true);
    if (removeOnHide_) removeFromSuperview();
    // The completion is moved out before it runs, so it runs at most once and is cleared.
    if (auto done = std::move(completion_)) done();
}

void ProgressHUD::hide(bool animated) {
    if (hideTimer_) Clock::cancel(hideTimer_);
    hideTimer_ = 0;
    // The pending timer is cancelled even when the overlay is not showing; after that, a second
    // hide does nothing.
    if (!showing_) return;
    showing_ = false;
    const uint64_t generation = ++fadeGeneration_;
    if (animated) {
        View::animate(fadeDuration, [this] { setAlpha(0); }, deliveryTo(this, [generation](ProgressHUD& hud, bool) {
            if (hud.fadeGeneration_ == generation) hud.finishHide();
        }));
    } else {
        setAlpha(0);
        finishHide();
    }
}

void ProgressHUD::hide(bool animated, double afterDelay) {
    if (hideTimer_) Clock::cancel(hideTimer_);
    // This replaces any earlier delayed hide. The callback clears hideTimer_ before hide, so hide
    // does not cancel the timer that is running.
    hideTimer_ = Clock::schedule(afterDelay, deliveryTo(this, [animated](ProgressHUD& hud) {
        hud.hideTimer_ = 0;
        hud.hide(animated);
    }));
}

void ProgressHUD::showWhileWaiting(double seconds, bool animated) {
    show(animated);
    // show cancels any old timer first, and this call schedules the new one.
    hide(animated, seconds);
}

void ProgressHUD::layoutSubviews() {
    const Rect b = bounds();
    const double margin = 20;
    View* indicator = nullptr;
    // Determinate and Text modes show no indicator; progress_ plays no part in the layout.
    spinner_->setHidden(mode_ != ProgressHUDMode::Indeterminate);
    if (customView_) customView_->setHidden(mode_ != ProgressHUDMode::CustomView);
    if (mode_ == ProgressHUDMode::Indeterminate) indicator = spinner_.get();
    if (mode_ == ProgressHUDMode::CustomView && customView_) indicator = customView_.get();
    const Size ind = indicator ? indicator->frame().size() : Size{0, 0};
    const Size lab = label_->text().isEmpty() ? Size{0, 0} : label_->sizeThatFits({0, 0});
    const double maxW = b.width - 4 * margin;
    const Size det = details_->text().isEmpty() ? Size{0, 0} : details_->sizeThatFits({maxW, 0});
    // For example, in 320-wide bounds with maxW 240, a 37-by-37 indicator and a 100-by-20 label
    // give a content width of 100 and a height of 37+20+4 = 61; with the margins the box is 140 by
    // 101.
    double w = std::max({ind.width, std::min(lab.width, maxW), std::min(det.width, maxW)});
    double h = ind.height + (lab.height > 0 ? lab.height + (ind.height > 0 ? 4 : 0) : 0) +
               (det.height > 0 ? det.height + 4 : 0);
    w = std::max(w + 2 * margin, 0.0);
    h = h + 2 * margin;
    // The box is widened to its height when needed, so it is never narrower than it is tall.
    if (w < h) w = h;  // square at least
    const Rect box{(b.width - w) / 2, (b.height - h) / 2, w, h};
    // draw paints box_, so a redraw is requested only when the box moves or changes size.
    if (box != box_) setNeedsDisplay();
    box_ = box;
    double y = box_.y + margin;
    if (indicator) {
        indicator->setFrame({b.width / 2 - ind.width / 2, y, ind.width, ind.height});
        y += ind.height + (lab.height > 0 ? 4 : 0);
    }
    label_->setFrame({box_.x + margin, y, box_.width - 2 * margin, lab.height});
    y += lab.height + 4;
    details_->setFrame({box_.x + margin, y, box_.width - 2 * margin, det.height});
}

void ProgressHUD::draw(QPainter& painter, const Rect&) const {
    // The dim covers the whole bounds beneath the box, at an alpha of 90 out of 255.
    if (dim_) painter.fillRect(QRectF(0, 0, bounds().width, bounds().height), QColor(0, 0, 0, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 204));
    painter.drawRoundedRect(QRectF(box_.x, box_.y, box_.width, box_.height), 10, 10);
}

}  // namespace pf
