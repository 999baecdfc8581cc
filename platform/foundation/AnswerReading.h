#pragma once
// Reading values that came from outside (a server's answer, a downloaded file): accessors that
// cannot throw, where a value of the wrong kind reads as missing, and the guard that every reader
// of outside data runs in, so that a fault of a reader ends as a failed answer, not as a crash.
//
// Readers decode with pf::json::decode (which refuses text nested beyond its limit) and walk the
// Value with its own look-ups (`v["key"]`, `v.at(i)`, `toArray()`), which answer nothing or an
// empty container for the wrong kind; these add the stricter reads that numbers and names need.

#include "platform/foundation/Log.h"
#include "platform/foundation/Value.h"

#include <QString>

#include <exception>
#include <optional>
#include <typeinfo>
#include <utility>

namespace pf::answer {

// Text from outside (a string of a JSON answer, a name in a downloaded file), decoded from UTF-8
// with every NUL character removed: a NUL would end the text early wherever it is written as a C
// string (property lists, logs), so the store and the files would disagree. Every reader of
// outside text reads it through this, once, where it decodes the answer.
QString outsideText(const char* utf8, qsizetype bytes);

// Text: a string; anything else (a number, null, a boolean, an array, a dictionary, nothing)
// reads as missing: "".
QString text(const Value& v);

// An identifier: a string, or an integer written as its digits (services write ids either way).
QString identifier(const Value& v);

// A finite number: a number (not a boolean), or text that is one; anything else, and infinities
// or "nan" written as text, read as missing.
std::optional<double> number(const Value& v);

// `number`, held to the integers that an int holds (a count, metres, seconds).
std::optional<int> whole(const Value& v);

// Runs `read` (a reader of outside data, which returns a std::optional). Readers are written not
// to throw; should one throw all the same, the exception is logged under `what` and the reader
// answers no value, which its caller reports as a failed answer.
template <class Read>
auto guarded(const char* what, Read&& read) -> decltype(read()) {
    try {
        return std::forward<Read>(read)();
    } catch (const std::exception& e) {
        log(QStringLiteral("%1: unreadable answer (%2: %3)")
                .arg(QString::fromUtf8(what), QString::fromUtf8(typeid(e).name()), QString::fromUtf8(e.what())));
    } catch (...) {
        log(QStringLiteral("%1: unreadable answer (unknown exception)").arg(QString::fromUtf8(what)));
    }
    return {};
}

}  // namespace pf::answer
