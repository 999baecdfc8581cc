#include "platform/ui/Label.h"

#include <QPainter>
#include <QTextLayout>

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
    if (text_ == text && attributed_.runs().empty()) return;
    text_ = text;
    attributed_ = AttributedString(text);
    setNeedsDisplay();
}

void Label::setAttributedText(const AttributedString& text) {
    attributed_ = text;
    text_ = text.string();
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
    if (!attributed_.runs().empty()) {
        drawAttributed(painter, b);
        return;
    }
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

// The runs as text formats over one layout, wrapped within the width (one line: no wrapping), the
// lines that fit the height centred vertically.
void Label::drawAttributed(QPainter& painter, const Rect& b) const {
    QList<QTextLayout::FormatRange> formats;
    for (const AttributedString::Run& run : attributed_.runs()) {
        QTextLayout::FormatRange range;
        range.start = run.location;
        range.length = run.length;
        const AttributedString::Attributes& a = run.attributes;
        if (a.font) range.format.setFont(a.font->qfont());
        if (a.foregroundColor) range.format.setForeground(a.foregroundColor->toQColor());
        if (a.kernPoints) {
            QFont spaced = a.font ? a.font->qfont() : font_.qfont();
            spaced.setLetterSpacing(QFont::AbsoluteSpacing, *a.kernPoints);
            range.format.setFont(spaced);
        }
        formats.push_back(range);
    }
    QTextLayout layout(text_, font_.qfont(), Font::metricsDevice());
    QTextOption option;
    option.setWrapMode(numberOfLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFormats(formats);
    layout.beginLayout();
    double height = 0;
    int lines = 0;
    for (;;) {
        if (numberOfLines_ > 0 && lines >= numberOfLines_) break;
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(numberOfLines_ == 1 ? 1e6 : b.width);
        if (lines > 0 && height + line.height() > b.height + 0.01) break;
        line.setPosition(QPointF(0, height));
        height += line.height();
        ++lines;
    }
    layout.endLayout();
    const double top = b.y + std::max(0.0, (b.height - height) / 2);
    painter.save();
    painter.setClipRect(QRectF(b.x, b.y, b.width, b.height), Qt::IntersectClip);
    painter.setPen(currentTextColor().toQColor());
    for (int i = 0; i < lines; ++i) {
        QTextLine line = layout.lineAt(i);
        double x = b.x;
        const double width = line.naturalTextWidth();
        if (alignment_ == TextAlignment::Center) x = b.x + (b.width - width) / 2;
        if (alignment_ == TextAlignment::Right) x = b.x + b.width - width;
        line.draw(&painter, QPointF(x, top));
    }
    painter.restore();
}

}  // namespace pf
