#include "platform/ui/Label.h"

#include <QPainter>

#include <cmath>

namespace pf {

Label::Label() {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

void Label::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    setNeedsDisplay();
}

void Label::setFont(const Font& font) {
    font_ = font;
    setNeedsDisplay();
}

void Label::setTextColor(const Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

Color Label::currentTextColor() const {
    if (highlighted_ && !highlightedTextColor_.isClear()) return highlightedTextColor_;
    if (!enabled_) return Color::white(0.56);
    return textColor_;
}

Rect Label::textRectForBounds(const Rect& b, int lines) const {
    if (text_.isEmpty()) return {b.x, b.y, 0, 0};
    const double width = (lines == 1) ? 0 : b.width;
    Size s = font_.boundingSize(text_, {width, 0}, lineBreakMode_, lines);
    s.width = std::min(std::ceil(s.width), b.width > 0 ? b.width : std::ceil(s.width));
    s.height = std::ceil(s.height);
    return {b.x, b.y, s.width, s.height};
}

Size Label::sizeThatFits(Size size) const {
    if (text_.isEmpty()) return {0, 0};
    double width = 0;
    if (numberOfLines_ != 1) width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : size.width;
    const Size s = font_.boundingSize(text_, {width, 0}, lineBreakMode_, numberOfLines_);
    return {std::ceil(s.width), std::ceil(s.height)};
}

void Label::draw(QPainter& painter, const Rect&) const {
    if (text_.isEmpty()) return;
    const Rect b = bounds();
    Font font = font_;
    if (adjustsFontSize_ && numberOfLines_ == 1) {
        const double w = font.sizeOfText(text_).width;
        if (w > b.width && w > 0) font = font.withSize(std::max(font.pointSize() * b.width / w, font.pointSize() / 2));
    }
    const double lh = font.lineHeight();
    const Size need = font.boundingSize(text_, {numberOfLines_ == 1 ? 0 : b.width, 0}, lineBreakMode_, numberOfLines_);
    double h = std::min(need.height, std::max(lh, std::floor(b.height / lh + 0.01) * lh));
    const double y = b.y + (b.height - h) / 2;
    const LineBreakMode mode = numberOfLines_ == 1 && (lineBreakMode_ == LineBreakMode::WordWrap ||
                                                        lineBreakMode_ == LineBreakMode::CharWrap)
                                   ? LineBreakMode::Clip
                                   : lineBreakMode_;
    if (!shadowColor_.isClear()) {
        font.drawText(painter, text_, {b.x + shadowOffset_.width, y + shadowOffset_.height, b.width, h}, alignment_,
                      mode, numberOfLines_, shadowColor_);
    }
    font.drawText(painter, text_, {b.x, y, b.width, h}, alignment_, mode, numberOfLines_, currentTextColor());
}

}  // namespace pf
