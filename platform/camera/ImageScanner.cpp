/*
 * Reads bar codes from a picture with zbar. `scan` converts the image to 8-bit grey and copies its
 * rows into one tight buffer. It then builds a fresh zbar scanner with every stored setting,
 * narrows zbar's view to the crop rectangle and collects each decoded symbol. `setConfig` only
 * records a setting, which takes effect at the next scan.
 */
#include "platform/camera/ImageScanner.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pf {

// Settings are kept and replayed in call order, so when two calls name the same type and config,
// the later one wins.
void ImageScanner::setConfig(int symbolType, int config, int value) { configs_.emplace_back(symbolType, config, value); }

std::vector<ScannedSymbol> ImageScanner::scan(const QImage& image, const Rect& crop) const {
    std::vector<ScannedSymbol> found;
    if (image.isNull()) return found;
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int width = grey.width();
    const int height = grey.height();
    // zbar reads rows without padding.
    QByteArray pixels(static_cast<qsizetype>(width) * height, Qt::Uninitialized);
    // QImage pads each row to a multiple of four bytes: a grey row 101 pixels wide takes 104
    // bytes, and only 101 of them are copied.
    for (int y = 0; y < height; ++y) {
        std::copy_n(grey.constScanLine(y), width, pixels.data() + static_cast<qsizetype>(y) * width);
    }

    std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
    for (const auto& [type, config, value] : configs_) {
        zbar::zbar_image_scanner_set_config(scanner.get(), static_cast<zbar::zbar_symbol_type_t>(type),
                                            static_cast<zbar::zbar_config_t>(config), value);
    }
    std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> zimage(zbar::zbar_image_create(),
                                                                               zbar::zbar_image_destroy);
    zbar::zbar_image_set_format(zimage.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(zimage.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    // No cleanup handler is given, so the buffer stays owned by `pixels`; being declared before
    // `zimage`, it outlives it.
    zbar::zbar_image_set_data(zimage.get(), pixels.constData(), static_cast<unsigned long>(pixels.size()), nullptr);

    const double left = std::clamp(crop.x, 0.0, 1.0);
    const double top = std::clamp(crop.y, 0.0, 1.0);
    const double right = std::clamp(crop.x + crop.width, 0.0, 1.0);
    const double bottom = std::clamp(crop.y + crop.height, 0.0, 1.0);
    if (right <= left || bottom <= top) return found;
    // Example: 640×480 with crop (0.25, 0.25, 0.5, 0.5) gives x 160, y 120, w 320, h 240; floor
    // and ceil widen a partial pixel to a whole one.
    const auto x = static_cast<unsigned>(std::floor(left * width));
    const auto y = static_cast<unsigned>(std::floor(top * height));
    const auto w = static_cast<unsigned>(std::ceil(right * width)) - x;
    const auto h = static_cast<unsigned>(std::ceil(bottom * height)) - y;
    zbar::zbar_image_set_crop(zimage.get(), x, y, w, h);

    // Both zero symbols and a failed scan (a negative count) give an empty list.
    if (zbar::zbar_scan_image(scanner.get(), zimage.get()) <= 0) return found;
    for (const zbar::zbar_symbol_t* s = zbar::zbar_image_first_symbol(zimage.get()); s; s = zbar::zbar_symbol_next(s)) {
        ScannedSymbol symbol;
        symbol.type = static_cast<int>(zbar::zbar_symbol_get_type(s));
        // The explicit length keeps any zero bytes inside the data.
        symbol.data = QByteArray(zbar::zbar_symbol_get_data(s), static_cast<qsizetype>(zbar::zbar_symbol_get_data_length(s)));
        found.push_back(std::move(symbol));
    }
    return found;
}

}  // namespace pf
