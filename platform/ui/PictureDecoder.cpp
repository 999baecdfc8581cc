#include "platform/ui/PictureDecoder.h"

#include "platform/ui/Screen.h"

#include "platform/foundation/RunLoop.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QImageReader>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <list>
#include <mutex>
#include <vector>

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

// The bytes of a picture, read where they are asked for: in memory, or from a file a window at a
// time, so that a file is walked without being read into memory whole.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : data_(&data), size_(data.size()) {}
    explicit Bytes(QFile& file) : file_(&file), size_(file.size()) {}
    qint64 size() const { return size_; }
    // `n` bytes (or more) from `offset`, valid until the next call; null when they run past the end.
    const uchar* at(qint64 offset, qint64 n) {
        if (offset < 0 || n < 0 || offset > size_ - n) return nullptr;
        if (data_) return bytesOf(*data_) + offset;
        if (windowAt_ < 0 || offset < windowAt_ || offset + n > windowAt_ + window_.size()) {
            const qint64 length = std::min(std::max(n, kWindowBytes), size_ - offset);
            windowAt_ = -1;
            if (!file_->seek(offset)) return nullptr;
            window_ = file_->read(length);
            if (window_.size() < n) return nullptr;
            windowAt_ = offset;
        }
        return bytesOf(window_) + (offset - windowAt_);
    }
    // Up to `most` bytes from `offset` (at least one), with their count; null at the end.
    const uchar* upTo(qint64 offset, qint64 most, qint64* n) {
        *n = std::min(most, size_ - offset);
        return *n > 0 ? at(offset, *n) : nullptr;
    }

private:
    static constexpr qint64 kWindowBytes = 64 * 1024;
    const QByteArray* data_ = nullptr;
    QFile* file_ = nullptr;
    qint64 size_ = 0;
    QByteArray window_;
    qint64 windowAt_ = -1;
};

// A stretch of the picture's bytes that the decoder is given.
struct Piece {
    qint64 from = 0;
    qint64 length = 0;
};

// A picture's header and the stretches of its bytes that make its pixels, in order.
struct Walk {
    PictureHeader header;
    std::vector<Piece> kept;

    void keep(qint64 from, qint64 length) {
        if (length <= 0) return;
        if (!kept.empty() && kept.back().from + kept.back().length == from) {
            kept.back().length += length;
        } else {
            kept.push_back({from, length});
        }
    }
    void skip(qint64 length) { header.extraBytes += length; }
};

// PNG: size, bit depth and interlacing from IHDR; complete when the chunks reach IEND inside the
// bytes. Rows of 8 bits or fewer arrive in order and are reduced as they come; 16-bit samples and
// interlaced passes are read whole (eight bytes a pixel for 16 bits, four otherwise). The decoder
// gets the chunks that make pixels (header, palette, transparency, data, end, and any other
// critical chunk, which it refuses); text, profiles, palettes suggested and the like are skipped.
void inspectPng(Bytes& bytes, Walk& w) {
    PictureHeader& h = w.header;
    const qint64 n = bytes.size();
    h.format = "png";
    h.complete = false;
    if (const uchar* p = bytes.at(0, 33); p && std::memcmp(p + 12, "IHDR", 4) == 0) {
        const quint32 width = bigEndian32(p + 16), height = bigEndian32(p + 20);
        if (width > 0 && height > 0 && width <= 0x7fffffff && height <= 0x7fffffff) {
            h.pixelSize = QSize(int(width), int(height));
        }
        const int depth = p[24];
        const bool interlaced = p[28] != 0;
        h.reducible = depth <= 8 && !interlaced;
        const qint64 pixels = qint64(width) * height;
        h.readerBytes = h.reducible ? qint64(width) * kRowBytes : pixels * (depth > 8 ? 8 : 4);
    }
    w.keep(0, 8);
    qint64 at = 8;
    while (at + 12 <= n) {
        const uchar* c = bytes.at(at, 8);
        if (!c) return;
        const qint64 length = bigEndian32(c);
        char type[4];
        std::memcpy(type, c + 4, 4);
        const qint64 whole = 12 + length;
        if (at + whole > n) return;
        if (++h.segments > picture::maximumSegments) return;  // refused: the rest is not walked
        const bool critical = (type[0] & 0x20) == 0;
        if (critical || std::memcmp(type, "tRNS", 4) == 0) {
            w.keep(at, whole);
        } else {
            w.skip(whole);
        }
        at += whole;
        if (std::memcmp(type, "IEND", 4) == 0) {
            h.complete = true;
            return;
        }
    }
}

// The bytes a JPEG reader holds for a frame header (at `frame`, its length `length`): a baseline
// frame a band of rows; any other (progressive, arithmetic, lossless, or of several scans) every
// coefficient of every component, two bytes each, at each component's sampling.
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

// The end of a JPEG scan's entropy-coded data from `at`: the next marker that is neither a stuffed
// byte nor a restart (-1 when the bytes end first).
qint64 endOfScan(Bytes& bytes, qint64 at) {
    constexpr qint64 kPiece = 64 * 1024;
    while (true) {
        qint64 n = 0;
        const uchar* p = bytes.upTo(at, kPiece, &n);
        if (!p) return -1;
        const void* found = std::memchr(p, 0xFF, static_cast<size_t>(n));
        if (!found) {
            at += n;
            continue;
        }
        at += static_cast<const uchar*>(found) - p;
        const uchar* pair = bytes.at(at, 2);
        if (!pair) return -1;
        const uchar next = pair[1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7) || next == 0xFF) {
            at += next == 0xFF ? 1 : 2;
            continue;
        }
        return at;
    }
}

// JPEG: walks the markers. The size from the frame header; progressive frames, and sequential ones
// of more than one scan, are not reducible (their decoder keeps every coefficient); complete when
// the end marker follows the last scan. Scans and segments are counted. The decoder gets every
// segment but comments and application segments (EXIF, colour profiles, thumbnails), save the
// first small JFIF and Adobe segments, which tell how the colours are coded.
void inspectJpeg(Bytes& bytes, Walk& w) {
    PictureHeader& h = w.header;
    const qint64 n = bytes.size();
    h.format = "jpeg";
    h.complete = false;
    h.reducible = true;
    qint64 coefficientBytes = 0;
    bool sequential = false, keptJfif = false, keptAdobe = false;
    w.keep(0, 2);
    qint64 at = 2;
    while (at + 1 < n) {
        const uchar* m = bytes.at(at, 2);
        if (!m || m[0] != 0xFF) return;  // not a marker where one belongs: damaged
        const uchar marker = m[1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            w.keep(at, 2);
            h.complete = true;
            if (sequential && h.scans > 1 && h.reducible) {
                h.reducible = false;
                h.readerBytes = coefficientBytes;
            }
            return;
        }
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xD8) {
            w.keep(at, 2);
            at += 2;
            continue;
        }
        const uchar* lengthBytes = bytes.at(at + 2, 2);
        if (!lengthBytes) return;
        const qint64 length = bigEndian16(lengthBytes);
        if (length < 2 || at + 2 + length > n) return;
        if (++h.segments > picture::maximumSegments) return;  // refused: the rest is not walked
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && length >= 7 && !h.pixelSize.isValid()) {
            const uchar* f = bytes.at(at, 2 + length);
            if (!f) return;
            const int height = bigEndian16(f + 5), width = bigEndian16(f + 7);
            if (width > 0 && height > 0) h.pixelSize = QSize(width, height);
            // Progressive, lossless and arithmetic-coded frames are read whole.
            sequential = marker == 0xC0 || marker == 0xC1;
            if (!sequential) h.reducible = false;
            h.readerBytes = jpegReaderBytes(f, length, h.reducible, h.pixelSize);
            coefficientBytes = jpegReaderBytes(f, length, false, h.pixelSize);
        }
        bool keep = true;
        if (marker == 0xFE || (marker >= 0xE0 && marker <= 0xEF)) {
            constexpr qint64 kSmall = 64;
            bool& first = marker == 0xE0 ? keptJfif : keptAdobe;
            keep = (marker == 0xE0 || marker == 0xEE) && !first && length <= kSmall;
            if (keep) first = true;
        }
        if (keep) {
            w.keep(at, 2 + length);
        } else {
            w.skip(2 + length);
        }
        at += 2 + length;
        if (marker != 0xDA) continue;
        if (++h.scans > picture::work::scanLimit()) return;  // refused: the rest is not walked
        const qint64 end = endOfScan(bytes, at);
        if (end < 0) return;
        w.keep(at, end - at);
        at = end;
    }
}

// GIF: the logical screen's size; complete when the trailer byte ends it. The reader paints its
// frames on a canvas of the whole screen and keeps a second one to put back what a frame covered.
// The decoder gets the whole file.
void inspectGif(Bytes& bytes, Walk& w) {
    PictureHeader& h = w.header;
    h.format = "gif";
    const uchar* p = bytes.at(0, 10);
    if (!p) return;
    const int width = p[6] | (p[7] << 8), height = p[8] | (p[9] << 8);
    if (width > 0 && height > 0) h.pixelSize = QSize(width, height);
    h.readerBytes = qint64(width) * height * 8;
    // Padding after the trailer is skipped, from the end backwards.
    qint64 end = bytes.size();
    constexpr qint64 kPiece = 64 * 1024;
    uchar last = 0;
    while (end > 10) {
        const qint64 from = std::max<qint64>(10, end - kPiece);
        const uchar* piece = bytes.at(from, end - from);
        if (!piece) return;
        qint64 i = end - from;
        while (i > 0 && piece[i - 1] == 0) --i;
        end = from + i;
        if (i > 0) {
            last = piece[i - 1];
            break;
        }
    }
    h.complete = end > 10 && last == 0x3B;
    w.keep(0, bytes.size());
}

QByteArray otherKind(Bytes& bytes) {
    qint64 n = 0;
    const uchar* p = bytes.upTo(0, 256, &n);
    if (!p) return {};
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') return "bmp";
    if (n >= 2 && p[0] == 0x1F && p[1] == 0x8B) return "svgz";
    if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WEBP", 4) == 0) return "webp";
    const QByteArray start = QByteArray(reinterpret_cast<const char*>(p), int(n)).trimmed();
    if (start.startsWith("<?xml") || start.startsWith("<svg") || start.startsWith("<!")) return "svg";
    return {};
}

// Walks the picture's structure (see the walkers above).
Walk walk(Bytes& bytes) {
    Walk w;
    qint64 n = 0;
    const uchar* p = bytes.upTo(0, 10, &n);
    if (p && n >= 8 && std::memcmp(p, "\x89PNG\r\n\x1a\n", 8) == 0) {
        inspectPng(bytes, w);
    } else if (p && n >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF) {
        inspectJpeg(bytes, w);
    } else if (p && n >= 10 && (std::memcmp(p, "GIF87a", 6) == 0 || std::memcmp(p, "GIF89a", 6) == 0)) {
        inspectGif(bytes, w);
    } else {
        // Other kinds are named from their first bytes only, so that a refusal can say what came;
        // nothing of them is parsed (an SVGZ's document can inflate to gigabytes).
        w.header.format = otherKind(bytes);
    }
    return w;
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
    Bytes bytes(data);
    return walk(bytes).header;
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
    // (The walk of a picture stops at the first scan or segment over the limit.)
    if (header.scans > work::scanLimit()) {
        return refuse(QStringLiteral("the picture has more scans than the decoder takes (%1)").arg(work::scanLimit()));
    }
    if (header.segments > maximumSegments) {
        return refuse(QStringLiteral("the picture has more segments than the decoder takes (%1)").arg(maximumSegments));
    }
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
// `generation` counts the abandonments; a decode that began in an earlier one stops.
struct Budget {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 limit = decodeBudgetBytes;
    qint64 inUse = 0;
    qint64 peak = 0;
    quint64 nextTicket = 0;
    std::list<quint64> waiting;
    std::atomic<quint64> generation{0};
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

int waiting() {
    Budget& b = state();
    std::lock_guard lock(b.mutex);
    return int(b.waiting.size());
}

}  // namespace budget

namespace work {

namespace {

std::atomic<int> g_scanLimit{maximumScans};

// Every drain of the run loop (the application's exit, the end of a test) stops the decodes in flight.
[[maybe_unused]] const bool g_abandonedAtDrain = [] {
    runloop::addDrainHook(abandonAll);
    return true;
}();

}  // namespace

int scanLimit() { return g_scanLimit.load(); }

void setScanLimit(int scans) { g_scanLimit = scans > 0 ? scans : maximumScans; }

double secondsFor(QSize pixels) {
    const double megapixels = double(std::max(0, pixels.width())) * std::max(0, pixels.height()) / 1e6;
    return 0.5 + 0.25 * megapixels;
}

void abandonAll() {
    budget::Budget& b = budget::state();
    std::lock_guard lock(b.mutex);
    ++b.generation;
    b.changed.notify_all();
}

}  // namespace work

namespace {

quint64 currentGeneration() { return budget::state().generation.load(); }

// Bytes of the budget held by one decode, given back when it ends.
class Reservation {
public:
    // Waits its turn and until the bytes are free; holds nothing when they exceed the whole budget
    // or the decode is abandoned meanwhile.
    Reservation(qint64 bytes, quint64 generation) {
        budget::Budget& b = budget::state();
        std::unique_lock lock(b.mutex);
        const quint64 ticket = b.nextTicket++;
        b.waiting.push_back(ticket);
        b.changed.wait(lock, [&] {
            return b.generation != generation ||
                   (b.waiting.front() == ticket && (b.inUse + bytes <= b.limit || bytes > b.limit));
        });
        b.waiting.remove(ticket);
        if (b.generation == generation && bytes <= b.limit) {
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

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Whether a decode goes on: not once it is abandoned, nor once the decoding thread has spent more
// processor time on it than its budget. Checked at each of the decoder's reads.
class WorkGuard {
public:
    explicit WorkGuard(quint64 generation) : generation_(generation) {}
    // From now on the decode may take `seconds` of this thread's processor time.
    void startClock(double seconds) {
        limit_ = seconds;
        start_ = threadSeconds();
        timed_ = true;
    }
    // Whether the decode must stop; once it must, it always must.
    bool stops() {
        if (!reason_.isEmpty()) return true;
        if (currentGeneration() != generation_) {
            reason_ = QStringLiteral("the decode was abandoned");
        } else if (timed_ && threadSeconds() - start_ > limit_) {
            reason_ = QStringLiteral("decoding the picture takes more work than the decoder may do");
        }
        return !reason_.isEmpty();
    }
    const QString& reason() const { return reason_; }
    quint64 generation() const { return generation_; }

private:
    quint64 generation_;
    double limit_ = 0;
    double start_ = 0;
    bool timed_ = false;
    QString reason_;
};

// What the decoder reads: the kept pieces of the picture, one after another, from memory or from
// the file, a read at a time; a read once the guard stops the decode fails.
class PictureStream final : public QIODevice {
public:
    PictureStream(const QByteArray* data, QFile* file, const std::vector<Piece>& pieces, WorkGuard& guard)
        : data_(data), file_(file), guard_(guard) {
        qint64 logical = 0;
        for (const Piece& piece : pieces) {
            starts_.push_back(logical);
            logical += piece.length;
        }
        pieces_ = pieces;
        size_ = logical;
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    bool seek(qint64 pos) override {
        if (!QIODevice::seek(pos)) return false;
        at_ = pos;
        return true;
    }

protected:
    qint64 readData(char* out, qint64 most) override {
        if (guard_.stops()) {
            setErrorString(guard_.reason());
            return -1;
        }
        qint64 done = 0;
        while (done < most && at_ < size_) {
            // The piece that holds `at_`.
            const size_t i = size_t(std::upper_bound(starts_.begin(), starts_.end(), at_) - starts_.begin()) - 1;
            const qint64 inPiece = at_ - starts_[i];
            const qint64 n = std::min(most - done, pieces_[i].length - inPiece);
            const qint64 from = pieces_[i].from + inPiece;
            if (data_) {
                std::memcpy(out + done, data_->constData() + from, size_t(n));
            } else if (!file_->seek(from) || file_->read(out + done, n) != n) {
                return done > 0 ? done : -1;
            }
            done += n;
            at_ += n;
        }
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray* data_;
    QFile* file_;
    WorkGuard& guard_;
    std::vector<Piece> pieces_;
    std::vector<qint64> starts_;
    qint64 size_ = 0;
    qint64 at_ = 0;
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

// Decodes the walked picture (once: a JPEG's header is found by a scan) from memory or a file.
QImage decodeWalked(const QByteArray* data, QFile* file, const Walk& walked, QSize box, PictureFit fit, QString* why) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return QImage();
    };
    if (!isDecodable(walked.header, why)) return {};

    WorkGuard guard(currentGeneration());
    PictureStream stream(data, file, walked.kept, guard);
    stream.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&stream, walked.header.format);
    // The reader's own size may differ from the header's (a GIF's first frame): trust the reader,
    // and count what it holds for the larger of the two.
    PictureHeader header = walked.header;
    const QSize told = reader.size();
    if (guard.stops()) return fail(guard.reason());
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
    const Reservation reservation(decodeBytes(header, target), guard.generation());
    if (guard.stops()) return fail(guard.reason());
    if (!reservation.held()) {
        return fail(QStringLiteral("decoding the picture takes more than the decoder may hold"));
    }
    // A second fence: Qt's reader refuses to allocate more than the budget itself.
    reader.setAllocationLimit(int(std::min<qint64>(budget::limit() >> 20, 1 << 20)) + 1);
    // Kinds read whole are scaled here, after an in-place conversion, rather than by the reader
    // (which would convert a copy of the whole picture first).
    if (target != header.pixelSize && header.reducible) reader.setScaledSize(target);
    guard.startClock(work::secondsFor(header.pixelSize));
    QImage image = reader.read();
    // A decode stopped part of the way may still have given a bitmap: it is refused all the same.
    if (guard.stops()) return fail(guard.reason());
    if (image.isNull()) return fail(reader.errorString());
    if (image.size() != target && target != header.pixelSize) {
        toPremultiplied(image);
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    to32Bits(image);
    // Only pixels are kept (the decoder was given nothing else; a reader may still name a colour space).
    if (image.colorSpace().isValid()) image.setColorSpace(QColorSpace());
    return image;
}

// Opens a picture file for decoding; null (with the reason) for one that cannot be read or is over
// `maximumFileBytes`.
bool openPicture(QFile& file, QString* why) {
    if (!file.open(QIODevice::ReadOnly)) {
        if (why) *why = file.errorString();
        return false;
    }
    if (file.size() > maximumFileBytes) {
        if (why) *why = QStringLiteral("the file is too large to decode");
        return false;
    }
    return true;
}

}  // namespace

QImage decode(const QByteArray& data, QSize box, PictureFit fit, QString* why) {
    Bytes bytes(data);
    return decodeWalked(&data, nullptr, walk(bytes), box, fit, why);
}

QImage decodeFile(const QString& path, QSize box, PictureFit fit, QString* why, PictureHeader* header) {
    QFile file(path);
    if (!openPicture(file, why)) return {};
    Bytes bytes(file);
    const Walk walked = walk(bytes);
    if (header) *header = walked.header;
    return decodeWalked(nullptr, &file, walked, box, fit, why);
}

PictureHeader inspectFile(const QString& path) {
    QFile file(path);
    if (!openPicture(file, nullptr)) return {};
    Bytes bytes(file);
    return walk(bytes).header;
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
    Bytes bytes(data);
    const Walk walked = walk(bytes);
    const PictureHeader& header = walked.header;
    QImage bitmap = decodeWalked(&data, nullptr, walked, box.isEmpty() ? defaultBox() : box, fit, nullptr);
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
