/*
 * Finds response headers by field name, ignoring case, and decodes the body as strict UTF-8 text.
 */
#include "platform/net/HttpResponse.h"

#include <QStringDecoder>

namespace pf {

QByteArray HttpResponse::header(const QByteArray& field) const {
    for (const auto& h : headers) {
        // With duplicate fields, the first one's value is returned.
        if (h.first.compare(field, Qt::CaseInsensitive) == 0) return h.second;
    }
    return {};
}

std::optional<QString> HttpResponse::bodyText() const {
    if (body.isEmpty()) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    // Any invalid sequence rejects the whole body.
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace pf
