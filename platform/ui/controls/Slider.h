#pragma once
// Slider: a value between a minimum and a maximum, set by dragging the thumb; sends "value
// changed" while it moves (continuously) and the touch events when it is let go. The thumb stays
// inside the slider: its centre runs from half a thumb inside the left end (the minimum) to half a
// thumb inside the right end (the maximum). A touch anywhere on the thumb takes it where it is and
// moves it with the finger; a touch elsewhere on the track brings the thumb's centre under the
// finger. The thumb takes touches where it is drawn, also where it hangs past the slider's edges.

#include "platform/ui/controls/Control.h"
#include "platform/ui/Image.h"

namespace pf {

class Slider : public Control {
public:
    Slider();
    explicit Slider(const Rect& frame);

    double value() const { return value_; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    Color minimumTrackTintColor() const { return minTrack_; }
    void setMinimumTrackTintColor(const Color& c) {
        minTrack_ = c;
        setNeedsDisplay();
    }
    Color maximumTrackTintColor() const { return maxTrack_; }
    void setMaximumTrackTintColor(const Color& c) {
        maxTrack_ = c;
        setNeedsDisplay();
    }
    void setThumbImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> thumbImage() const { return thumb_; }

    // Where the thumb is drawn for the current value (bounds coordinates).
    Rect thumbRect() const;

    bool pointInside(Point point) const override;
    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    void cancelTracking() override;
    Size sizeThatFits(Size size) const override { return {size.width, 31}; }
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    Size thumbSize() const;
    Rect thumbRectFor(double value) const;
    void track(const Touch& touch);
    double value_ = 0, min_ = 0, max_ = 1;
    double grabOffset_ = 0;  // the finger's distance from the thumb's centre, along the track
    bool continuous_ = true;
    Color minTrack_;
    Color maxTrack_ = Color::rgb(183, 183, 183);
    std::shared_ptr<Image> thumb_;
};

}  // namespace pf
