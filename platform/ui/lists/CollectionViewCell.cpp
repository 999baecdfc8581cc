/*
 * Builds a collection cell whose content view always fills its bounds, with an optional background
 * view at the bottom of the subview stack and a selected background view that is in the tree only
 * while the cell is selected or highlighted. The setters only store state and request layout, and
 * layoutSubviews does the adding, removing and framing.
 */
#include "platform/ui/lists/CollectionViewCell.h"

namespace pf {

CollectionViewCell::CollectionViewCell() : View(Rect{0, 0, 50, 50}) { init(); }

CollectionViewCell::CollectionViewCell(const Rect& frame) : View(frame) { init(); }

void CollectionViewCell::init() {
    // The content view starts at the bounds and flexes with them, and layoutSubviews also sets its
    // frame on each pass.
    contentView_ = std::make_shared<View>(bounds());
    contentView_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    // Index 0 keeps the background below the content view and every other subview.
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    // The new view is not added here; layoutSubviews inserts it only while the cell is selected or
    // highlighted.
    selectedBackgroundView_ = std::move(view);
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected) {
    // An unchanged value returns early, so no layout is requested.
    if (selected_ == selected) return;
    selected_ = selected;
    setNeedsLayout();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsLayout();
}

void CollectionViewCell::layoutSubviews() {
    const Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) {
        const bool on = selected_ || highlighted_;
        // The view is inserted at 1 above a background view, else at 0, so it stays under the
        // content view: background, then selected background, then content.
        if (on && selectedBackgroundView_->superview() != this) insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
        if (!on && selectedBackgroundView_->superview() == this) selectedBackgroundView_->removeFromSuperview();
        selectedBackgroundView_->setFrame(b);
    }
}

}  // namespace pf
