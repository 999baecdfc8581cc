/*
 * Draws and measures a label's text with a fixed extra spacing after each character; a spacing of
 * 0 hands both sizing and drawing to the plain label. The width that sizeThatFits reports and the
 * width that draw uses to place the text both come from spacedWidth, so a label sized to fit holds
 * the text it draws.
 */
#include "src/widgets/AdjustableUILable.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// The text's width with `spacing` after each character.
double spacedWidth(const QFontMetricsF& metrics, const QString& text, double spacing) {
    // Spacing is added once per unit of text.size(), after the last character as well. Example:
    // text "ab" with an advance of 20 and spacing 2 gives 20 + 2 × 2 = 24.
    return metrics.horizontalAdvance(text) + spacing * static_cast<double>(text.size());
}

}  // namespace

void AdjustableUILable::setCharacterSpacing(double spacing) {
    characterSpacing_ = spacing;
    // A new spacing changes what is drawn, so a redraw is requested; the frame is not resized
    // here.
    setNeedsDisplay();
}

pf::Size AdjustableUILable::sizeThatFits(pf::Size size) const {
    if (characterSpacing_ == 0) return pf::Label::sizeThatFits(size);
    const QFontMetricsF metrics(font().qfont(), pf::Font::metricsDevice());
    // The height is the font's line height, and the size passed in is not consulted, so the result
    // is never wrapped or narrowed to fit it.
    return {spacedWidth(metrics, text(), characterSpacing_), metrics.height()};
}

// The text on one line, each character followed by the spacing, placed as the label places it.
void AdjustableUILable::draw(QPainter& painter, const pf::Rect& rect) const {
    if (characterSpacing_ == 0) {
        pf::Label::draw(painter, rect);
        return;
    }
    const QFont f = font().qfont();
    const QFontMetricsF metrics(f, pf::Font::metricsDevice());
    const pf::Rect b = bounds();
    const QString t = text();
    const double width = spacedWidth(metrics, t, characterSpacing_);
    double x = b.x;
    // Left and any other alignment keep x at the left edge of the bounds; centre splits the
    // leftover width. Example: bounds 100 wide, text 60 wide, so x = 20.
    if (textAlignment() == pf::TextAlignment::Center) x = b.x + (b.width - width) / 2;
    if (textAlignment() == pf::TextAlignment::Right) x = b.x + b.width - width;
    // y is the baseline: the line is centred vertically, then moved down by the ascent.
    const double y = b.y + (b.height - metrics.height()) / 2 + metrics.ascent();
    // Save and restore keep this font and pen from reaching later drawing with the same painter.
    painter.save();
    painter.setFont(f);
    painter.setPen(currentTextColor().toQColor());
    for (int i = 0; i < t.size(); ++i) {
        // Keep surrogate pairs together.
        const int n = t.at(i).isHighSurrogate() && i + 1 < t.size() ? 2 : 1;
        const QString piece = t.mid(i, n);
        painter.drawText(QPointF(x, y), piece);
        // Each piece moves x by its own advance plus the spacing, matching the per-character sum
        // in spacedWidth.
        x += metrics.horizontalAdvance(piece) + characterSpacing_;
        // Together with the loop's ++i, this steps past the low surrogate of a pair.
        i += n - 1;
    }
    painter.restore();
}
