#pragma once
// TextView: several lines of (editable) text in a scroll view, with a delegate that may refuse
// changes; the return key inserts a line break (through the same check). A tap on an editable view
// makes it the first responder and puts the caret where it landed; typing, deleting and pasting
// edit at the caret or the selection (TextInput.h), Up and Down move a line, Home and End to the
// ends of the line shown. While editing, the caret is drawn where it is and the selection behind
// the text.

#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controls/TextInput.h"

#include <vector>

namespace pf {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& view) { return true; }
    virtual void textViewDidBeginEditing(TextView& view) {}
    virtual bool textViewShouldEndEditing(TextView& view) { return true; }
    virtual void textViewDidEndEditing(TextView& view) {}
    virtual bool textViewShouldChangeTextInRange(TextView& view, int location, int length, const QString& text) {
        return true;
    }
    virtual void textViewDidChange(TextView& view) {}
};

class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(const Rect& frame);

    QString text() const { return text_; }
    void setText(const QString& text);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    bool isEditable() const { return editable_; }
    void setEditable(bool on) { editable_ = on; }
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& insets);
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    TextViewDelegate* delegate() const { return textDelegate_.get(); }
    void setDelegate(TextViewDelegate* delegate);
    bool isEditing() const { return editing_; }

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void returnKeyPressed() override { insertText(QStringLiteral("\n")); }
    // The place in the text nearest a point of the view's bounds (its content).
    int positionAtPoint(Point point) const;

    void touchesEnded(const Touch& touch) override;
    void didMoveToWindow() override;
    void layoutSubviews() override;
    void draw(QPainter& painter, const Rect& rect) const override;

protected:
    QString editedText() const override { return text_; }
    bool acceptsTyping() const override { return editable_; }
    bool replaceRange(TextRange range, const QString& text) override;
    int positionAbove(int position) const override;
    int positionBelow(int position) const override;
    TextRange lineAround(int position) const override;
    void selectionDidChange() override { setNeedsDisplay(); }

private:
    // A line as drawn: the text it shows, its top (content coordinates) and its left end.
    struct ShownLine {
        int start = 0, length = 0;
        double top = 0, left = 0;
    };
    std::vector<ShownLine> shownLines() const;
    // How far from its left end a place of the line lies; the place of a line nearest an offset.
    double offsetInLine(const ShownLine& line, int position) const;
    int positionInLine(const ShownLine& line, double x) const;
    int lineIndexOf(const std::vector<ShownLine>& lines, int position) const;
    void updateContentSize();

    QString text_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool selectable_ = true;
    EdgeInsets inset_{8, 5, 8, 5};
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool editing_ = false;
    Weak<TextViewDelegate> textDelegate_;
};

}  // namespace pf
