#pragma once
// The filter panel of a list screen: a FilterView that lies just right of the screen, below the
// bars, and slides onto it and off again (kSlideSeconds) at a tap on the screen's filter item.
// Closed, the panel is hidden as well, or its shadow would show along the screen's right edge.
// The item shows "shaixuan" while the panel is closed and "filter_bg_do" while it is open. The
// screen owns the slide; main run loop only.

#include "src/widgets/FilterView.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <QString>

#include <memory>

class FilterPanelSlide {
public:
    static constexpr double kSlideSeconds = 0.5;

    // Puts a new closed panel, fed by `source` (held weakly), on `parent` (the screen's view).
    void install(pf::View& parent, FilterViewDelegate* source);
    FilterView* panel() const { return panel_.get(); }
    bool isShown() const { return shown_; }

    // Slides the panel onto the screen when it is closed, off it when it is open; nothing without
    // a panel. Both positions are set absolutely, so the panel opens again after it was closed.
    void toggle();
    // The image of the filter item for the panel's state.
    QString itemImage() const;
    // The filter item with the image; a tap runs the action.
    static std::shared_ptr<pf::BarButtonItem> item(const QString& image, BarItemAction action);

private:
    std::shared_ptr<FilterView> panel_;
    bool shown_ = false;
};
