#include "platform/ui/PictureDecoder.h"

#include "platform/ui/Screen.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pf {

namespace {

const uchar* bytesOf(const QByteArray& data) { return reinterpret_cast<const uchar*>(data.constData()); }

quint32 bigEndian32(const uchar* p) {
    return (quint32{p[0]} << 24) | (quint32{p[1]} << 16) | (quint32{p[2]} << 8) | quint32{p[3]};
}
quint16 bigEndian16(const uchar* p) { return static_cast<quint16>((p[0] << 8) | p[1]); }

// PNG: the size and interlacing from IHDR; complete when the chunks reach IEND inside the bytes.
void inspectPng(const QByteArray& data, PictureHeader& h) {
    const uchar* p = bytesOf(data);
    const qint64 n = data.size();
    h.format = "png";
    h.complete = false;
    if (n >= 33 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        const quint32 w = bigEndian32(p + 16), ht = bigEndian32(p + 20);
        if (w > 0 && ht > 0 && w <= 0x7fffffff && ht <= 0x7fffffff) h.pixelSize = QSize(int(w), int(ht));
        h.reducible = p[28] == 0;  // no interlacing: rows arrive in order
    }
    qint64 at = 8;
    while (at + 12 <= n) {
        const qint64 length = bigEndian32(p + at);
        const bool end = std::memcmp(p + at + 4, "IEND", 4) == 0;
        at += 12 + length;
        if (at > n) return;
        if (end) {
            h.complete = true;
            return;
        }
    }
}

// JPEG: walks the markers. The size from the frame header; progressive frames are not reducible
// (their decoder keeps every coefficient); complete when the end marker follows the last scan.
void inspectJpeg(const QByteArray& data, PictureHeader& h) {
    const uchar* p = bytesOf(data);
    const qint64 n = data.size();
    h.format = "jpeg";
    h.complete = false;
    h.reducible = true;
    qint64 at = 2;
    while (at + 1 < n) {
        if (p[at] != 0xFF) return;  // not a marker where one belongs: damaged
        const uchar marker = p[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            h.complete = true;
            return;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8) {
            at += 2;
            continue;
        }
        if (at + 4 > n) return;
        const qint64 length = bigEndian16(p + at + 2);
        if (length < 2 || at + 2 + length > n) return;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 7 && !h.pixelSize.isValid()) {
            const int height = bigEndian16(p + at + 5), width = bigEndian16(p + at + 7);
            if (width > 0 && height > 0) h.pixelSize = QSize(width, height);
            // Progressive, lossless and arithmetic-coded frames are read whole.
            if (marker != 0xC0 && marker != 0xC1) h.reducible = false;
        }
        at += 2 + length;
        if (marker != 0xDA) continue;
        // Entropy-coded data: up to the next marker that is neither a stuffed byte nor a restart.
        while (true) {
            const void* found = std::memchr(p + at, 0xFF, static_cast<size_t>(n - at));
            if (!found) return;
            at = static_cast<const uchar*>(found) - p;
            if (at + 1 >= n) return;
            const uchar next = p[at + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
}

// GIF: the logical screen's size; complete when the trailer byte ends it.
void inspectGif(const QByteArray& data, PictureHeader& h) {
    const uchar* p = bytesOf(data);
    h.format = "gif";
    const int w = p[6] | (p[7] << 8), ht = p[8] | (p[9] << 8);
    if (w > 0 && ht > 0) h.pixelSize = QSize(w, ht);
    qint64 end = data.size();
    while (end > 10 && p[end - 1] == 0) --end;  // padding after the trailer
    h.complete = end > 10 && p[end - 1] == 0x3B;
}

QString tooLarge(QSize size) {
    return QStringLiteral("the picture claims %1 × %2 pixels, more than the decoder takes")
        .arg(size.width())
        .arg(size.height());
}

}  // namespace

namespace picture {

PictureHeader inspect(const QByteArray& data) {
    PictureHeader h;
    const uchar* p = bytesOf(data);
    if (data.size() >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
        inspectPng(data, h);
    } else if (data.size() >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        inspectJpeg(data, h);
    } else if (data.size() >= 10 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) {
        inspectGif(data, h);
    } else if (!data.isEmpty()) {
        // Other kinds: what Qt's reader tells from the header; they cannot tell a cut end.
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        if (reader.canRead()) {
            h.format = reader.format();
            h.pixelSize = reader.size();
        }
    }
    return h;
}

QSize sizeFor(QSize source, QSize box, PictureFit fit) {
    if (source.isEmpty() || box.isEmpty()) return source;
    const double rx = double(box.width()) / source.width(), ry = double(box.height()) / source.height();
    const double k = std::min(1.0, fit == PictureFit::Fill ? std::max(rx, ry) : std::min(rx, ry));
    if (k >= 1.0) return source;
    return {std::max(1, int(std::ceil(source.width() * k - 1e-6))), std::max(1, int(std::ceil(source.height() * k - 1e-6)))};
}

bool isDecodable(const PictureHeader& header, QString* why) {
    const auto refuse = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!header.isPicture()) return refuse(QStringLiteral("not a picture"));
    if (!header.complete) return refuse(QStringLiteral("the picture is cut short"));
    const qint64 pixels = qint64(header.pixelSize.width()) * header.pixelSize.height();
    if (pixels > (header.reducible ? maximumPixels : maximumWholePixels)) return refuse(tooLarge(header.pixelSize));
    return true;
}

namespace {

// Decodes the picture whose header has been read already (once: a JPEG's is found by a scan).
QImage decodeInspected(const QByteArray& data, const PictureHeader& header, QSize box, PictureFit fit, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    if (!isDecodable(header, why)) return {};

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, header.format);
    const QSize target = sizeFor(header.pixelSize, box, fit);
    // The reader's own size may differ from the header's (a GIF's first frame): trust the reader.
    const QSize told = reader.size();
    if (told.isValid() && told != header.pixelSize) {
        if (qint64(told.width()) * told.height() > (header.reducible ? maximumPixels : maximumWholePixels)) {
            return fail(tooLarge(told));
        }
    }
    if (target != header.pixelSize) reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) return fail(reader.errorString());
    if (image.size() != target && target != header.pixelSize) {
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

}  // namespace

QImage decode(const QByteArray& data, QSize box, PictureFit fit, QString* why) {
    return decodeInspected(data, inspect(data), box, fit, why);
}

QImage decodeFile(const QString& path, QSize box, PictureFit fit, QString* why, PictureHeader* header) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why) *why = file.errorString();
        return {};
    }
    if (file.size() > maximumFileBytes) {
        if (why) *why = QStringLiteral("the file is too large to decode");
        return {};
    }
    const QByteArray data = file.readAll();
    const PictureHeader read = inspect(data);
    if (header) *header = read;
    return decodeInspected(data, read, box, fit, why);
}

PictureHeader inspectFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maximumFileBytes) return {};
    return inspect(file.readAll());
}

QSize boxForPoints(Size points) {
    if (!(points.width > 0) || !(points.height > 0)) return {};
    const double scale = Screen::main().scale();
    return {static_cast<int>(std::ceil(points.width * scale)), static_cast<int>(std::ceil(points.height * scale))};
}

namespace {

// The image of a decoded bitmap: the whole picture's width in points at `scale`, the bitmap's own
// pixels per point as its scale.
std::shared_ptr<Image> imageOf(QImage bitmap, QSize whole, double scale) {
    if (bitmap.isNull()) return nullptr;
    const double s = scale > 0 ? scale : 1.0;
    if (!whole.isValid() || whole.width() <= 0 || bitmap.width() == whole.width()) {
        return std::make_shared<Image>(std::move(bitmap), s);
    }
    const double own = bitmap.width() * s / whole.width();
    return std::make_shared<Image>(std::move(bitmap), own);
}

}  // namespace

std::shared_ptr<Image> image(const QByteArray& data, QSize box, PictureFit fit, double scale) {
    if (data.isEmpty()) return nullptr;
    const PictureHeader header = inspect(data);
    QImage bitmap = decodeInspected(data, header, box.isEmpty() ? defaultBox() : box, fit, nullptr);
    if (bitmap.isNull()) return nullptr;
    return imageOf(std::move(bitmap), header.pixelSize, scale);
}

std::shared_ptr<Image> imageOfFile(const QString& path, QSize box, PictureFit fit) {
    if (path.isEmpty()) return nullptr;
    PictureHeader header;
    QImage bitmap = decodeFile(path, box.isEmpty() ? defaultBox() : box, fit, nullptr, &header);
    const double scale = QFileInfo(path).completeBaseName().endsWith(QStringLiteral("@2x")) ? 2.0 : 1.0;
    return imageOf(std::move(bitmap), header.pixelSize, scale);
}

bool covers(const Image& image, QSize box, PictureFit fit, double scale) {
    const QSize bitmap = image.bitmap().size();
    const Size points = image.size();
    const QSize whole(static_cast<int>(std::lround(points.width * scale)), static_cast<int>(std::lround(points.height * scale)));
    if (bitmap.width() + 1 >= whole.width() && bitmap.height() + 1 >= whole.height()) return true;
    const QSize needed = sizeFor(whole, box.isEmpty() ? defaultBox() : box, fit);
    return bitmap.width() + 1 >= needed.width() && bitmap.height() + 1 >= needed.height();
}

}  // namespace picture

}  // namespace pf
