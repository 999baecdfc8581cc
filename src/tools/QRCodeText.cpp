/*
 * Works out what a scanned code's text says for the scan screen. fromDecoded undoes a UTF-8 text
 * that was read as Latin-1, and webAddress picks out http and https addresses. Both functions are
 * free of state.
 */
#include "src/tools/QRCodeText.h"

#include <QStringDecoder>

namespace qrcodetext {

QString fromDecoded(const QString& decoded) {
    for (QChar c : decoded) {
        if (c.unicode() > 0xFF) return decoded;
    }
    // Latin-1 turns each character back into its own byte. For example "Ã©" (U+00C3 U+00A9) gives
    // the bytes C3 A9, which decode as UTF-8 to "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString reread = utf8.decode(decoded.toLatin1());
    return utf8.hasError() ? decoded : reread;
}

std::optional<QUrl> webAddress(const QString& text) {
    QString address = text.trimmed();
    if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) address.prepend(QStringLiteral("http://"));
    // StrictMode makes a badly formed address invalid instead of being silently corrected, so it
    // is rejected on the next line.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return std::nullopt;
    return url;
}

}  // namespace qrcodetext
