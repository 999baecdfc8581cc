#pragma once
// FlipView: a view with two faces. `flipView` turns it over (from the left while the primary face
// shows, from the right otherwise) in `durationTime` seconds; a non-zero `cornerRadius` rounds
// both faces and the view.

#include "platform/ui/View.h"

#include <memory>

class FlipView : public pf::View {
public:
    FlipView(std::shared_ptr<pf::View> primaryView, std::shared_ptr<pf::View> secondaryView, const pf::Rect& frame);
    // From a layout: no faces yet.
    explicit FlipView(const pf::Rect& frame = {});

    pf::View* primaryView() const { return primaryView_.get(); }
    void setPrimaryView(std::shared_ptr<pf::View> view);
    pf::View* secondaryView() const { return secondaryView_.get(); }
    void setSecondaryView(std::shared_ptr<pf::View> view);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double durationTime() const { return durationTime_; }
    void setDurationTime(double seconds) { durationTime_ = seconds; }
    bool displayingPrimary() const { return displayingPrimary_; }

    void flipView();

private:
    static void roundView(pf::View& view, double radius);

    std::shared_ptr<pf::View> primaryView_;
    std::shared_ptr<pf::View> secondaryView_;
    double cornerRadius_ = 0;
    double durationTime_ = 1;
    bool displayingPrimary_ = true;
};
