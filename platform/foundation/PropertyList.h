#pragma once
// Property lists (XML or binary, Apple's format) read into and written from Value.
//
// A file is read only when it is a regular file of at most `maximumFileBytes` (files::readWhole),
// and written whole or not at all (files::writeWhole); a list larger than a file may be is not
// written, since it could not be read back.

#include "platform/foundation/Value.h"

#include <QString>
#include <optional>

namespace pf::plist {

// The most bytes a property-list file may have.
inline constexpr qint64 maximumFileBytes = 4 * 1024 * 1024;

// The root value of a property-list file or text; no value when it cannot be read, with the reason
// in `problem` (left empty for a file that does not exist).
[[nodiscard]] std::optional<Value> readFile(const QString& path, QString* problem = nullptr);
[[nodiscard]] std::optional<Value> parse(const QByteArray& data, QString* problem = nullptr);

// The dictionary of one of the app's own property-list files (user defaults, tag files): nothing
// when the file does not exist; a file that is there but cannot be read as a dictionary (not a
// regular file, too large, damaged, nested too deep, another kind of value) is set aside beside it
// with the reason in the log, and reads as nothing. `what` names the file's kind in the log. Main
// thread only.
[[nodiscard]] std::optional<Dictionary> readOwnDictionary(const QString& path, const QString& what);

// Writes the value as an XML property list, whole or not at all; answers whether it was written
// (a failed write leaves the file that was there as it was).
// Nothing and the null object cannot be written and are skipped inside containers.
[[nodiscard]] bool writeFile(const Value& value, const QString& path);
QByteArray toXml(const Value& value);

}  // namespace pf::plist
