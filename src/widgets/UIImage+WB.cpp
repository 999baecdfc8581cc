/*
 * Looks up bundle images, preferring an "_os7" variant on system 7.0 or later, and derives
 * stretchable, refitted or rescaled images from them. resizeWithNamed and resizedImage both go
 * through imageWithNamed, so they pick up the variant too; imageWithName and scaleToSize never do.
 */
#include "src/widgets/UIImage+WB.h"

#include "platform/render/Renderer.h"
#include "src/widgets/SystemVersion.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

std::shared_ptr<pf::Image> imageWithNamed(const QString& name) {
    if (systemVersionNumber() >= 7.0) {
        if (auto os7 = pf::Image::named(name + QStringLiteral("_os7"))) return os7;
    }
    return pf::Image::named(name);
}

std::shared_ptr<pf::Image> scaleToSize(const pf::Image& image, pf::Size size) {
    QImage canvas = pf::Renderer::makeCanvas(size, 1.0);
    const double w = image.bitmap().width(), h = image.bitmap().height();
    // An empty bitmap leaves the canvas blank and transparent instead of dividing by a zero width
    // or height.
    if (w > 0 && h > 0) {
        // The smaller ratio keeps the aspect: a 200 × 100 image fitted to 100 × 100 gives s = 0.5,
        // drawn 100 × 50 at x 0, y 25.
        const double s = std::min(size.width / w, size.height / h);
        const double x = std::trunc((size.width - w * s) / 2), y = std::trunc((size.height - h * s) / 2);
        QPainter painter(&canvas);
        pf::Image(image.bitmap(), 1.0).draw(painter, {x, y, w * s, h * s});
    }
    return pf::Image::fromQImage(canvas, 1.0);
}

std::shared_ptr<pf::Image> resizeWithNamed(const QString& name) { return resizedImage(name, 0.5, 0.5); }

std::shared_ptr<pf::Image> resizedImage(const QString& name, double leftScale, double topScale) {
    auto image = imageWithNamed(name);
    if (!image) return nullptr;
    const pf::Size s = image->size();
    // The caps are truncated to whole points: a 25 × 15 image at 0.5 and 0.5 gets caps of 12 and
    // 7.
    return image->stretchableImage(static_cast<int>(s.width * leftScale), static_cast<int>(s.height * topScale));
}

std::shared_ptr<pf::Image> imageWithName(const QString& name, double scale) {
    auto image = pf::Image::named(name);
    return image ? pf::Image::withData(image->pngData(), scale) : nullptr;
}
