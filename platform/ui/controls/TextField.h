#pragma once
// TextField: one line of editable text with a placeholder, a border style, left and right views
// and a delegate. A tap makes it the first responder (it then has the keyboard, and its input and
// accessory views show in the window's KeyboardArea) and puts the caret where it landed in the
// text; typing, deleting and pasting edit at the caret or the selection (TextInput.h) through the
// delegate's change check with the range they replace (no key changes anything while an input
// view stands in for the keyboard); a secure field shows dots and never lets its text be copied
// or cut. The return key asks `textFieldShouldReturn`. While editing, the caret is drawn where it
// is and the selection behind the text; a text longer than the field moves so that the caret
// shows. Leaving the window ends editing.

#include "platform/ui/controls/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/controls/TextInput.h"

#include <memory>

namespace pf {

class TextField;

class TextFieldDelegate : public virtual Trackable {
public:
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    // The text in [location, location + length) is to become `replacement`.
    virtual bool textFieldShouldChangeCharactersInRange(TextField& field, int location, int length,
                                                        const QString& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) { return true; }
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(const Rect& frame);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString placeholder() const { return placeholder_; }
    void setPlaceholder(const QString& placeholder);
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    std::shared_ptr<Image> background() const { return background_; }
    void setBackground(std::shared_ptr<Image> image);
    std::shared_ptr<View> leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode) { clearButtonMode_ = mode; }
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on);
    // Shown in place of the keyboard, and above it, while editing (in the window's KeyboardArea).
    // A field with an input view takes no typed text and no return key.
    std::shared_ptr<View> inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view);
    std::shared_ptr<View> inputAccessoryView() const { return accessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view);
    TextFieldDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = Weak<TextFieldDelegate>(delegate); }
    bool isEditing() const { return editing_; }

    // Clears the text the way the clear button does (asking the delegate).
    void clear();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void returnKeyPressed() override;
    // The place in the text nearest a point of the field's bounds.
    int positionAtPoint(Point point) const;

    void endTracking(const Touch& touch) override;
    void didMoveToWindow() override;
    Rect textRectForBounds(const Rect& bounds) const;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void draw(QPainter& painter, const Rect& rect) const override;

protected:
    QString editedText() const override { return text_; }
    bool acceptsTyping() const override { return !inputView_; }
    bool allowsCopy() const override { return !secure_; }
    bool replaceRange(TextRange range, const QString& text) override;
    void selectionDidChange() override { setNeedsDisplay(); }

private:
    bool shows(TextFieldViewMode mode) const;
    QString shownText() const;
    // How far from the text's start a place in the shown text lies.
    double offsetOf(const QString& shown, int position) const;
    // Where the shown text of that width starts in the text rectangle `r` (while editing, a text
    // longer than the field moves left as far as the caret needs to show at its right end).
    double textOrigin(const Rect& r, const QString& shown, double width) const;

    QString text_;
    QString placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::shared_ptr<Image> background_;
    std::shared_ptr<View> leftView_, rightView_, inputView_, accessoryView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool secure_ = false;
    bool editing_ = false;
    Weak<TextFieldDelegate> delegate_;
};

}  // namespace pf
