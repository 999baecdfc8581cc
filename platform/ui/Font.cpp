/*
 * Measures and lays out text with Qt metrics taken on one small image device, so results do not
 * depend on any screen. Text longer than maxTextLength is cut before measuring, and unwrapped
 * lines are measured by doubling from an estimate, so a long line is never shaped whole just to be
 * truncated. layoutLines splits the text into paragraphs and either wraps them with QTextLayout or
 * keeps one measured part per line; TextLayout turns those lines into positioned, elided, shaped
 * glyph runs that draw paints. Every measurement and shaping adds to a counter read through
 * charactersShaped.
 */
#include "platform/ui/Font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

namespace {
// Qt tries these families in order for each character, so characters missing from the first family
// come from the second.
const QStringList& sansFamilies() {
    static const QStringList f{QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")};
    return f;
}
const QStringList& monoFamilies() {
    static const QStringList f{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono CJK SC")};
    return f;
}

// Nothing here resets the counter; callers compare charactersShaped before and after the work they
// want to count.
uint64_t& shapedCount() {
    static uint64_t count = 0;  // main thread only, as all drawing
    return count;
}

// The last `length` characters, never starting between the two halves of a surrogate pair.
QString cutEnd(const QString& text, qsizetype length) {
    if (text.size() <= length) return text;
    qsizetype from = text.size() - length;
    // Skipping a low surrogate keeps the pair whole, so the result may be one unit shorter: five
    // units cut to two, with a low surrogate at index 3, gives one unit.
    if (from < text.size() && text.at(from).isLowSurrogate()) ++from;
    return text.mid(from);
}

double advance(const QFontMetricsF& m, const QString& text) {
    // The counter grows by the text's length in UTF-16 units, whether or not the width is used.
    shapedCount() += static_cast<uint64_t>(text.size());
    return m.horizontalAdvance(text);
}

// The shortest start (`fromEnd`: end) of the line, grown by doubling, that is wider than `width`;
// the whole line when it is not. `*width` becomes the measured width.
QString partWiderThan(const QFontMetricsF& m, const QString& line, double limit, double pointSize, bool fromEnd,
                      double* width) {
    // Starts at charactersPerLine's estimate and doubles: a 100-point limit at 10 points tries 66
    // characters, then 132, 264, until a part is wider than the limit or n reaches the line's
    // length and the whole line is measured.
    for (qsizetype n = Font::charactersPerLine(limit, pointSize);; n *= 2) {
        if (n >= line.size()) {
            *width = advance(m, line);
            return line;
        }
        const QString part = fromEnd ? cutEnd(line, n) : Font::leading(line, n);
        *width = advance(m, part);
        if (*width > limit) return part;
    }
}

}  // namespace

qsizetype Font::charactersPerLine(double width, double pointSize) {
    // The narrowest character is taken as a fifth of the point size, at least 0.5; width 100 at 10
    // points gives ceil(100 / 2) + 16 = 66, and a negative width gives 16.
    const double narrowest = std::max(0.5, pointSize * 0.2);
    return static_cast<qsizetype>(std::ceil(std::max(0.0, width) / narrowest)) + 16;
}

QString Font::leading(const QString& text, qsizetype length) {
    if (text.size() <= length) return text;
    // A cut that would end on a high surrogate drops it as well, so the pair stays whole; a
    // negative length gives an empty string.
    if (length > 0 && text.at(length - 1).isHighSurrogate()) --length;
    return text.left(std::max<qsizetype>(0, length));
}

Font::Font() : name_(QStringLiteral(".SystemFont")) {}

Font Font::systemFont(double size) {
    Font f;
    f.size_ = size;
    return f;
}

Font Font::boldSystemFont(double size) {
    Font f;
    f.name_ = QStringLiteral(".SystemFont-Bold");
    f.size_ = size;
    f.bold_ = true;
    return f;
}

Font Font::italicSystemFont(double size) {
    Font f;
    f.name_ = QStringLiteral(".SystemFont-Italic");
    f.size_ = size;
    f.italic_ = true;
    return f;
}

Font Font::named(const QString& name, double size) {
    // An empty name gives the system font of that size.
    if (name.isEmpty()) return systemFont(size);
    Font f;
    f.name_ = name;
    f.size_ = size;
    // Style comes from case-insensitive substrings of the name: a name containing both "Bold" and
    // "Oblique" is bold and italic, "Heavy" also counts as bold, and "Courier" or "Mono" picks the
    // monospaced families.
    f.bold_ = name.contains(QStringLiteral("Bold"), Qt::CaseInsensitive) ||
              name.contains(QStringLiteral("Heavy"), Qt::CaseInsensitive);
    f.italic_ = name.contains(QStringLiteral("Italic"), Qt::CaseInsensitive) ||
                name.contains(QStringLiteral("Oblique"), Qt::CaseInsensitive);
    f.mono_ = name.contains(QStringLiteral("Courier"), Qt::CaseInsensitive) ||
              name.contains(QStringLiteral("Mono"), Qt::CaseInsensitive);
    return f;
}

QString Font::familyName() const {
    // Names starting with a dot report ".System"; others give the part before the first dash, so
    // "Name-Bold" gives "Name".
    if (name_.startsWith('.')) return QStringLiteral(".System");
    const int dash = name_.indexOf('-');
    return dash < 0 ? name_ : name_.left(dash);
}

Font Font::withSize(double size) const {
    Font f = *this;
    f.size_ = size;
    return f;
}

QPaintDevice* Font::metricsDevice() {
    // Built once on first use and shared by every measurement and layout.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);  // 72 dpi
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return &device;
}

QFont Font::qfont() const {
    QFont f;
    f.setFamilies(mono_ ? monoFamilies() : sansFamilies());
    // A size of zero or below is laid out at 1 point, since Qt point sizes must be positive.
    f.setPointSizeF(size_ > 0 ? size_ : 1);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double Font::lineHeight() const {
    QFontMetricsF m(qfont(), metricsDevice());
    return m.height();
}

double Font::ascender() const { return QFontMetricsF(qfont(), metricsDevice()).ascent(); }

// Negated so the descender comes out below the baseline, as a negative number.
double Font::descender() const { return -QFontMetricsF(qfont(), metricsDevice()).descent(); }

uint64_t Font::charactersShaped() { return shapedCount(); }

Size Font::sizeOfText(const QString& whole) const {
    if (whole.isEmpty()) return {0, 0};
    const QString text = Font::leading(whole, maxTextLength);
    QFontMetricsF m(qfont(), metricsDevice());
    const QStringList lines = text.split('\n');
    double w = 0;
    // The width is the widest line; the height counts every line, so a trailing newline adds one
    // empty line's height.
    for (const QString& l : lines) w = std::max(w, advance(m, l));
    return {w, m.height() * lines.size()};
}

double Font::widthUpTo(const QString& whole, double limit) const {
    if (whole.isEmpty()) return 0;
    const QString text = Font::leading(whole, maxTextLength);
    QFontMetricsF m(qfont(), metricsDevice());
    double widest = 0;
    for (const QString& l : text.split('\n')) {
        double w = 0;
        // Each line is measured only until it passes the limit, so widths are exact up to the
        // limit and past it only show that it was exceeded; later lines are skipped once one is
        // too wide.
        partWiderThan(m, l, limit, size_, false, &w);
        widest = std::max(widest, w);
        if (widest > limit) break;
    }
    return widest;
}

std::vector<Font::Line> Font::layoutLines(const QString& whole, double width, LineBreakMode mode, int maxLines,
                                          bool* truncated) const {
    std::vector<Line> out;
    if (truncated) *truncated = false;
    const QString text = Font::leading(whole, maxTextLength);
    // Starting true when the text was cut lets a maxLines cut report truncation even if every line
    // read fits.
    bool more = text.size() < whole.size();  // text past what is read
    const QFont font = qfont();
    QFontMetricsF m(font, metricsDevice());
    // Several lines wrap at words (or anywhere); truncation applies to the last line only.
    const bool wrap = width > 0 && maxLines != 1;
    // With no width the limit is a huge finite number, so nothing ever wraps on it.
    const double limit = width > 0 ? width : std::numeric_limits<double>::max() / 4;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = text.indexOf('\n', start);
        // A mid length of -1 takes the rest, so the last paragraph runs to the end of the text.
        const QString para = text.mid(start, end < 0 ? -1 : end - start);
        const bool lastParagraph = end < 0;
        if (!wrap) {
            if (width > 0) {
                // Only as much of the line as reaches past the width (from the end that shows).
                // (A little past it: a line within half a point of the width is drawn whole.)
                const double reach = width + 1;
                double w = 0;
                QString shown;
                if (mode == LineBreakMode::TruncatingHead) {
                    shown = partWiderThan(m, para, reach, size_, true, &w);
                } else if (mode == LineBreakMode::TruncatingMiddle) {
                    // For a middle cut the start is measured first; only when it does not cover
                    // the paragraph is the end measured too, and the two are joined only if they
                    // do not overlap, otherwise the whole paragraph is kept.
                    shown = partWiderThan(m, para, reach, size_, false, &w);
                    if (shown.size() < para.size()) {
                        double tail = 0;
                        const QString end = partWiderThan(m, para, reach, size_, true, &tail);
                        if (shown.size() + end.size() < para.size()) {
                            shown += end;
                            w += tail;
                        } else {
                            shown = para;
                        }
                    }
                } else {
                    shown = partWiderThan(m, para, reach, size_, false, &w);
                }
                out.push_back({shown, w});
            } else {
                // With no width the paragraph is one line, measured whole.
                out.push_back({para, advance(m, para)});
            }
        } else {
            // Only as many characters as the lines still to fill can hold.
            const qsizetype left = maxLines > 0 ? maxLines - static_cast<qsizetype>(out.size()) : -1;
            QString part = para;
            if (left > 0) {
                // One line more than is still needed is allowed for: with two lines left at width
                // 100 and 10 points, (2 + 1) * 66 = 198 characters; cutting the last paragraph
                // here marks the text as going on.
                const qsizetype budget = (left + 1) * Font::charactersPerLine(limit, size_);
                if (budget < para.size()) {
                    part = Font::leading(para, budget);
                    if (lastParagraph) more = true;
                }
            }
            shapedCount() += static_cast<uint64_t>(part.size());
            QTextLayout layout(part, font, metricsDevice());
            QTextOption option;
            option.setWrapMode(mode == LineBreakMode::CharWrap ? QTextOption::WrapAnywhere
                                                                : QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            bool any = false;
            for (;;) {
                // Layout stops once there is one line more than maxLines, enough to know text was
                // left over.
                if (left > 0 && static_cast<qsizetype>(out.size()) > maxLines) break;  // one past the limit tells
                QTextLine line = layout.createLine();
                if (!line.isValid()) break;
                line.setLineWidth(limit);
                any = true;
                QString segment = part.mid(line.textStart(), line.textLength());
                while (segment.endsWith(' ')) segment.chop(1);
                out.push_back({segment, std::min(line.naturalTextWidth(), limit)});
            }
            layout.endLayout();
            // An empty paragraph still gives one empty line, so blank lines keep their height.
            if (!any) out.push_back({QString(), 0});
        }
        if (maxLines > 0 && static_cast<int>(out.size()) >= maxLines) {
            // The text counts as truncated when it was cut, when more lines came out than allowed,
            // or when paragraphs remain; the extra lines are then dropped.
            more = more || static_cast<int>(out.size()) > maxLines || !lastParagraph;
            if (more && truncated) *truncated = true;
            out.resize(maxLines);
            break;
        }
        if (lastParagraph) break;
        start = end + 1;
    }
    return out;
}

Size Font::boundingSize(const QString& text, Size constraint, LineBreakMode mode, int maxLines) const {
    if (text.isEmpty()) return {0, 0};
    auto lines = layoutLines(text, constraint.width, mode, maxLines, nullptr);
    double w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    if (constraint.width > 0) w = std::min(w, constraint.width);
    double h = lineHeight() * static_cast<double>(lines.size());
    if (constraint.height > 0 && h > constraint.height) {
        const double lh = lineHeight();
        // Height keeps only whole lines that fit, at least one: a 50-point box with 20-point lines
        // gives 40.
        const double fitting = std::max(1.0, std::floor(constraint.height / lh));
        h = fitting * lh;
    }
    return {w, h};
}

void Font::drawText(QPainter& painter, const QString& text, const Rect& rect, TextAlignment alignment,
                    LineBreakMode mode, int maxLines, const Color& color) const {
    if (text.isEmpty() || color.isClear()) return;
    TextLayout(*this, text, rect.size(), alignment, mode, maxLines).draw(painter, {rect.x, rect.y}, color);
}

// ---- TextLayout -----------------------------------------------------------------------------

TextLayout::TextLayout(const Font& font, const QString& text, Size box, TextAlignment alignment, LineBreakMode mode,
                       int maxLines) {
    if (text.isEmpty()) return;
    const double lh = font.lineHeight();
    lineHeight_ = lh;
    int limit = maxLines;
    if (box.height > 0) {
        // The 0.01 keeps a box exactly three lines tall from flooring to two through rounding;
        // whichever of this count and maxLines is smaller limits the lines.
        const int fitting = std::max(1, static_cast<int>(std::floor(box.height / lh + 0.01)));
        if (limit <= 0 || fitting < limit) limit = fitting;
    }
    bool truncated = false;
    const auto lines = font.layoutLines(text, box.width, mode, limit, &truncated);
    // Unwrapped lines come measured (but for a middle cut, measured in two parts): their width is
    // not measured a second time.
    const bool measured = !(box.width > 0 && limit != 1) && mode != LineBreakMode::TruncatingMiddle;
    const QFont qf = font.qfont();
    QFontMetricsF m(qf, Font::metricsDevice());
    double y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        QString s = lines[i].text;
        double w = measured ? lines[i].width : advance(m, s);
        const bool last = i + 1 == lines.size();
        // A line is shortened when it is more than half a point wider than the box, or when it is
        // the last line and text was left out.
        if (box.width > 0 && (w > box.width + 0.5 || (last && truncated))) {
            Qt::TextElideMode elide = Qt::ElideRight;
            if (mode == LineBreakMode::TruncatingHead) elide = Qt::ElideLeft;
            if (mode == LineBreakMode::TruncatingMiddle) elide = Qt::ElideMiddle;
            if (mode == LineBreakMode::Clip) elide = Qt::ElideNone;
            if (elide != Qt::ElideNone) {
                // A last line that fits but has text after it gets an ellipsis first, so
                // elidedText trims it back to the width with the ellipsis still showing.
                if (last && truncated && w <= box.width) s += QStringLiteral("…");
                shapedCount() += static_cast<uint64_t>(s.size());
                s = m.elidedText(s, elide, box.width);
                w = advance(m, s);
            } else {
                // Clip mode never elides; the recorded width makes extent and draw cut the line at
                // the box edge.
                clipWidth_ = box.width;  // a clipped line stops at the edge
            }
            w = std::min(w, box.width);
        }
        double x = 0;
        if (alignment == TextAlignment::Center) x = (box.width - w) / 2;
        if (alignment == TextAlignment::Right) x = box.width - w;
        Line line;
        line.position = {x, y};
        line.width = w;
        if (!s.isEmpty()) {
            shapedCount() += static_cast<uint64_t>(s.size());
            QTextLayout shaped(s, qf, Font::metricsDevice());
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            shaped.setTextOption(option);
            shaped.beginLayout();
            QTextLine textLine = shaped.createLine();
            shaped.endLayout();
            if (textLine.isValid()) {
                // On the first font's baseline, however tall the fallback fonts of the line are.
                const double shift = m.ascent() - textLine.ascent();
                line.glyphs = shaped.glyphRuns();
                if (shift != 0) {
                    for (QGlyphRun& run : line.glyphs) {
                        QList<QPointF> positions = run.positions();
                        for (QPointF& p : positions) p.ry() += shift;
                        run.setPositions(positions);
                    }
                }
            }
        }
        lines_.push_back(std::move(line));
        // Lines stack at the font's line height whatever their glyphs need.
        y += lh;
    }
}

QRectF TextLayout::extent() const {
    QRectF r;
    // The extent is the union of every line's box, one line height tall with a width of at least
    // zero, then trimmed to the clip width when there is one.
    for (const Line& l : lines_) r |= QRectF(l.position.x(), l.position.y(), std::max(0.0, l.width), lineHeight_);
    if (clipWidth_ >= 0) r &= QRectF(0, r.y(), clipWidth_, r.height());
    return r;
}

void TextLayout::draw(QPainter& painter, QPointF origin, const Color& color) const {
    if (lines_.empty() || color.isClear()) return;
    // The pen is the caller's to set again; only a clip is put back.
    const bool clipped = clipWidth_ >= 0;
    if (clipped) {
        painter.save();
        // The clip reaches one line height above the first line and below the last, so only the
        // right edge cuts glyphs.
        painter.setClipRect(QRectF(origin.x(), origin.y() - lineHeight_, clipWidth_, lineHeight_ * (lines_.size() + 2)),
                            Qt::IntersectClip);
    }
    painter.setPen(color.toQColor());
    for (const Line& l : lines_) {
        // Glyph runs are drawn at the origin plus the line's position; their own positions already
        // carry the baseline shift.
        for (const QGlyphRun& run : l.glyphs) painter.drawGlyphRun(origin + l.position, run);
    }
    if (clipped) painter.restore();
}

}  // namespace pf
