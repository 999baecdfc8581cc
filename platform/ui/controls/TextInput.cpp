/*
 * Grapheme-boundary helpers built on QTextBoundaryFinder, and the editing logic that text fields
 * and text views share. TextInput keeps `anchor_` and `caret_`, which can fall outside the text
 * after it changes from outside, so every reader clamps them to the current length. Typing,
 * deleting and cutting build a range and go through `replace`, which calls the owner's
 * `replaceRange` and moves the caret after the new text only when the change was allowed. Caret
 * moves compute a target and snap it to a boundary. Edit actions run only when `canPerform` allows
 * them.
 */
#include "platform/ui/controls/TextInput.h"

#include "platform/ui/Pasteboard.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace pf {

namespace textboundary {

int previous(const QString& text, int position) {
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    if (position == 0) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    const qsizetype at = finder.toPreviousBoundary();
    // `toPreviousBoundary` answers −1 when there is none; that is taken as the start.
    return at < 0 ? 0 : static_cast<int>(at);
}

int next(const QString& text, int position) {
    const int size = static_cast<int>(text.size());
    position = std::clamp(position, 0, size);
    if (position == size) return size;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    const qsizetype at = finder.toNextBoundary();
    // −1, meaning no boundary further on, is taken as the end.
    return at < 0 ? size : static_cast<int>(at);
}

int snap(const QString& text, int position) {
    position = std::clamp(position, 0, static_cast<int>(text.size()));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(position);
    // A place inside a character moves back to its start: in "e" followed by U+0301 and "x",
    // position 1 lies between the letter and its mark and snaps to 0.
    if (finder.isAtBoundary()) return position;
    const qsizetype at = finder.toPreviousBoundary();
    return at < 0 ? 0 : static_cast<int>(at);
}

}  // namespace textboundary

TextRange TextInput::selectedRange() const {
    const int size = static_cast<int>(editedText().size());
    // The text may have shrunk since the selection was set: anchor 2 and caret 5 in a text 4 long
    // give {2, 2}.
    const int a = std::clamp(anchor_, 0, size), c = std::clamp(caret_, 0, size);
    return {std::min(a, c), std::abs(a - c)};
}

void TextInput::setSelectedRange(TextRange range) {
    const QString text = editedText();
    const int start = textboundary::snap(text, range.location);
    // The end is never before the start, so a range with a negative length collapses to a caret.
    const int end = textboundary::snap(text, std::max(start, range.end()));
    select(start, end);
}

void TextInput::caretToEnd() {
    const int size = static_cast<int>(editedText().size());
    select(size, size);
}

void TextInput::select(int anchor, int caret) {
    // An unchanged selection does not call `selectionDidChange`.
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor;
    caret_ = caret;
    selectionDidChange();
}

bool TextInput::replace(TextRange range, const QString& text) {
    if (!replaceRange(range, text)) return false;
    // The caret goes after the inserted text, capped at the text's length: replacing {2, 3} with
    // "ab" puts it at 4.
    const int at = std::min(range.location + static_cast<int>(text.size()), static_cast<int>(editedText().size()));
    // Both are set to −1 first, so `select` always sees a change and calls `selectionDidChange`,
    // even when the caret's position is the same as before.
    anchor_ = caret_ = -1;  // always told: the text under the caret changed
    select(at, at);
    return true;
}

void TextInput::insertText(const QString& text) {
    if (!acceptsTyping()) return;
    replace(selectedRange(), text);
}

void TextInput::deleteBackward() {
    if (!acceptsTyping()) return;
    TextRange range = selectedRange();
    if (range.length == 0) {
        const int from = textboundary::previous(editedText(), range.location);
        // At the start of the text Backspace does nothing, and the owner is not asked.
        if (from == range.location) return;
        range = {from, range.location - from};
    }
    replace(range, QString());
}

void TextInput::deleteForward() {
    if (!acceptsTyping()) return;
    TextRange range = selectedRange();
    if (range.length == 0) {
        const int to = textboundary::next(editedText(), range.location);
        if (to == range.location) return;
        range.length = to - range.location;
    }
    replace(range, QString());
}

// The one-line defaults: up goes to the start, down to the end, and the line is the whole text.
int TextInput::positionAbove(int) const { return 0; }

int TextInput::positionBelow(int) const { return static_cast<int>(editedText().size()); }

TextRange TextInput::lineAround(int) const { return {0, static_cast<int>(editedText().size())}; }

void TextInput::moveCaret(CaretMove move, bool extendSelection) {
    const QString text = editedText();
    const TextRange now = selectedRange();
    // Clamped separately, because `selectedRange` loses which end moves.
    const int caret = std::clamp(caret_, 0, static_cast<int>(text.size()));
    const int anchor = std::clamp(anchor_, 0, static_cast<int>(text.size()));
    // Without Shift a selection collapses: Left and Right to its start and end.
    if (!extendSelection && now.length > 0 && (move == CaretMove::Left || move == CaretMove::Right)) {
        const int to = move == CaretMove::Left ? now.location : now.end();
        select(to, to);
        return;
    }
    int to = caret;
    switch (move) {
        case CaretMove::Left: to = textboundary::previous(text, caret); break;
        case CaretMove::Right: to = textboundary::next(text, caret); break;
        case CaretMove::Up: to = positionAbove(caret); break;
        case CaretMove::Down: to = positionBelow(caret); break;
        case CaretMove::LineStart: to = lineAround(caret).location; break;
        case CaretMove::LineEnd: to = lineAround(caret).end(); break;
    }
    to = textboundary::snap(text, to);
    // With Shift the anchor stays and the caret moves: anchor 2 and caret 5 moved Left give caret
    // 4 and selection {2, 2}.
    select(extendSelection ? anchor : to, to);
}

bool TextInput::canPerform(EditAction action) const {
    const TextRange range = selectedRange();
    switch (action) {
        // Select All is offered only when something is left unselected.
        case EditAction::SelectAll: return !editedText().isEmpty() && range.length < editedText().size();
        case EditAction::Copy: return range.length > 0 && allowsCopy();
        // Cut needs both copying and typing to be allowed, since it copies and then deletes.
        case EditAction::Cut: return range.length > 0 && allowsCopy() && acceptsTyping();
        case EditAction::Paste: return acceptsTyping() && Pasteboard::hasString();
    }
    return false;
}

void TextInput::perform(EditAction action) {
    if (!canPerform(action)) return;
    const TextRange range = selectedRange();
    switch (action) {
        case EditAction::SelectAll: select(0, static_cast<int>(editedText().size())); break;
        case EditAction::Copy: Pasteboard::setString(editedText().mid(range.location, range.length)); break;
        case EditAction::Cut: {
            const QString cut = editedText().mid(range.location, range.length);
            // The pasteboard is filled only when the deletion was allowed, so a refused cut copies
            // nothing.
            if (replace(range, QString())) Pasteboard::setString(cut);
            break;
        }
        // Pasting goes through `insertText`, so the owner's check sees the pasted text as the
        // replacement for the selection.
        case EditAction::Paste: insertText(Pasteboard::string()); break;
    }
}

}  // namespace pf
