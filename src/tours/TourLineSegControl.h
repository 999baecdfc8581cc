#pragma once
// TourLineSegControl: the row of tab buttons of the tour-line detail, one per variant of the line,
// side by side in equal widths. The selected tab is green (RGB 114, 200, 81) with white text; a
// tap on another tab selects it and reports its index (from 0) to the tab callback; a tap on the
// selected tab does nothing. Main run loop only.

#include "platform/ui/controls/Button.h"
#include "platform/ui/View.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TourLineSegControl : public pf::View {
public:
    using TouchEvent = std::function<void(int index)>;

    TourLineSegControl();
    explicit TourLineSegControl(const pf::Rect& frame);

    // One button per title (its tag the index), added in order; the first is selected.
    void setSegsTitles(const QStringList& titles);
    // The callback of a tap on a tab other than the selected one.
    void setTouchEvent(TouchEvent event) { touchEvent_ = std::move(event); }

    const std::vector<std::shared_ptr<pf::Button>>& buttons() const { return buttons_; }
    pf::Button* lastButton() const { return lastButton_; }

    // The action of every tab (touch-up inside).
    void click(pf::Button* sender);
    // Button i gets (i · w, 0, w, height), w the width shared equally.
    void layoutSubviews() override;

    static pf::Color selectedColor() { return pf::Color::rgb(114, 200, 81); }

private:
    std::vector<std::shared_ptr<pf::Button>> buttons_;
    pf::Button* lastButton_ = nullptr;
    TouchEvent touchEvent_;
};
