/*
 * Creates the underlay image view lazily and puts it back at subview index 1 each time any other
 * subview is added to the bar.
 */
#include "src/widgets/CustomBar.h"

std::shared_ptr<pf::ImageView> CustomBar::underlayView() {
    if (!underlay_) {
        const pf::Rect b = bounds();
        // The frame starts 20 points above the bar and is 20 points taller than it; the flexible
        // width and height keep it tracking the bar's size.
        underlay_ = std::make_shared<pf::ImageView>(pf::Rect{0, -20, b.width, b.height + 20});
        underlay_->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        underlay_->setAlpha(0.2);
        underlay_->setImage(pf::Image::named(QStringLiteral("navigation_bg")));
        underlay_->setBackgroundColor(pf::Color::clear());
        underlay_->setUserInteractionEnabled(false);
        setTranslucent(true);
    }
    return underlay_;
}

void CustomBar::didAddSubview(pf::View* subview) {
    pf::NavigationBar::didAddSubview(subview);
    // The underlay's own insertion below lands here as well, so it returns instead of inserting
    // again.
    if (underlay_ && subview == underlay_.get()) return;
    auto underlay = underlayView();
    // The underlay is detached first so that the insert places it at index 1 whether or not it was
    // already a subview.
    underlay->removeFromSuperview();
    insertSubview(underlay, 1);
}
