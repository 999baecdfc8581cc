/*
 * Makes images from bundle resources, files, data and colours, encodes them as PNG or JPEG, and
 * draws them, stretching the middle of resizable images between their caps. Sizes are in points:
 * bitmap pixels divided by the image's scale. `named` resolves a name to a bundle file, preferring
 * the `@2x` variant, and caches both hits and misses until `clearCache`. Drawing copies pixels
 * unchanged when the painter maps one image pixel onto one device pixel at a whole position;
 * otherwise it scales smoothly or draws nine patches.
 */
#include "platform/ui/Image.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/PictureDecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace pf {

namespace {
QHash<QString, std::shared_ptr<Image>>& cache() {
    // Made on first use and shared by `named` and `clearCache`; it holds shared pointers, so
    // cached images stay alive until cleared.
    static QHash<QString, std::shared_ptr<Image>> c;
    return c;
}

QString findBundleFile(const QString& name, double* scale) {
    const QString root = bundle::resourcePath();
    // With no bundle or an empty name nothing is found, and the caller caches that miss.
    if (root.isEmpty() || name.isEmpty()) return {};
    QString base = name;
    QStringList exts{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                     QStringLiteral("svg")};
    const QString suffix = QFileInfo(name).suffix().toLower();
    // A name ending in a known extension is searched only with that extension, in its own case:
    // "icon.PNG" gives base "icon" and the extension list {"PNG"}.
    if (exts.contains(suffix)) {
        base = name.left(name.size() - suffix.size() - 1);
        exts = QStringList{QFileInfo(name).suffix()};
    }
    // The bundle root is searched before its "images" folder, each extension in list order and
    // `@2x` before the plain file, and the first existing file wins.
    const QStringList dirs{root, QDir(root).filePath(QStringLiteral("images"))};
    for (const QString& dir : dirs) {
        for (const QString& ext : exts) {
            const QString at2 = QDir(dir).filePath(base + QStringLiteral("@2x.") + ext);
            if (QFileInfo::exists(at2)) {
                *scale = 2.0;
                return at2;
            }
            const QString plain = QDir(dir).filePath(base + '.' + ext);
            if (QFileInfo::exists(plain)) {
                *scale = 1.0;
                return plain;
            }
        }
    }
    return {};
}
}  // namespace

// A scale of zero or less becomes 1, so `size` never divides by zero or goes negative.
Image::Image(QImage bitmap, double scale) : bitmap_(std::move(bitmap)), scale_(scale > 0 ? scale : 1.0) {}

std::shared_ptr<Image> Image::named(const QString& name) {
    // The resource path is part of the key, so a different bundle root is looked up afresh.
    const QString key = bundle::resourcePath() + '|' + name;
    auto it = cache().find(key);
    // Cached misses come back here as null too.
    if (it != cache().end()) return it.value();
    double scale = 1.0;
    const QString path = findBundleFile(name, &scale);
    if (path.isEmpty()) {
        // The bundle does not change: a name it lacks (an "_os7" variant asked for each list row)
        // is not looked for on disk again.
        cache().insert(key, nullptr);
        return nullptr;
    }
    QImage bitmap;
    if (path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        // Drawn images are rasterised at the screen's two pixels per point.
        QImageReader reader(path);
        scale = 2.0;
        // The scale is 2 whatever the file's name says: a 24×24 drawing becomes 48×48 pixels,
        // which is 24×24 points.
        reader.setScaledSize(reader.size() * 2);
        bitmap = reader.read();
    } else {
        bitmap = QImage(path);
    }
    // A file that exists but does not decode is not cached, so it is read again next time.
    if (bitmap.isNull()) return nullptr;
    auto image = std::make_shared<Image>(std::move(bitmap), scale);
    image->name_ = name;
    cache().insert(key, image);
    return image;
}

// Pictures from outside go through the picture decoder: refused when cut short or over its pixel
// cap, and decoded no larger than its default box.
std::shared_ptr<Image> Image::withContentsOfFile(const QString& path) {
    auto image = picture::imageOfFile(path, {}, PictureFit::Fit);
    if (image) image->name_ = path;
    return image;
}

std::shared_ptr<Image> Image::withData(const QByteArray& data, double scale) {
    return picture::image(data, {}, PictureFit::Fit, scale);
}

std::shared_ptr<Image> Image::fromQImage(const QImage& bitmap, double scale) {
    if (bitmap.isNull()) return nullptr;
    return std::make_shared<Image>(bitmap, scale);
}

std::shared_ptr<Image> Image::filled(Size size, const Color& color, double scale) {
    // Pixel sizes are rounded and kept at least 1: 10.3×0 points at scale 2 give a 21×1 bitmap.
    const int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));
    QImage bitmap(w, h, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(color.toQColor());
    return std::make_shared<Image>(std::move(bitmap), scale);
}

void Image::clearCache() { cache().clear(); }

Size Image::size() const {
    if (bitmap_.isNull()) return {0, 0};
    return {bitmap_.width() / scale_, bitmap_.height() / scale_};
}

std::shared_ptr<Image> Image::resizableImage(const EdgeInsets& capInsets) const {
    // Copying the Image copies the QImage, which by Qt's implicit sharing shares its pixels until
    // one side writes to them.
    auto copy = std::make_shared<Image>(*this);
    copy->caps_ = capInsets;
    copy->resizable_ = true;
    return copy;
}

std::shared_ptr<Image> Image::stretchableImage(int leftCapWidth, int topCapHeight) const {
    const Size s = size();
    EdgeInsets caps;
    caps.left = leftCapWidth;
    caps.top = topCapHeight;
    // Stretching keeps a one-point strip after the left cap: a 30-point-wide image with a left cap
    // of 14 gets a right cap of 15, and a zero left cap gives a zero right cap.
    caps.right = leftCapWidth > 0 ? std::max(0.0, s.width - leftCapWidth - 1) : 0;
    caps.bottom = topCapHeight > 0 ? std::max(0.0, s.height - topCapHeight - 1) : 0;
    return resizableImage(caps);
}

QByteArray Image::pngData() const {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // A null bitmap saves nothing, leaving the array empty.
    bitmap_.save(&buffer, "PNG");
    return out;
}

QByteArray Image::jpegData(double quality) const {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // A quality of 0 to 1 becomes 0 to 100, and the conversion to RGB32 drops any alpha.
    bitmap_.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", static_cast<int>(std::lround(quality * 100)));
    return out;
}

void Image::draw(QPainter& painter, const Rect& rect) const {
    if (bitmap_.isNull() || rect.isEmpty()) return;
    // A resizable image whose caps are all zero is drawn whole.
    const bool whole = !resizable_ || (caps_.left == 0 && caps_.right == 0 && caps_.top == 0 && caps_.bottom == 0);
    if (whole) {
        // A pixel of the picture to a device pixel, at a whole pixel: copied as it is.
        const QTransform t = painter.transform();
        // Only transforms without rotation or flipping and with the same positive scale on both
        // axes can map pixels one to one.
        if (t.type() <= QTransform::TxScale && t.m11() > 0 && std::abs(t.m11() - t.m22()) < 1e-9) {
            const QRectF device = t.mapRect(QRectF(rect.x, rect.y, rect.width, rect.height));
            const QPointF at(std::round(device.x()), std::round(device.y()));
            // For example, a 20-point image at scale 2 (40 pixels) drawn by a painter scaling by 2
            // at x 10.5 lands on device x 21 and is copied; at x 10.25 it lands on 20.5 and falls
            // back to smooth scaling.
            if (std::abs(device.width() - bitmap_.width()) < 1e-6 && std::abs(device.height() - bitmap_.height()) < 1e-6 &&
                std::abs(device.x() - at.x()) < 1e-6 && std::abs(device.y() - at.y()) < 1e-6) {
                painter.save();
                // The target rectangle is already in device pixels, so the transform must not
                // apply a second time.
                painter.resetTransform();
                // In pixels, whatever device pixel ratio the bitmap carries.
                painter.drawImage(QRectF(at, QSizeF(bitmap_.width(), bitmap_.height())), bitmap_);
                painter.restore();
                return;
            }
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (whole) {
        painter.drawImage(QRectF(rect.x, rect.y, rect.width, rect.height), bitmap_);
        painter.restore();
        return;
    }
    // Nine patches: source edges in pixels, target edges in points.
    const double s = scale_;
    const double sw = bitmap_.width(), sh = bitmap_.height();
    // Caps are in points; times the scale they give pixel edges, so scale 2, 60 pixels wide and
    // caps of 10 give 0, 20, 40, 60.
    const double sx[4] = {0, caps_.left * s, sw - caps_.right * s, sw};
    const double sy[4] = {0, caps_.top * s, sh - caps_.bottom * s, sh};
    // Caps shrink to half the target so corners never overlap: a 16-point-wide rectangle with
    // 10-point caps gets 8 each and a middle column of zero width.
    const double l = std::min(caps_.left, rect.width / 2), r = std::min(caps_.right, rect.width / 2);
    const double t = std::min(caps_.top, rect.height / 2), b = std::min(caps_.bottom, rect.height / 2);
    const double tx[4] = {rect.x, rect.x + l, rect.maxX() - r, rect.maxX()};
    const double ty[4] = {rect.y, rect.y + t, rect.maxY() - b, rect.maxY()};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF src(sx[i], sy[j], sx[i + 1] - sx[i], sy[j + 1] - sy[j]);
            const QRectF dst(tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]);
            // Patches that are empty in the source or the target are skipped.
            if (src.width() <= 0 || src.height() <= 0 || dst.width() <= 0 || dst.height() <= 0) continue;
            painter.drawImage(dst, bitmap_, src);
        }
    }
    painter.restore();
}

}  // namespace pf
