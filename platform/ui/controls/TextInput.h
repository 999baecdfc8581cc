#pragma once
// What the keyboard talks to: the text field or text view that is the first responder.

#include <QString>

namespace pf {

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad,
                          EmailAddress, DecimalPad };

class TextInput {
public:
    virtual ~TextInput() = default;
    virtual void insertText(const QString& text) = 0;
    virtual void deleteBackward() = 0;
    // The return key: a field asks its delegate; a text view inserts a line break.
    virtual void returnKeyPressed() = 0;
};

}  // namespace pf
