#pragma once
// JSON decoding into Value, as the platform's decoder does it: a bare value (number, text,
// true/false, null) is accepted at the top level; JSON null becomes the null object; numbers
// keep their precision (integers stay integers). Text nested deeper than `maxNestingDepth` is
// not JSON. Safe on any thread.

#include "platform/foundation/Value.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pf::json {

// The decoded value, or no value with a reason in `error` when the text is not JSON.
[[nodiscard]] std::optional<Value> decode(const QByteArray& utf8, QString* error = nullptr);

// Encodes a value as JSON text (pretty when asked). Dates become ISO text, bytes UTF-8 text.
QByteArray encode(const Value& value, bool pretty = false);

}  // namespace pf::json
