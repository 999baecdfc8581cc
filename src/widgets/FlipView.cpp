/*
 * Holds two face views that fill its bounds, the secondary stacked behind the primary, and turns
 * between them with the platform's flip transition. The face setters replace and re-add a face,
 * setCornerRadius rounds whichever faces are present, and flipView swaps the shown face, toggling
 * displayingPrimary only when the animation completes.
 */
#include "src/widgets/FlipView.h"

FlipView::FlipView(const pf::Rect& frame) : pf::View(frame) {}

FlipView::FlipView(std::shared_ptr<pf::View> primaryView, std::shared_ptr<pf::View> secondaryView, const pf::Rect& frame)
    : pf::View(frame) {
    setPrimaryView(std::move(primaryView));
    setSecondaryView(std::move(secondaryView));
}

void FlipView::setPrimaryView(std::shared_ptr<pf::View> view) {
    // The old face leaves the hierarchy before the new one is added, so at most one primary face
    // is ever a subview.
    if (primaryView_) primaryView_->removeFromSuperview();
    primaryView_ = std::move(view);
    if (!primaryView_) return;
    primaryView_->setFrame({0, 0, bounds().width, bounds().height});
    primaryView_->setUserInteractionEnabled(true);
    addSubview(primaryView_);
}

void FlipView::setSecondaryView(std::shared_ptr<pf::View> view) {
    if (secondaryView_) secondaryView_->removeFromSuperview();
    secondaryView_ = std::move(view);
    if (!secondaryView_) return;
    secondaryView_->setFrame({0, 0, bounds().width, bounds().height});
    secondaryView_->setUserInteractionEnabled(true);
    addSubview(secondaryView_);
    // Sent to the back so the primary face stays on top until the first flip.
    sendSubviewToBack(secondaryView_.get());
}

void FlipView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    // Zero is stored but changes nothing, so any earlier rounding remains.
    if (radius == 0) return;
    if (primaryView_) roundView(*primaryView_, radius);
    if (secondaryView_) roundView(*secondaryView_, radius);
    roundView(*this, radius);
}

void FlipView::roundView(pf::View& view, double radius) {
    view.layer().cornerRadius = radius;
    view.setClipsToBounds(true);
}

void FlipView::flipView() {
    if (!primaryView_ || !secondaryView_) return;
    if (secondaryView_->isHidden()) secondaryView_->setHidden(false);
    pf::View* from = displayingPrimary_ ? primaryView_.get() : secondaryView_.get();
    const std::shared_ptr<pf::View>& to = displayingPrimary_ ? secondaryView_ : primaryView_;
    const unsigned options = displayingPrimary_ ? pf::AnimationTransitionFlipFromLeft : pf::AnimationTransitionFlipFromRight;
    auto self = std::static_pointer_cast<FlipView>(shared());
    // The captured shared pointer keeps the view alive until the completion runs. Until then
    // displayingPrimary still names the old face, so a second call made mid-animation picks the
    // same direction.
    pf::View::transitionFromView(from, to, durationTime_, options, [self](bool) {
        self->displayingPrimary_ = !self->displayingPrimary_;
    });
}
