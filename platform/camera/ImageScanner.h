#pragma once
// ImageScanner: finds bar codes in a picture with zbar. It holds only its settings (zbar's symbology
// configuration numbers), so a copy can be handed to the background queue: each scan makes its own
// zbar scanner and blocks the calling thread until it is done. Every symbology starts with zbar's
// defaults.

#include "platform/foundation/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <tuple>
#include <vector>

namespace pf {

// One decoded symbol: zbar's symbol type number (64 QR code, 25 interleaved 2 of 5, ...), its data
// as zbar delivers it (UTF-8 bytes of zbar's text reading) and that data as text.
struct ScannedSymbol {
    int type = 0;
    QByteArray data;
    QString text() const { return QString::fromUtf8(data); }
    bool operator==(const ScannedSymbol&) const = default;
};

class ImageScanner {
public:
    // zbar's `zbar_image_scanner_set_config`: a symbol type (0 for all), a config number and a value.
    void setConfig(int symbolType, int config, int value);

    // The symbols found in the part `crop` of the picture (fractions of its width and height,
    // clipped to the picture; the whole picture by default), in zbar's order.
    std::vector<ScannedSymbol> scan(const QImage& image, const Rect& crop = Rect(0, 0, 1, 1)) const;

private:
    std::vector<std::tuple<int, int, int>> configs_;
};

}  // namespace pf
