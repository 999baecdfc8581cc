/*
 * Keeps attribute runs as a plain list in the order they were added and works out a character's
 * attributes by scanning every run, so each attribute is overridden separately by later runs
 * rather than whole runs replacing each other.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>

namespace pf {

AttributedString::AttributedString(QString text, const Attributes& attributes) : text_(std::move(text)) {
    if (attributes != Attributes{}) addAttributes(attributes, 0, length());
}

void AttributedString::addAttributes(const Attributes& attributes, int location, int length) {
    const int start = std::clamp(location, 0, this->length());
    // End is clamped no lower than start, so a negative length or a range past the text gives an
    // empty range; location -3 with length 5 on ten characters clamps to 0..2.
    const int end = std::clamp(location + std::max(length, 0), start, this->length());
    if (end <= start) return;
    runs_.push_back({start, end - start, attributes});
}

AttributedString::Attributes AttributedString::attributesAt(int index) const {
    Attributes out;
    for (const Run& run : runs_) {
        if (index < run.location || index >= run.location + run.length) continue;
        if (run.attributes.foregroundColor) out.foregroundColor = run.attributes.foregroundColor;
        if (run.attributes.font) out.font = run.attributes.font;
        if (run.attributes.kernPoints) out.kernPoints = run.attributes.kernPoints;
    }
    return out;
}

}  // namespace pf
