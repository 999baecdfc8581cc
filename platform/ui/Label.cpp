/*
 * Keeps a label's text and settings and draws them through a cached layout. Setters that change
 * what the layout reads call textChanged, which bumps version_; colour, highlight, enabled and
 * shadow setters only redraw. shown() rebuilds the cache when the version or bounds size differs,
 * using layOutPlain for text without runs and layOutAttributed otherwise. draw and drawingBounds
 * both read that cache.
 */
#include "platform/ui/Label.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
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

void Label::textChanged() {
    // Bumping the version is what makes shown() rebuild; without it the old lines would keep
    // drawing.
    ++version_;
    setNeedsDisplay();
}

void Label::setText(const QString& text) {
    // Equal text is still reset when runs exist, so plain text always drops them.
    if (text_ == text && attributed_.runs().empty()) return;
    text_ = text;
    attributed_ = AttributedString(text);
    textChanged();
}

void Label::setAttributedText(const AttributedString& text) {
    attributed_ = text;
    text_ = text.string();
    textChanged();
}

void Label::setFont(const Font& font) {
    if (font == font_) return;
    font_ = font;
    textChanged();
}

void Label::setTextColor(const Color& color) {
    if (color == textColor_) return;
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(const Color& color) {
    if (color == highlightedTextColor_) return;
    highlightedTextColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    setNeedsDisplay();
}

void Label::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    textChanged();
}

void Label::setNumberOfLines(int lines) {
    // Negative counts become 0, meaning no line limit.
    lines = lines < 0 ? 0 : lines;
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    textChanged();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    textChanged();
}

void Label::setShadowColor(const Color& color) {
    if (color == shadowColor_) return;
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
    if (offset == shadowOffset_) return;
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    if (on == adjustsFontSize_) return;
    adjustsFontSize_ = on;
    textChanged();
}

Color Label::currentTextColor() const {
    if (highlighted_ && !highlightedTextColor_.isClear()) return highlightedTextColor_;
    // Disabled text uses a fixed Color::white(0.56) whatever textColor_ is; only a non-clear
    // highlighted colour takes precedence.
    if (!enabled_) return Color::white(0.56);
    return textColor_;
}

Rect Label::textRectForBounds(const Rect& b, int lines) const {
    if (text_.isEmpty()) return {b.x, b.y, 0, 0};
    // One line is measured without a width limit, then capped at the bounds width below; a zero
    // bounds width leaves it uncapped.
    const double width = (lines == 1) ? 0 : b.width;
    Size s = font_.boundingSize(text_, {width, 0}, lineBreakMode_, lines);
    s.width = std::min(std::ceil(s.width), b.width > 0 ? b.width : std::ceil(s.width));
    s.height = std::ceil(s.height);
    return {b.x, b.y, s.width, s.height};
}

Size Label::sizeThatFits(Size size) const {
    if (text_.isEmpty()) return {0, 0};
    double width = 0;
    // Several lines wrap at preferredMaxLayoutWidth_ when positive, else at the offered width; one
    // line is measured unbounded.
    if (numberOfLines_ != 1) width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : size.width;
    const Size s = font_.boundingSize(text_, {width, 0}, lineBreakMode_, numberOfLines_);
    return {std::ceil(s.width), std::ceil(s.height)};
}

const Label::Shown& Label::shown() const {
    const Size size = bounds().size();
    // A resize alone rebuilds the cache, as does any version change.
    if (shown_ && shown_->version == version_ && shown_->size == size) return *shown_;
    shown_ = std::make_unique<Shown>();
    shown_->size = size;
    shown_->version = version_;
    if (!text_.isEmpty()) {
        if (attributed_.runs().empty()) layOutPlain(*shown_);
        else layOutAttributed(*shown_);
    }
    return *shown_;
}

// The lines that fit the height (and the line count), centred vertically; one line is cut or
// elided at the width.
void Label::layOutPlain(Shown& out) const {
    const Size b = out.size;
    Font font = font_;
    if (adjustsFontSize_ && numberOfLines_ == 1 && b.width > 0) {
        // Smaller down to half the size; past twice the width the half size is the answer.
        const double w = font.widthUpTo(text_, b.width * 2);
        // Example: 20pt text 300 wide in 200 points gives 20*200/300 = 13.33pt. The half size
        // (10pt) is the floor.
        if (w > b.width && w > 0) font = font.withSize(std::max(font.pointSize() * b.width / w, font.pointSize() / 2));
    }
    const double lh = font.lineHeight();
    // The 0.01 slack keeps a line whose height fits only up to rounding. At least one line is
    // allowed even in bounds shorter than a line.
    const int fitting = std::max(1, static_cast<int>(std::floor(b.height / lh + 0.01)));
    const int limit = numberOfLines_ == 0 ? fitting : std::min(numberOfLines_, fitting);
    // A one-line label has no second line, so wrapping modes turn into clipping.
    const LineBreakMode mode = numberOfLines_ == 1 && (lineBreakMode_ == LineBreakMode::WordWrap ||
                                                        lineBreakMode_ == LineBreakMode::CharWrap)
                                   ? LineBreakMode::Clip
                                   : lineBreakMode_;
    out.layout = TextLayout(font, text_, {b.width, limit * lh}, alignment_, mode, limit);
    // Centring uses the lines actually laid out. A layout taller than the bounds gets a negative
    // offset and rises above them.
    const double h = std::max(1, out.layout.lineCount()) * lh;
    out.origin = {bounds().x, bounds().y + (b.height - h) / 2};
}

// The runs as text formats over one layout, wrapped within the width (one line: no wrapping), the
// lines that fit the height centred vertically. Only as much text is laid out as those lines can
// hold.
void Label::layOutAttributed(Shown& out) const {
    const Size b = out.size;
    // The smallest point size of the label font and run fonts sizes the text budget below.
    double smallest = font_.pointSize();
    QList<QTextLayout::FormatRange> formats;
    for (const AttributedString::Run& run : attributed_.runs()) {
        QTextLayout::FormatRange range;
        range.start = run.location;
        range.length = run.length;
        const AttributedString::Attributes& a = run.attributes;
        if (a.font) {
            range.format.setFont(a.font->qfont());
            smallest = std::min(smallest, a.font->pointSize());
        }
        if (a.foregroundColor) range.format.setForeground(a.foregroundColor->toQColor());
        if (a.kernPoints) {
            // Kerning replaces the run's font with a spaced copy. That copy is of the run font, or
            // of the label font when the run has none.
            QFont spaced = a.font ? a.font->qfont() : font_.qfont();
            spaced.setLetterSpacing(QFont::AbsoluteSpacing, *a.kernPoints);
            range.format.setFont(spaced);
        }
        formats.push_back(range);
    }
    const double lh = std::max(1.0, Font::systemFont(std::max(1.0, smallest)).lineHeight());
    const double perLine = static_cast<double>(Font::charactersPerLine(b.width, smallest));
    const double lines = std::floor(b.height / lh) + 2;
    // Example: height 60 and line height 20 give lines = 3 + 2 = 5. With numberOfLines_ 2 the
    // budget is perLine * 3; with 0 it is perLine * 5. Either way it is capped at
    // Font::maxTextLength.
    const double budget = std::min<double>(Font::maxTextLength, perLine * (numberOfLines_ > 0 ? std::min<double>(numberOfLines_, lines) + 1 : lines));
    const QString text = Font::leading(text_, static_cast<qsizetype>(budget));
    for (auto& f : formats) {
        // Runs are clipped to the shortened text; a run starting past its end becomes an empty
        // range there.
        f.start = std::min<int>(f.start, static_cast<int>(text.size()));
        f.length = std::max(0, std::min<int>(f.length, static_cast<int>(text.size()) - f.start));
    }
    auto layout = std::make_shared<QTextLayout>(text, font_.qfont(), Font::metricsDevice());
    QTextOption option;
    option.setWrapMode(numberOfLines_ == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(formats);
    layout->beginLayout();
    double height = 0;
    int count = 0;
    for (;;) {
        if (numberOfLines_ > 0 && count >= numberOfLines_) break;
        QTextLine line = layout->createLine();
        if (!line.isValid()) break;
        // One line gets a near-unbounded width so it never wraps; draw clips it to the bounds.
        line.setLineWidth(numberOfLines_ == 1 ? 1e6 : b.width);
        // The first line is kept even when taller than the bounds; later ones stop once they would
        // overflow the height.
        if (count > 0 && height + line.height() > b.height + 0.01) break;
        line.setPosition(QPointF(0, height));
        height += line.height();
        ++count;
    }
    layout->endLayout();
    out.runs = std::move(layout);
    out.runLines = count;
    // Unlike the plain layout, a layout taller than the bounds starts at their top.
    out.origin = {bounds().x, bounds().y + std::max(0.0, (b.height - height) / 2)};
}

void Label::draw(QPainter& painter, const Rect&) const {
    if (text_.isEmpty()) return;
    const Shown& s = shown();
    const Rect b = bounds();
    if (s.runs) {
        painter.save();
        // The clip is why drawingBounds adds nothing for attributed text.
        painter.setClipRect(QRectF(b.x, b.y, b.width, b.height), Qt::IntersectClip);
        // The pen colours runs without their own foreground.
        painter.setPen(currentTextColor().toQColor());
        for (int i = 0; i < s.runLines; ++i) {
            QTextLine line = s.runs->lineAt(i);
            double x = b.x;
            const double width = line.naturalTextWidth();
            // Each line is aligned from its own natural width, as all lines sit at x 0 in the
            // layout.
            if (alignment_ == TextAlignment::Center) x = b.x + (b.width - width) / 2;
            if (alignment_ == TextAlignment::Right) x = b.x + b.width - width;
            line.draw(&painter, QPointF(x, s.origin.y()));
        }
        painter.restore();
        return;
    }
    if (!shadowColor_.isClear()) {
        // The shadow goes first so the text covers it.
        s.layout.draw(painter, s.origin + QPointF(shadowOffset_.width, shadowOffset_.height), shadowColor_);
    }
    s.layout.draw(painter, s.origin, currentTextColor());
}

Rect Label::drawingBounds() const {
    Rect r = View::drawingBounds();
    if (text_.isEmpty()) return r;
    const Shown& s = shown();
    if (s.runs) return r;  // clipped to the bounds
    QRectF lines = s.layout.extent().translated(s.origin);
    if (!shadowColor_.isClear()) lines |= lines.translated(shadowOffset_.width, shadowOffset_.height);
    lines.adjust(-2, -2, 2, 2);
    // United with the view's own drawing bounds, so the result never shrinks them.
    const QRectF all = lines | QRectF(r.x, r.y, r.width, r.height);
    return {all.x(), all.y(), all.width(), all.height()};
}

}  // namespace pf
