#pragma once
// Fonts in points, and the measuring and drawing of text with them. One point is one unit of the
// view geometry; text is measured against a 72-dpi device so that sizes match the painting.
// Named fonts ("HelveticaNeue", "Courier-Bold", "Arial") map onto the installed families, with
// Noto CJK for Chinese text.
//
// Text is shaped only as far as it can show: a line that is cut or elided at a width is measured
// no further than the width, wrapped text no further than its line limit, and any text is read
// for display no further than `maxTextLength` characters (texts from outside may be any length).

#include "platform/foundation/Geometry.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;
class QPaintDevice;

namespace pf {

enum class TextAlignment { Left, Center, Right, Justified, Natural };
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

class Font {
public:
    Font();  // the system font of 17 points

    static Font systemFont(double size);
    static Font boldSystemFont(double size);
    static Font italicSystemFont(double size);
    // A font by its name ("HelveticaNeue-Bold", "Arial", "Courier-Bold"); an empty name is the system font.
    static Font named(const QString& name, double size);
    static double systemFontSize() { return 14; }
    static double labelFontSize() { return 17; }

    QString fontName() const { return name_; }
    QString familyName() const;
    double pointSize() const { return size_; }
    bool isBold() const { return bold_; }
    bool isItalic() const { return italic_; }
    Font withSize(double size) const;

    double lineHeight() const;
    double ascender() const;
    double descender() const;  // negative, as the platform gives it

    // The width and height of the text on one line (line breaks start new lines).
    Size sizeOfText(const QString& text) const;
    // The width of the text's widest line, measured no further than it takes to pass `limit`
    // (a longer line answers some width above the limit).
    double widthUpTo(const QString& text, double limit) const;
    // The size the text needs within `constraint` (width 0 or less: no limit), wrapping by `mode`
    // and stopping after `maxLines` lines (0: no limit).
    Size boundingSize(const QString& text, Size constraint, LineBreakMode mode = LineBreakMode::WordWrap,
                      int maxLines = 0) const;

    // Draws the text into `rect` (top-aligned; the caller centres vertically when it wants to).
    void drawText(QPainter& painter, const QString& text, const Rect& rect, TextAlignment alignment,
                  LineBreakMode mode, int maxLines, const Color& color) const;

    QFont qfont() const;
    // The device that text is measured against (72 dpi: one point is one unit).
    static QPaintDevice* metricsDevice();

    // The most characters of a text that measuring and drawing read.
    static constexpr int maxTextLength = 20000;
    // How many characters a line of `width` points can hold at most at `pointSize` (no glyph of
    // the fonts in use is narrower than a fifth of the size, but marks that take no room).
    static qsizetype charactersPerLine(double width, double pointSize);
    // The first `length` characters, never ending between the two halves of a surrogate pair.
    static QString leading(const QString& text, qsizetype length);
    // Characters handed to text shaping so far in this process (measuring and laying out).
    static uint64_t charactersShaped();

    bool operator==(const Font& other) const {
        return name_ == other.name_ && size_ == other.size_ && bold_ == other.bold_ && italic_ == other.italic_;
    }

private:
    friend class TextLayout;
    struct Line {
        QString text;
        double width = 0;
    };
    std::vector<Line> layoutLines(const QString& text, double width, LineBreakMode mode, int maxLines,
                                  bool* truncated) const;

    QString name_;
    double size_ = 17;
    bool bold_ = false;
    bool italic_ = false;
    bool mono_ = false;
};

// Text laid out once for drawing in a box: the lines that show (wrapped within the width, cut at
// the line limit and the box's height, elided or clipped at the width as the line break mode
// says), each shaped once, so that drawing it again shapes nothing. Lines start at the box's top
// left; a width of 0 or less has no limit, and so has a height of 0 or less.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(const Font& font, const QString& text, Size box, TextAlignment alignment, LineBreakMode mode,
               int maxLines);

    bool isEmpty() const { return lines_.empty(); }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Where the glyphs may reach, from the box's top left (line boxes, clipped at a clipped width).
    QRectF extent() const;
    // Draws the lines with the box's top left at `origin`.
    void draw(QPainter& painter, QPointF origin, const Color& color) const;

private:
    struct Line {
        QList<QGlyphRun> glyphs;  // positioned from the line's top left
        QPointF position;
        double width = 0;
    };
    std::vector<Line> lines_;
    double lineHeight_ = 0;
    double clipWidth_ = -1;  // clipped at this width (clip mode), or not clipped
};

}  // namespace pf
