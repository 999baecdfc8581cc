#pragma once
// What a scanned QR code's text means to the scan screen.

#include <QString>
#include <QUrl>

#include <optional>

namespace qrcodetext {

// The text the code holds, from the decoder's reading of it: a text with a character above U+00FF
// is kept as read; a text of Latin-1 characters whose bytes form valid UTF-8 is read again as
// UTF-8 (the decoder took UTF-8 bytes for Latin-1); any other text is kept.
QString fromDecoded(const QString& decoded);

// The web address the text names, or nothing: only http and https addresses with a host, in any
// letter case; a text starting with "www." is taken as an http address.
std::optional<QUrl> webAddress(const QString& text);

}  // namespace qrcodetext
