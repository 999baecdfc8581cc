#pragma once
// A navigation bar with a faint image ("navigation_bg") under its content: an image view reaching
// up under the status bar, kept second from the back whatever the bar adds.

#include "platform/ui/ImageView.h"
#include "platform/ui/controllers/NavigationBar.h"

#include <memory>

class CustomBar : public pf::NavigationBar {
public:
    using pf::NavigationBar::NavigationBar;

    // Made on first use (which also makes the bar translucent).
    std::shared_ptr<pf::ImageView> underlayView();

    // After the platform's behaviour, moves the underlay back to index 1 (unless it was added).
    void didAddSubview(pf::View* subview) override;

private:
    std::shared_ptr<pf::ImageView> underlay_;
};
