#pragma once
// How the values that tests compare read in a failure message: texts in quotes as UTF-8, the
// platform's dynamic values as JSON-like text that keeps nothing apart from the null object, index
// paths as (section, row), coordinates in degrees. Every test program includes this header before
// each of its files (tests/CMakeLists.txt), so one type prints one way everywhere.
// Header-only: the types printed here need no library beyond platform_foundation.

#include "platform/foundation/FilesAtRest.h"
#include "platform/foundation/Value.h"
#include "platform/location/Location.h"
#include "platform/ui/lists/IndexPath.h"

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pf {

inline void PrintTo(const Value& v, std::ostream* os) {
    switch (v.kind()) {
    case Value::Kind::Nothing: *os << "nothing"; break;
    case Value::Kind::Null: *os << "null"; break;
    case Value::Kind::Bool: *os << (v.toBool() ? "true" : "false"); break;
    case Value::Kind::Int:
    case Value::Kind::Double: *os << v.description().toStdString(); break;
    case Value::Kind::String: ::PrintTo(v.toString(), os); break;
    case Value::Kind::Bytes: *os << "bytes(" << v.toBytes().size() << ")"; break;
    case Value::Kind::Date: *os << "date(" << v.toDate().toString(Qt::ISODateWithMs).toStdString() << ")"; break;
    case Value::Kind::Array: {
        *os << '[';
        const char* separator = "";
        for (const Value& element : v.toArray()) {
            *os << separator;
            PrintTo(element, os);
            separator = ", ";
        }
        *os << ']';
        break;
    }
    case Value::Kind::Dictionary: {
        *os << '{';
        const char* separator = "";
        for (const auto& [key, element] : v.toDictionary()) {
            *os << separator;
            ::PrintTo(key, os);
            *os << ": ";
            PrintTo(element, os);
            separator = ", ";
        }
        *os << '}';
        break;
    }
    case Value::Kind::Object: *os << "object"; break;
    }
}

inline void PrintTo(const Dictionary& d, std::ostream* os) { PrintTo(Value(d), os); }

inline void PrintTo(const IndexPath& ip, std::ostream* os) { *os << '(' << ip.section << ", " << ip.row << ')'; }

inline void PrintTo(const LocationCoordinate2D& c, std::ostream* os) {
    *os << '(' << QString::number(c.latitude, 'g', 12).toStdString() << ", "
        << QString::number(c.longitude, 'g', 12).toStdString() << ')';
}

namespace files {
inline void PrintTo(WholeFile::Outcome o, std::ostream* os) {
    switch (o) {
    case WholeFile::Outcome::Read: *os << "Read"; break;
    case WholeFile::Outcome::Missing: *os << "Missing"; break;
    case WholeFile::Outcome::Unusable: *os << "Unusable"; break;
    }
}
}  // namespace files

}  // namespace pf
