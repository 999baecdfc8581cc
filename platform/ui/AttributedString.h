#pragma once
// AttributedString: a text with runs of attributes (text colour, font, letter spacing) over
// ranges of its characters, as labels draw it. A run added later wins where runs overlap;
// characters without a run take the label's own font and colour.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Font.h"

#include <QString>

#include <optional>
#include <vector>

namespace pf {

class AttributedString {
public:
    struct Attributes {
        std::optional<Color> foregroundColor;
        std::optional<Font> font;
        std::optional<double> kernPoints;  // extra space after each character
        bool operator==(const Attributes&) const = default;
    };
    struct Run {
        int location = 0;
        int length = 0;
        Attributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    // The text with the attributes over all of it (none when they are empty).
    explicit AttributedString(QString text, const Attributes& attributes = {});

    const QString& string() const { return text_; }
    int length() const { return static_cast<int>(text_.size()); }
    const std::vector<Run>& runs() const { return runs_; }

    // Adds the attributes over the range (clipped to the text; an empty range adds nothing).
    void addAttributes(const Attributes& attributes, int location, int length);
    // The attributes in force at a character, each taken from the last run that sets it there.
    Attributes attributesAt(int index) const;

    bool operator==(const AttributedString&) const = default;

private:
    QString text_;
    std::vector<Run> runs_;
};

}  // namespace pf
