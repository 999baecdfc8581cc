/*
 * Declares the indicator's style, colour and start/stop state; the implementation derives the size
 * and default colour from the style and toggles visibility as animation starts and stops.
 */
#pragma once
// ActivityIndicatorView: the spinning busy indicator (white large, white or grey small), hidden
// while stopped unless told otherwise.

#include "platform/ui/View.h"

namespace pf {

enum class ActivityIndicatorViewStyle { WhiteLarge, White, Gray };

class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);
    explicit ActivityIndicatorView(const Rect& frame);

    ActivityIndicatorViewStyle style() const { return style_; }
    void setStyle(ActivityIndicatorViewStyle style);
    Color color() const;
    void setColor(const Color& color) {
        color_ = color;
        setNeedsDisplay();
    }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);
    void startAnimating();
    void stopAnimating();
    // True from startAnimating until stopAnimating.
    bool isAnimating() const { return animating_; }

    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    // Chooses the default size and colour; setStyle redraws but does not resize the view.
    ActivityIndicatorViewStyle style_;
    // A clear value means the style's colour is used.
    Color color_;
    // Starts true, which is why both constructors hide the view.
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
};

}  // namespace pf
