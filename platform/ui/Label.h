#pragma once
// Label: read-only text in a font and colour, on one line or several, centred vertically in its
// bounds; or an attributed text whose runs give parts of it their own colour, font and letter
// spacing. It takes no touches unless told to.
//
// The text is laid out once and kept until the text, font, size or line settings change, and
// only as far as it shows (its width on one line, its line count or height on several).

#include "platform/ui/AttributedString.h"
#include "platform/ui/Font.h"
#include "platform/ui/View.h"

#include <memory>

class QTextLayout;

namespace pf {

class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    QString text() const { return text_; }
    // Plain text: any attributed text goes.
    virtual void setText(const QString& text);
    // The text with its runs (the label's text becomes its string). Without runs it is drawn as
    // plain text; with runs it wraps at word boundaries within the width, unaligned runs taking the
    // label's font and colour, and the last line is clipped rather than truncated.
    const AttributedString& attributedText() const { return attributed_; }
    void setAttributedText(const AttributedString& text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    Color highlightedTextColor() const { return highlightedTextColor_; }
    void setHighlightedTextColor(const Color& color);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    int numberOfLines() const { return numberOfLines_; }  // 0: as many as needed
    void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    Color shadowColor() const { return shadowColor_; }
    void setShadowColor(const Color& color);
    Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(Size offset);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width) { preferredMaxLayoutWidth_ = width; }

    // The colour the text shows in now (highlighted, disabled or normal).
    Color currentTextColor() const;
    // Where the text lies within `bounds` with at most `lines` lines (0: no limit).
    Rect textRectForBounds(const Rect& bounds, int lines) const;

    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) const override;
    // The lines may reach past the bounds (a line taller than the label, a text on a label
    // without width).
    Rect drawingBounds() const override;

private:
    // The text as laid out for the current bounds and settings.
    struct Shown {
        Size size;
        uint64_t version = 0;
        TextLayout layout;                     // plain text
        std::shared_ptr<QTextLayout> runs;     // attributed text
        int runLines = 0;
        QPointF origin;                        // the lines' top left in bounds coordinates
    };
    const Shown& shown() const;
    void layOutPlain(Shown& shown) const;
    void layOutAttributed(Shown& shown) const;
    void textChanged();

    QString text_;
    AttributedString attributed_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    Color highlightedTextColor_;
    bool highlighted_ = false;
    bool enabled_ = true;
    TextAlignment alignment_ = TextAlignment::Left;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    Color shadowColor_;
    Size shadowOffset_{0, -1};
    bool adjustsFontSize_ = false;
    double preferredMaxLayoutWidth_ = 0;
    uint64_t version_ = 1;  // changes with everything that the layout reads but the size
    mutable std::unique_ptr<Shown> shown_;
};

}  // namespace pf
