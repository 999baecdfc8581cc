#pragma once
// Property lists (XML or binary, Apple's format) read into and written from Value.

#include "platform/foundation/Value.h"

#include <QString>
#include <optional>

namespace pf::plist {

// The root value of a property-list file or text; no value when it cannot be read.
[[nodiscard]] std::optional<Value> readFile(const QString& path);
[[nodiscard]] std::optional<Value> parse(const QByteArray& data);

// Writes the value as an XML property list, atomically; answers whether it was written.
// Nothing and the null object cannot be written and are skipped inside containers.
[[nodiscard]] bool writeFile(const Value& value, const QString& path);
QByteArray toXml(const Value& value);

}  // namespace pf::plist
