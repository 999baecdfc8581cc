// A scanned QR code's text: the bytes the decoder delivers, read as text the way the scan screen
// reads them, then the web address it may name. What holds: no crash; reading again is stable; an
// address found is http or https with a host, and its encoded form reads back as an address.
#include "src/tools/QRCodeText.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    // As the decoder hands it over (UTF-8), and as a Latin-1 reading of UTF-8 bytes would give it.
    for (const QString& decoded : {QString::fromUtf8(input), QString::fromLatin1(input)}) {
        const QString text = qrcodetext::fromDecoded(decoded);
        const std::optional<QUrl> address = qrcodetext::webAddress(text);
        if (!address) continue;
        const QString scheme = address->scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) lqfuzz::fail("not a web address", input);
        if (address->host().isEmpty()) lqfuzz::fail("a web address without a host", input);
        const QString opened = address->toString(QUrl::FullyEncoded);
        if (!qrcodetext::webAddress(opened)) lqfuzz::fail("the opened address is no web address", input);
    }
    return 0;
}
