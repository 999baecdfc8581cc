#pragma once
// Slider: a value between a minimum and a maximum, set by dragging the thumb; sends "value
// changed" while it moves (continuously) and the touch events when it is let go.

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

    bool beginTracking(const Touch& touch) override;
    bool continueTracking(const Touch& touch) override;
    void endTracking(const Touch& touch) override;
    Size sizeThatFits(Size size) const override { return {size.width, 31}; }
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    void track(const Touch& touch);
    double value_ = 0, min_ = 0, max_ = 1;
    bool continuous_ = true;
    Color minTrack_;
    Color maxTrack_ = Color::rgb(183, 183, 183);
    std::shared_ptr<Image> thumb_;
};

}  // namespace pf
