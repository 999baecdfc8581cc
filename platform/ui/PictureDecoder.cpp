#include "platform/ui/PictureDecoder.h"

#include "platform/ui/Screen.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace pf {

namespace {

// What a reader that reduces while it reads holds for each pixel of a row (a band of rows, its
// sums and its own row of output).
constexpr qint64 kRowBytes = 64;

const uchar* bytesOf(const QByteArray& data) { return reinterpret_cast<const uchar*>(data.constData()); }

quint32 bigEndian32(const uchar* p) {
    return (quint32{p[0]} << 24) | (quint32{p[1]} << 16) | (quint32{p[2]} << 8) | quint32{p[3]};
}
quint16 bigEndian16(const uchar* p) { return static_cast<quint16>((p[0] << 8) | p[1]); }

// PNG: size, bit depth and interlacing from IHDR; complete when the chunks reach IEND inside the
// bytes. Rows of 8 bits or fewer arrive in order and are reduced as they come; 16-bit samples and
// interlaced passes are read whole (eight bytes a pixel for 16 bits, four otherwise).
void inspectPng(const QByteArray& data, PictureHeader& h) {
    const uchar* p = bytesOf(data);
    const qint64 n = data.size();
    h.format = "png";
    h.complete = false;
    if (n >= 33 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        const quint32 w = bigEndian32(p + 16), ht = bigEndian32(p + 20);
        if (w > 0 && ht > 0 && w <= 0x7fffffff && ht <= 0x7fffffff) h.pixelSize = QSize(int(w), int(ht));
        const int depth = p[24];
        const bool interlaced = p[28] != 0;
        h.reducible = depth <= 8 && !interlaced;
        const qint64 pixels = qint64(w) * ht;
        h.readerBytes = h.reducible ? qint64(w) * kRowBytes : pixels * (depth > 8 ? 8 : 4);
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

// The bytes a JPEG reader holds for a frame header (at `frame`, its length `length`): a baseline
// frame a band of rows; any other (progressive, arithmetic, lossless) every coefficient of every
// component, two bytes each, at each component's sampling.
qint64 jpegReaderBytes(const uchar* frame, qint64 length, bool baseline, QSize size) {
    if (baseline) return qint64(size.width()) * kRowBytes;
    const int components = length >= 8 ? frame[9] : 0;
    if (components <= 0 || length < 8 + 3 * components) return qint64(size.width()) * size.height() * 8;
    int hMax = 1, vMax = 1;
    for (int i = 0; i < components; ++i) {
        hMax = std::max(hMax, frame[11 + 3 * i] >> 4);
        vMax = std::max(vMax, frame[11 + 3 * i] & 15);
    }
    // Whole blocks of whole units (a unit is hMax × vMax blocks of eight pixels).
    const qint64 unitsWide = (size.width() + 8 * hMax - 1) / (8 * hMax);
    const qint64 unitsHigh = (size.height() + 8 * vMax - 1) / (8 * vMax);
    qint64 bytes = 0;
    for (int i = 0; i < components; ++i) {
        const int hs = std::max(1, frame[11 + 3 * i] >> 4), vs = std::max(1, frame[11 + 3 * i] & 15);
        bytes += unitsWide * hs * unitsHigh * vs * 64 * 2;
    }
    return bytes;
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
            h.readerBytes = jpegReaderBytes(p + at, length, h.reducible, h.pixelSize);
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

// GIF: the logical screen's size; complete when the trailer byte ends it. The reader paints its
// frames on a canvas of the whole screen and keeps a second one to put back what a frame covered.
void inspectGif(const QByteArray& data, PictureHeader& h) {
    const uchar* p = bytesOf(data);
    h.format = "gif";
    const int w = p[6] | (p[7] << 8), ht = p[8] | (p[9] << 8);
    if (w > 0 && ht > 0) h.pixelSize = QSize(w, ht);
    h.readerBytes = qint64(w) * ht * 8;
    qint64 end = data.size();
    while (end > 10 && p[end - 1] == 0) --end;  // padding after the trailer
    h.complete = end > 10 && p[end - 1] == 0x3B;
}

QByteArray otherKind(const QByteArray& data) {
    const uchar* p = bytesOf(data);
    if (data.size() >= 2 && p[0] == 'B' && p[1] == 'M') return "bmp";
    if (data.size() >= 2 && p[0] == 0x1F && p[1] == 0x8B) return "svgz";
    if (data.size() >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WEBP", 4) == 0) return "webp";
    const QByteArray start = data.left(256).trimmed();
    if (start.startsWith("<?xml") || start.startsWith("<svg") || start.startsWith("<!")) return "svg";
    return {};
}

bool isShownKind(const QByteArray& format) { return format == "png" || format == "jpeg" || format == "gif"; }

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
    } else {
        // Other kinds are named from their first bytes only, so that a refusal can say what came;
        // nothing of them is parsed (an SVGZ's document can inflate to gigabytes).
        h.format = otherKind(data);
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
    if (!header.format.isEmpty() && !isShownKind(header.format)) {
        return refuse(QStringLiteral("a %1 picture, a kind the app does not show").arg(QString::fromLatin1(header.format)));
    }
    if (!header.isPicture()) return refuse(QStringLiteral("not a picture"));
    if (!header.complete) return refuse(QStringLiteral("the picture is cut short"));
    const qint64 pixels = qint64(header.pixelSize.width()) * header.pixelSize.height();
    if (pixels > maximumPixels) return refuse(tooLarge(header.pixelSize));
    if (decodeBytes(header, QSize(1, 1)) > budget::limit()) {
        return refuse(QStringLiteral("decoding the %1 × %2 picture takes %3 MB, more than the decoder may hold")
                          .arg(header.pixelSize.width())
                          .arg(header.pixelSize.height())
                          .arg((header.readerBytes + (1 << 20) - 1) >> 20));
    }
    return true;
}

qint64 decodeBytes(const PictureHeader& header, QSize target) {
    const QSize whole = header.pixelSize;
    const QSize out = target.isEmpty() ? whole : target;
    const qint64 pixels = qint64(std::max(0, out.width())) * std::max(0, out.height());
    if (out == whole || whole.isEmpty()) return header.readerBytes + pixels * 4;
    if (header.reducible && header.format == "jpeg") {
        // Reduced by eighths while it is read (to the least that still covers the box), then
        // smoothly to the box: both bitmaps are held at once.
        const double f = std::min(double(whole.width()) / out.width(), double(whole.height()) / out.height());
        const int eighths = std::clamp(int(std::ceil(8 / f)), 1, 8);
        const qint64 band = ((qint64(whole.width()) * eighths + 7) / 8) * ((qint64(whole.height()) * eighths + 7) / 8);
        return header.readerBytes + band * 4 + pixels * 4;
    }
    // Rows reduced as they arrive need the bitmap of the box and a conversion of it; a picture read
    // whole is scaled at its own depth (up to 64 bits) and then converted.
    return header.readerBytes + pixels * (header.reducible ? 8 : 12);
}

namespace budget {

namespace {

// Reservations are served in the order they come, so a large one is not starved by small ones.
struct Budget {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 limit = decodeBudgetBytes;
    qint64 inUse = 0;
    qint64 peak = 0;
    quint64 nextTicket = 0;
    quint64 serving = 0;
};

Budget& state() {
    static Budget* b = new Budget;  // never destroyed: workers may still release during exit
    return *b;
}

}  // namespace

qint64 limit() {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    return b.limit;
}

void setLimit(qint64 bytes) {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    b.limit = bytes > 0 ? bytes : decodeBudgetBytes;
    b.changed.notify_all();
}

qint64 inUse() {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    return b.inUse;
}

qint64 peak() {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    return b.peak;
}

void resetPeak() {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    b.peak = b.inUse;
}

}  // namespace budget

namespace {

// Bytes of the budget held by one decode, given back when it ends.
class Reservation {
public:
    // Waits its turn and until the bytes are free; holds nothing when they exceed the whole budget.
    explicit Reservation(qint64 bytes) {
        budget::Budget& b = budget::state();
        std::unique_lock lock(b.mutex);
        const quint64 ticket = b.nextTicket++;
        b.changed.wait(lock, [&] { return b.serving == ticket && (b.inUse + bytes <= b.limit || bytes > b.limit); });
        ++b.serving;
        if (bytes <= b.limit) {
            bytes_ = bytes;
            b.inUse += bytes;
            b.peak = std::max(b.peak, b.inUse);
        }
        b.changed.notify_all();
    }
    ~Reservation() {
        if (bytes_ == 0) return;
        budget::Budget& b = budget::state();
        std::lock_guard lock(b.mutex);
        b.inUse -= bytes_;
        b.changed.notify_all();
    }
    Reservation(const Reservation&) = delete;
    Reservation& operator=(const Reservation&) = delete;
    bool held() const { return bytes_ > 0; }

private:
    qint64 bytes_ = 0;
};

// A bitmap as the app keeps it: 32 bits a pixel, premultiplied where it has alpha. Converted in
// place where the depth stays (no second copy of a picture read whole).
void toPremultiplied(QImage& image) {
    switch (image.format()) {
        case QImage::Format_ARGB32:
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
            break;
        case QImage::Format_RGBA64:
            image.convertTo(QImage::Format_RGBA64_Premultiplied);
            break;
        default:
            break;
    }
}

void to32Bits(QImage& image) {
    if (image.depth() <= 32) return;
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// Decodes the picture whose header has been read already (once: a JPEG's is found by a scan).
QImage decodeInspected(const QByteArray& data, const PictureHeader& inspected, QSize box, PictureFit fit,
                       QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    if (!isDecodable(inspected, why)) return {};

    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, inspected.format);
    // The reader's own size may differ from the header's (a GIF's first frame): trust the reader,
    // and count what it holds for the larger of the two.
    PictureHeader header = inspected;
    const QSize told = reader.size();
    if (told.isValid() && !told.isEmpty() && told != header.pixelSize) {
        const qint64 toldPixels = qint64(told.width()) * told.height();
        const qint64 headerPixels = qint64(header.pixelSize.width()) * header.pixelSize.height();
        if (toldPixels > maximumPixels) return fail(tooLarge(told));
        if (toldPixels > headerPixels && !header.reducible) {
            header.readerBytes = header.readerBytes / headerPixels * toldPixels;
        }
        header.pixelSize = told;
        if (!isDecodable(header, why)) return {};
    }
    const QSize target = sizeFor(header.pixelSize, box, fit);
    const Reservation reservation(decodeBytes(header, target));
    if (!reservation.held()) {
        return fail(QStringLiteral("decoding the picture takes more than the decoder may hold"));
    }
    // A second fence: Qt's reader refuses to allocate more than the budget itself.
    reader.setAllocationLimit(int(std::min<qint64>(budget::limit() >> 20, 1 << 20)) + 1);
    // Kinds read whole are scaled here, after an in-place conversion, rather than by the reader
    // (which would convert a copy of the whole picture first).
    if (target != header.pixelSize && header.reducible) reader.setScaledSize(target);
    QImage image = reader.read();
    if (image.isNull()) return fail(reader.errorString());
    if (image.size() != target && target != header.pixelSize) {
        toPremultiplied(image);
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    to32Bits(image);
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
