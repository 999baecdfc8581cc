/*
 * Places the filter panel just right of the screen and slides it in and out by a horizontal
 * translation of one screen width, recording open or closed in shown_. The panel starts at height
 * 0; FilterView sets its own height when it lays out.
 */
#include "src/widgets/FilterPanelSlide.h"

#include "platform/ui/Screen.h"
#include "platform/foundation/Delivery.h"
#include "src/widgets/ScreenLayout.h"

void FilterPanelSlide::install(pf::View& parent, FilterViewDelegate* source) {
    const double width = pf::Screen::main().bounds().width;
    // With x equal to the screen width, the untransformed panel lies just off the right edge;
    // kBarsHeight puts it below the bars.
    panel_ = std::make_shared<FilterView>(pf::Rect{width, kBarsHeight, width, 0});
    panel_->setDelegate(source);
    panel_->setHidden(true);
    shown_ = false;
    parent.addSubview(panel_);
}

void FilterPanelSlide::toggle() {
    if (!panel_) return;
    const bool show = !shown_;
    FilterView* panel = panel_.get();
    if (show) {
        // The panel is brought to the front and unhidden before the animation so that it is
        // visible while it slides in.
        panel->superview()->bringSubviewToFront(panel);
        panel->setHidden(false);
    }
    const double width = pf::Screen::main().bounds().width;
    pf::View::animate(
        kSlideSeconds,
        [panel, show, width] {
            // Example: on a screen 375 points wide, opening translates by -375, moving the panel
            // from x 375 to 0; closing returns it to identity.
            panel->setTransform(show ? pf::AffineTransform::translation(-width, 0) : pf::AffineTransform::identity());
        },
        // Hidden once it is off the screen, unless it was opened again meanwhile.
        pf::deliveryTo(panel, [](FilterView& p, bool) {
            if (p.transform().isIdentity()) p.setHidden(true);
        }));
    // shown_ flips at once, not when the animation ends, so itemImage shows the new state straight
    // away and a second toggle reverses the slide.
    shown_ = show;
}

QString FilterPanelSlide::itemImage() const {
    return shown_ ? QStringLiteral("filter_bg_do") : QStringLiteral("shaixuan");
}

std::shared_ptr<pf::BarButtonItem> FilterPanelSlide::item(const QString& image, BarItemAction action) {
    return itemWithImage(image, pf::EdgeInsets{10, 38, 8, -4}, image, std::move(action));
}
