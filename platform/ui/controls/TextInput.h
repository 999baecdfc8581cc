#pragma once
// What the keyboard talks to: the text field or text view that is the first responder. It keeps a
// selection in its text, a caret when the selection is empty. Typing replaces the selection (at a
// caret it inserts) and leaves the caret after what was typed; the arrow keys, Home and End move
// the caret (with Shift held they stretch the selection from where it started); Backspace and
// Delete remove the selection, else the character before or after the caret; the edit actions
// (select all, copy, cut, paste) go through the system pasteboard. Every change goes through the
// input's own check (its delegate's) with the range it replaces, and a refused change leaves text
// and selection as they were. Positions count UTF-16 units, as the text's length does; the caret
// never stops inside what shows as one character (a surrogate pair, a letter with its marks).
// Main thread only.

#include <QString>

namespace pf {

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                          EmailAddress, DecimalPad };

// A range of a text: `length` units from `location`.
struct TextRange {
    int location = 0;
    int length = 0;
    int end() const { return location + length; }
    bool operator==(const TextRange&) const = default;
};

// Where the caret goes: a character back or on, a line up or down, the start or the end of its line.
enum class CaretMove { Left, Right, Up, Down, LineStart, LineEnd };

// The edit menu's actions.
enum class EditAction { SelectAll, Copy, Cut, Paste };

class TextInput {
public:
    virtual ~TextInput() = default;

    // Typing: replaces the selection with the text.
    virtual void insertText(const QString& text);
    // Backspace and Delete: the selection, else the character before (after) the caret.
    virtual void deleteBackward();
    void deleteForward();
    // The return key: a field asks its delegate; a text view inserts a line break.
    virtual void returnKeyPressed() = 0;

    void moveCaret(CaretMove move, bool extendSelection);
    // Whether the action does anything now (copy needs a selection and a text that may be copied,
    // paste text on the pasteboard and an input that takes it, ...).
    bool canPerform(EditAction action) const;
    void perform(EditAction action);

    // The selection, within the text as it is now.
    TextRange selectedRange() const;
    void setSelectedRange(TextRange range);

protected:
    virtual QString editedText() const = 0;
    // Whether the keys change the text now (not while an input view stands in for the keyboard,
    // nor when the text is not editable).
    virtual bool acceptsTyping() const { return true; }
    // Whether the text may leave through the pasteboard (a secure field's never does).
    virtual bool allowsCopy() const { return true; }
    // Replaces the range with the text once the owner's check allows it; answers whether it did.
    virtual bool replaceRange(TextRange range, const QString& text) = 0;
    // The caret's place a line up or down (one line: the start or the end of the text) and the
    // line around a place (one line: the whole text).
    virtual int positionAbove(int position) const;
    virtual int positionBelow(int position) const;
    virtual TextRange lineAround(int position) const;
    // The selection moved (to show the caret where it now is).
    virtual void selectionDidChange() {}

    // The selection after the text was set from outside: the caret at its end.
    void caretToEnd();

private:
    void select(int anchor, int caret);
    // Replaces the range and puts the caret after the new text when the change was allowed.
    bool replace(TextRange range, const QString& text);

    int anchor_ = 0;  // where a stretched selection started
    int caret_ = 0;   // its moving end
};

namespace textboundary {
// The place before (after) the character that ends (starts) at `position`.
int previous(const QString& text, int position);
int next(const QString& text, int position);
// The nearest place at or before `position` that no character straddles.
int snap(const QString& text, int position);
}  // namespace textboundary

}  // namespace pf
