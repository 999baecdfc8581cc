/*
 * Declares a thin progress bar view with a 0-to-1 progress value, a progress tint and a track
 * tint, each setter requesting a redraw.
 */
#pragma once
// ProgressView: a thin bar filled to a fraction from 0 to 1.

#include "platform/ui/View.h"

namespace pf {

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
public:
    // Either style yields a 150 by 2 frame.
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    explicit ProgressView(const Rect& frame);

    double progress() const { return progress_; }
    void setProgress(double progress, bool animated = false);
    Color progressTintColor() const { return progressTint_; }
    void setProgressTintColor(const Color& c) {
        progressTint_ = c;
        setNeedsDisplay();
    }
    Color trackTintColor() const { return trackTint_; }
    void setTrackTintColor(const Color& c) {
        trackTint_ = c;
        setNeedsDisplay();
    }

    // Keeps the offered width and always asks for a height of 2.
    Size sizeThatFits(Size size) const override { return {size.width, 2}; }
    void draw(QPainter& painter, const Rect& rect) const override;

private:
    double progress_ = 0;
    Color progressTint_;
    Color trackTint_ = Color::rgb(183, 183, 183);
};

}  // namespace pf
