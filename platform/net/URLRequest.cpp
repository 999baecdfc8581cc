/*
 * Headers are kept as an ordered list matched by name in any case: setting a present name replaces
 * its value in place and keeps the stored spelling, otherwise it appends, and a lookup of an
 * absent name answers empty.
 */
#include "platform/net/URLRequest.h"

namespace pf {

void URLRequest::setValue(const QByteArray& value, const QByteArray& field) {
    for (auto& header : headers) {
        if (header.first.compare(field, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({field, value});
}

QByteArray URLRequest::value(const QByteArray& field) const {
    for (const auto& header : headers) {
        if (header.first.compare(field, Qt::CaseInsensitive) == 0) return header.second;
    }
    return {};
}

}  // namespace pf
