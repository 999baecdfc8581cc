#include "devserver/HostilePictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <vector>

namespace devserver::hostile {

namespace {

using Json = nlohmann::ordered_json;

// The demo origin: the server puts its own in its place in what its stand-ins answer.
const std::string kOrigin = "http://127.0.0.1:8790";

// Fills with `rgb`, then draws in its inverse a line on every 40th row and one diagonal from the
// top-left corner to the bottom-right. colourAt describes the same pattern for the writers that
// hold no image.
QImage drawing(int width, int height, unsigned rgb) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QPainter p(&image);
    p.setPen(QColor::fromRgb(~rgb & 0xffffff));
    for (int y = 0; y < height; y += 40) p.drawLine(0, y, width - 1, y);
    p.drawLine(0, 0, width - 1, height - 1);
    return image;
}

// Encodes into memory through a QBuffer. `quality` and `progressive` are passed to the writer
// unchanged, and the return value of write goes unchecked.
std::string encode(const QImage& image, const char* format, int quality, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes.toStdString();
}

// The CRC-32 that PNG chunks carry (reflected polynomial, all-ones start and final inversion). The
// table is built once, on the first call.
uint32_t crc32(const unsigned char* data, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Overwrites four bytes in place, so `s` must already hold at + 4 bytes.
void putBigEndian(std::string& s, size_t at, uint32_t v) {
    s[at] = static_cast<char>(v >> 24);
    s[at + 1] = static_cast<char>(v >> 16);
    s[at + 2] = static_cast<char>(v >> 8);
    s[at + 3] = static_cast<char>(v);
}

// Appends the low `bytes` bytes, least significant first. For example, v = 0x1234 with bytes = 2
// appends 0x34, 0x12.
void putLittleEndian(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void appendBigEndian(std::string& s, uint32_t v) {
    s.append(4, '\0');
    putBigEndian(s, s.size() - 4, v);
}

// Compresses what `produce` writes, piece by piece, into a zlib stream (or a gzip one), without
// holding the whole input.
class Deflater {
public:
    // Window bits 15 give a zlib header, and 15 + 16 gives a gzip wrapper. Z_RLE as the strategy
    // suits input made of long runs.
    explicit Deflater(bool gzip, int strategy = Z_DEFAULT_STRATEGY) {
        deflateInit2(&z_, Z_BEST_COMPRESSION, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, strategy);
    }
    ~Deflater() { deflateEnd(&z_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    // With Z_NO_FLUSH, zlib may keep output back, so most of it arrives only in finish().
    void add(const std::string& piece) { run(piece, Z_NO_FLUSH); }
    // Moves the result out, so it is meant to be called once, after the last add().
    std::string finish() {
        run({}, Z_FINISH);
        return std::move(out_);
    }

private:
    // The loop stops only once a call leaves room in the buffer. zlib then has taken in all of
    // `piece`, so the piece need not outlive the call. Under Z_FINISH, the room also means the
    // stream's end has been written.
    void run(const std::string& piece, int flush) {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z_.avail_in = static_cast<uInt>(piece.size());
        unsigned char buffer[65536];
        do {
            z_.next_out = buffer;
            z_.avail_out = sizeof buffer;
            deflate(&z_, flush);
            out_.append(reinterpret_cast<const char*>(buffer), sizeof buffer - z_.avail_out);
        } while (z_.avail_out == 0 || (flush == Z_FINISH && z_.avail_in > 0));
    }
    z_stream z_{};
    std::string out_;
};

// Lays out a PNG chunk as length, type, data and CRC. `at` marks the type, because the CRC covers
// the type and data but not the length.
void appendChunk(std::string& png, const char* type, const std::string& data) {
    appendBigEndian(png, static_cast<uint32_t>(data.size()));
    const size_t at = png.size();
    png.append(type, 4);
    png.append(data);
    appendBigEndian(png, crc32(reinterpret_cast<const unsigned char*>(png.data()) + at, data.size() + 4));
}

// The column of the drawing's diagonal on row `y` (none, -1, in a picture one pixel wide).
int diagonalColumn(int y, int width, int height) {
    // Multiplies before dividing, in 64 bits. For example, width 100 and height 50 at y = 49 give
    // 49 × 99 / 49 = 99, the last column. max(1, …) keeps a picture one row high from dividing by
    // zero.
    return width > 1 ? static_cast<int>(static_cast<long long>(y) * (width - 1) / std::max(1, height - 1)) : -1;
}

// The drawing's colour at a pixel: `rgb`, or its inverse on every 40th row and the diagonal.
unsigned colourAt(int x, int y, int width, int height, unsigned rgb) {
    // For example, with width = height = 100, the pixel (0, 40) is on a line row, (7, 7) is on the
    // diagonal, and (8, 7) keeps `rgb`.
    const bool line = y % 40 == 0 || x == diagonalColumn(y, width, height);
    return line ? (~rgb & 0xffffff) : rgb;
}

// The huge picture, made once for the whole run.
const std::string& hugePicture(const Pages& pages) {
    // The picture is cached under side and kind only, so a Pages that differs in other fields
    // alone gets the earlier bytes. Because the key starts as side 0 and Png, such a Pages at
    // first gets the empty string. The mutex makes concurrent server threads wait while one of
    // them builds the picture.
    static std::mutex mutex;
    static std::string bytes;
    static int madeSide = 0;
    static Kind madeKind = Kind::Png;
    std::lock_guard<std::mutex> lock(mutex);
    if (madeSide != pages.side || madeKind != pages.kind) {
        bytes = picture(pages);
        madeSide = pages.side;
        madeKind = pages.kind;
    }
    return bytes;
}

// A kind's file extension and content type.
struct KindFile {
    const char* extension;
    const char* contentType;
};

// Every kind not named falls to the default, so all the PNG variants share ".png".
KindFile fileOf(Kind kind) {
    switch (kind) {
        case Kind::ProgressiveJpeg:
        case Kind::ScanHeavyJpeg:
        case Kind::JpegComments:
            return {".jpg", "image/jpeg"};
        case Kind::RleBmp:
            return {".bmp", "image/bmp"};
        case Kind::Gif:
            return {".gif", "image/gif"};
        case Kind::Svgz:
            return {".svgz", "image/svg+xml"};
        default:
            return {".png", "image/png"};
    }
}

// Every huge path gets the same bytes whatever its number or extension, typed by the kind. Row
// pictures are always PNG of rowWidth × rowHeight.
std::optional<Answer> pictureAnswer(const Request& r, const Pages& pages) {
    // "/hostile/huge/N.png" or "/hostile/row/N.png"
    const std::string huge = "/hostile/huge/", row = "/hostile/row/";
    if (r.path.rfind(huge, 0) == 0) return Answer::text(hugePicture(pages), fileOf(pages.kind).contentType);
    if (r.path.rfind(row, 0) == 0) {
        // atoi reads the leading digits, so "12.png" gives 12, and a path with no digits gives 0.
        const int n = std::atoi(r.path.c_str() + row.size());
        // A colour of its own for each row, so no two pictures are the same.
        const unsigned rgb = (static_cast<unsigned>(n) * 2654435761u) & 0xffffff;
        return Answer::text(png(pages.rowWidth, pages.rowHeight, rgb), "image/png");
    }
    return std::nullopt;
}

Json pager() { return Json{{"pageNo", 1}, {"totalPage", 1}}; }

}  // namespace

// The writer is asked for quality 0.
std::string png(int width, int height, unsigned rgb) { return encode(drawing(width, height, rgb), "png", 0); }

std::string jpeg(int width, int height, bool progressive, unsigned rgb) {
    return encode(drawing(width, height, rgb), "jpeg", 80, progressive);
}

namespace {

// Reads s[at] and s[at + 1] with no bounds check; the caller keeps `at` in range.
uint16_t bigEndian16(const std::string& s, size_t at) {
    return static_cast<uint16_t>((static_cast<unsigned char>(s[at]) << 8) | static_cast<unsigned char>(s[at + 1]));
}

// Only the low 16 bits of `v` are written.
void appendBigEndian16(std::string& s, size_t v) {
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
    s.push_back(static_cast<char>(v & 0xFF));
}

// Bits written most significant first, with a zero stuffed after every 0xFF byte and the last
// byte padded with ones, as a JPEG's entropy-coded data.
class EntropyBits {
public:
    // Writes most significant bit first. For example, put(5, 4) adds the bits 0101.
    void put(unsigned value, int bits) {
        for (int b = bits - 1; b >= 0; --b) {
            byte_ = (byte_ << 1) | ((value >> b) & 1u);
            if (++count_ == 8) flushByte();
        }
    }
    std::string finish() {
        while (count_ != 0) put(1, 1);
        return std::move(out_);
    }

private:
    // A zero follows every 0xFF data byte, so a decoder does not read it as the start of a marker.
    void flushByte() {
        out_.push_back(static_cast<char>(byte_ & 0xFF));
        if ((byte_ & 0xFF) == 0xFF) out_.push_back('\0');
        byte_ = 0;
        count_ = 0;
    }
    std::string out_;
    unsigned byte_ = 0;
    int count_ = 0;
};

// The PNG with `chunks` (whole chunks, checksums included) put right after its header chunk.
std::string withChunksAfterHeader(const std::string& png, const std::string& chunks) {
    // 8 bytes of signature, then IHDR: 4 of length, 4 of type, 13 of data and 4 of CRC, making 25.
    // This needs IHDR as the first chunk, which PNG requires.
    constexpr size_t kAfterHeader = 8 + 25;  // the signature and the IHDR chunk
    return png.substr(0, kAfterHeader) + chunks + png.substr(kAfterHeader);
}

}  // namespace

// Starts from a progressive JPEG and appends a custom Huffman table, then `emptyScans` copies of
// one scan that covers every block of the first component with end-of-band runs. It puts the end
// marker back last.
std::string scanHeavyJpeg(int width, int height, int emptyScans, unsigned rgb) {
    std::string j = jpeg(width, height, true, rgb);
    // The frame header tells the first component's identifier and how many blocks it has.
    int component = 1;
    long long blocks = 0;
    // Walks the marker segments from just after SOI while each starts with 0xFF, up to the
    // progressive frame header (0xC2). If none is found, `blocks` stays 0 and every scan carries
    // no data bytes.
    for (size_t at = 2; at + 4 <= j.size() && static_cast<unsigned char>(j[at]) == 0xFF;) {
        const unsigned marker = static_cast<unsigned char>(j[at + 1]);
        const size_t length = bigEndian16(j, at + 2);
        if (marker == 0xC2) {
            // The frame header's fields: height at at+5, width at at+7, the component count at
            // at+9, then three bytes per component (identifier, sampling, table).
            const int h = bigEndian16(j, at + 5), w = bigEndian16(j, at + 7), components = static_cast<unsigned char>(j[at + 9]);
            int hMax = 1, vMax = 1;
            for (int i = 0; i < components; ++i) {
                const unsigned sampling = static_cast<unsigned char>(j[at + 11 + 3 * static_cast<size_t>(i)]);
                hMax = std::max(hMax, static_cast<int>(sampling >> 4));
                vMax = std::max(vMax, static_cast<int>(sampling & 15));
            }
            component = static_cast<unsigned char>(j[at + 10]);
            const unsigned sampling = static_cast<unsigned char>(j[at + 11]);
            // Scales the first component's size by its sampling against the largest sampling,
            // rounding up. For example, with width 1024, h = 2 and hMax = 2, cw = 1024, giving 128
            // blocks across.
            const long long cw = (static_cast<long long>(w) * (sampling >> 4) + hMax - 1) / hMax;
            const long long ch = (static_cast<long long>(h) * (sampling & 15) + vMax - 1) / vMax;
            blocks = ((cw + 7) / 8) * ((ch + 7) / 8);
            break;
        }
        at += 2 + length;
    }
    // A JPEG ends with its two-byte EOI marker. It is held back so that the table and scans go in
    // front of it.
    const std::string end = j.substr(j.size() - 2);
    j.resize(j.size() - 2);
    // An AC table (number 3) of the end-of-band runs: the symbols 0x00, 0x10, ... 0xE0, four bits each.
    std::string table = {'\xFF', '\xC4'};
    // 0x13 below is class 1 (AC), table 3. Fifteen codes of length 4 in canonical order get the
    // codes 0000 to 1110 in symbol order, so the symbol r << 4 has code r, and the loop below
    // writes r directly.
    appendBigEndian16(table, 2 + 1 + 16 + 15);
    table.push_back(0x13);
    for (int length = 1; length <= 16; ++length) table.push_back(length == 4 ? 15 : 0);
    for (int r = 0; r < 15; ++r) table.push_back(static_cast<char>(r << 4));
    j += table;
    // One scan's data: runs of up to 32,767 blocks (2^r plus r more bits) until every block is covered.
    EntropyBits bits;
    // An end-of-band run of 2^r plus r extra bits reaches 2^14 + (2^14 − 1) = 32,767 at most,
    // hence the cap. For example, run = 1000 gives r = 9 (512 ≤ 1000 < 1024) and extra bits 488 in
    // 9 bits. A run of 1 gives r = 0 and no extra bits.
    for (long long left = blocks; left > 0;) {
        const long long run = std::min(left, 32767LL);
        int r = 0;
        while ((2LL << r) <= run) ++r;
        bits.put(static_cast<unsigned>(r), 4);
        if (r > 0) bits.put(static_cast<unsigned>(run - (1LL << r)), r);
        left -= run;
    }
    const std::string data = bits.finish();
    // The first component alone, coefficients 1 to 63, no successive approximation.
    std::string scan = {'\xFF', '\xDA', 0, 8, 1, static_cast<char>(component), 0x03, 1, 63, 0};
    scan += data;
    j.reserve(j.size() + scan.size() * static_cast<size_t>(std::max(0, emptyScans)) + 2);
    // Every copy is the same whole scan, so each makes a decoder walk every block again while
    // setting no coefficient.
    for (int i = 0; i < emptyScans; ++i) j += scan;
    return j + end;
}

// A tEXt chunk holds a keyword, a NUL, then the text. A negative `textBytes` gives an empty text.
std::string pngWithText(int width, int height, long long textBytes, unsigned rgb) {
    std::string text("Comment\0", 8);
    text.append(static_cast<size_t>(std::max(0LL, textBytes)), 'a');
    std::string chunk;
    appendChunk(chunk, "tEXt", text);
    return withChunksAfterHeader(png(width, height, rgb), chunk);
}

std::string jpegWithComments(int width, int height, long long commentBytes, unsigned rgb) {
    const std::string j = jpeg(width, height, false, rgb);
    std::string comments;
    // A segment's length field counts its own two bytes and tops out at 65535, so each holds at
    // most 65533 bytes. For example, 100000 bytes become 65533 + 34467. The segments go right
    // after SOI, at offset 2.
    for (long long left = std::max(0LL, commentBytes); left > 0;) {
        const size_t n = static_cast<size_t>(std::min(left, 65533LL));
        comments += {'\xFF', '\xFE'};
        appendBigEndian16(comments, n + 2);
        comments.append(n, 'c');
        left -= static_cast<long long>(n);
    }
    return j.substr(0, 2) + comments + j.substr(2);
}

std::string pngWithChunks(int width, int height, int compressedTexts, long long textBytes, int palettes,
                          int paletteEntries, unsigned rgb) {
    // The text is compressed once, 1 MiB of 'z' at a time, and shared by every zTXt chunk, so each
    // inflates back to `textBytes` while the file stays small.
    Deflater deflater(false);
    const std::string piece(1 << 20, 'z');
    for (long long left = std::max(0LL, textBytes); left > 0; left -= static_cast<long long>(piece.size())) {
        deflater.add(left >= static_cast<long long>(piece.size()) ? piece : piece.substr(0, static_cast<size_t>(left)));
    }
    const std::string inflating = deflater.finish();
    std::string chunks;
    for (int i = 0; i < compressedTexts; ++i) {
        std::string text = "Note" + std::to_string(i);
        text += std::string("\0\0", 2);  // the keyword's end and the compression method
        appendChunk(chunks, "zTXt", text + inflating);
    }
    // 8-bit samples: red, green, blue, alpha and a frequency of two bytes a entry.
    const std::string entries(static_cast<size_t>(std::max(0, paletteEntries)) * 6, '\x11');
    for (int i = 0; i < palettes; ++i) {
        std::string palette = "Palette" + std::to_string(i);
        palette += std::string("\0\x08", 2);
        appendChunk(chunks, "sPLT", palette + entries);
    }
    return withChunksAfterHeader(png(width, height, rgb), chunks);
}

// Writes an RGBA PNG of 8- or 16-bit samples without ever holding the image. Rows are built from
// two ready-filtered templates and deflated as they come, then split into IDAT chunks.
std::string pngRows(int width, int height, int bitDepth, bool interlaced, unsigned rgb) {
    const int sampleBytes = bitDepth == 16 ? 2 : 1;
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    appendBigEndian(ihdr, static_cast<uint32_t>(width));
    appendBigEndian(ihdr, static_cast<uint32_t>(height));
    // Colour type 6 is truecolour with alpha, followed by compression 0, filter 0 and the
    // interlace flag.
    ihdr += {static_cast<char>(sampleBytes * 8), 6, 0, 0, static_cast<char>(interlaced ? 1 : 0)};
    appendChunk(png, "IHDR", ihdr);
    // Adam7's passes (first column, first row, column step, row step); one pass without interlacing.
    struct Pass {
        int x, y, dx, dy;
    };
    const std::vector<Pass> passes = interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                                : std::vector<Pass>{{0, 0, 1, 1}};
    // Each row filtered by its left neighbour ("Sub"): runs of one colour become runs of zeros,
    // which run-length deflating packs fast and small. A row of a pass is one of two kinds (all
    // `rgb`, or all the inverse on every 40th row) with at most one pixel of the diagonal in it,
    // so each is a copy of its kind's filtered row with the bytes of two pixels put right: a
    // picture of 5600 × 5600 is made in a copy a row, not byte by byte.
    const size_t pixelBytes = 4 * static_cast<size_t>(sampleBytes);
    const unsigned inverse = ~rgb & 0xffffffu;
    // Red, green, blue and an opaque alpha, each byte repeated for 16 bits. For example, 0xAB
    // becomes 0xAB 0xAB.
    auto samples = [&](unsigned c) {
        std::string out;
        for (const unsigned sample : {(c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu, 0xFFu}) {
            out.append(static_cast<size_t>(sampleBytes), static_cast<char>(sample));
        }
        return out;
    };
    const std::string plainPixel = samples(rgb), linePixel = samples(inverse);
    // The filtered bytes of a pixel of colour `pixel` after one of colour `left` (none first).
    auto filtered = [&](const std::string& pixel, const std::string* left) {
        std::string out(pixel);
        for (size_t i = 0; left && i < pixelBytes; ++i) out[i] = static_cast<char>(pixel[i] - (*left)[i]);
        return out;
    };
    // Filter type 1 (Sub) leads the row. Only the first pixel keeps its bytes, and every later
    // pixel of the same colour filters to zeros.
    auto filteredRow = [&](const std::string& pixel, size_t columns) {
        std::string out(1, '\1');
        if (columns == 0) return out;
        out += filtered(pixel, nullptr);
        out.append((columns - 1) * pixelBytes, '\0');
        return out;
    };
    Deflater deflater(false, Z_RLE);
    std::string row;
    for (const Pass& pass : passes) {
        // A pass with no pixels contributes no rows at all, not even filter bytes.
        if (pass.x >= width || pass.y >= height) continue;
        // Rounds up. For example, width 10 in the pass with x = 4 and dx = 8 gives (10 − 4 + 7) /
        // 8 = 1 column.
        const size_t columns = static_cast<size_t>((width - pass.x + pass.dx - 1) / pass.dx);
        const std::string plain = filteredRow(plainPixel, columns), line = filteredRow(linePixel, columns);
        for (int y = pass.y; y < height; y += pass.dy) {
            // On these rows the diagonal pixel is the inverse as well, so the whole row is
            // uniform.
            if (y % 40 == 0) {
                deflater.add(line);
                continue;
            }
            const int d = diagonalColumn(y, width, height);
            // The diagonal falls in this pass only when its column lies on the pass's grid. A
            // width of 1 gives −1, which is always left of pass.x.
            if (d < pass.x || (d - pass.x) % pass.dx != 0) {
                deflater.add(plain);
                continue;
            }
            // The diagonal's pixel, and the pixel after it, which is filtered against it.
            const size_t k = static_cast<size_t>((d - pass.x) / pass.dx);
            // Assigning over the reused `row` keeps its storage from one row to the next.
            row = plain;
            row.replace(1 + k * pixelBytes, pixelBytes, filtered(linePixel, k > 0 ? &plainPixel : nullptr));
            if (k + 1 < columns) row.replace(1 + (k + 1) * pixelBytes, pixelBytes, filtered(plainPixel, &linePixel));
            deflater.add(row);
        }
    }
    const std::string data = deflater.finish();
    // Splits the data into chunks of 1 MiB; a reader joins all IDAT data back into one stream.
    for (size_t at = 0; at < data.size(); at += 1 << 20) appendChunk(png, "IDAT", data.substr(at, 1 << 20));
    appendChunk(png, "IEND", {});
    return png;
}

// Writes an 8-bit run-length BMP with a two-colour palette, rows bottom first as BMP stores them
// for a positive height.
std::string rleBmp(int width, int height) {
    const unsigned rgb = 0x3c7a5a;
    std::string runs;
    // Bottom row first; each row as runs of at most 255 pixels of palette index 0 or 1.
    for (int y = height - 1; y >= 0; --y) {
        int x = 0;
        while (x < width) {
            const bool line = colourAt(x, y, width, height, rgb) != rgb;
            int n = 1;
            while (x + n < width && n < 255 && (colourAt(x + n, y, width, height, rgb) != rgb) == line) ++n;
            runs.push_back(static_cast<char>(n));
            runs.push_back(static_cast<char>(line ? 1 : 0));
            x += n;
        }
        runs += std::string("\0\0", 2);  // end of the row
    }
    runs += std::string("\0\1", 2);  // end of the picture
    // 14 bytes of file header, 40 of info header and two palette entries of four bytes each; the
    // runs start here.
    const uint32_t offset = 14 + 40 + 2 * 4;
    std::string bmp = "BM";
    putLittleEndian(bmp, offset + static_cast<uint32_t>(runs.size()), 4);
    putLittleEndian(bmp, 0, 4);
    putLittleEndian(bmp, offset, 4);
    putLittleEndian(bmp, 40, 4);
    putLittleEndian(bmp, static_cast<uint32_t>(width), 4);
    putLittleEndian(bmp, static_cast<uint32_t>(height), 4);
    putLittleEndian(bmp, 1, 2);  // planes
    putLittleEndian(bmp, 8, 2);  // bits a pixel
    putLittleEndian(bmp, 1, 4);  // run-length encoded, 8 bits
    putLittleEndian(bmp, static_cast<uint32_t>(runs.size()), 4);
    putLittleEndian(bmp, 2835, 4);
    putLittleEndian(bmp, 2835, 4);
    putLittleEndian(bmp, 2, 4);  // colours used
    putLittleEndian(bmp, 0, 4);
    for (const unsigned c : {rgb, ~rgb & 0xffffff}) putLittleEndian(bmp, c, 4);  // blue, green, red, 0
    return bmp + runs;
}

// The screen size claims `width` × `height`, but the one image covers only the top-left square of
// at most 64 pixels.
std::string gif(int width, int height) {
    std::string g = "GIF89a";
    putLittleEndian(g, static_cast<uint32_t>(width), 2);
    putLittleEndian(g, static_cast<uint32_t>(height), 2);
    // 0xF0 sets the global table flag and a table size field of 0, which means 2^(0+1) = 2
    // colours. The two zeros are the background index and the aspect ratio.
    g += {static_cast<char>(0xF0), 0, 0};  // a global table of two colours
    g += {0x3c, 0x7a, 0x5a, static_cast<char>(0xc3), static_cast<char>(0x85), static_cast<char>(0xa5)};
    const int side = std::min({64, width, height});
    g.push_back(0x2C);
    putLittleEndian(g, 0, 2);
    putLittleEndian(g, 0, 2);
    putLittleEndian(g, static_cast<uint32_t>(side), 2);
    putLittleEndian(g, static_cast<uint32_t>(side), 2);
    // 0 for no local colour table and no interlacing.
    g.push_back(0);
    // LZW with the smallest code size (2: codes of 3 bits): a clear code before every two pixels
    // keeps the table from growing, so every code stays 3 bits wide.
    std::string codes;
    uint32_t bits = 0;
    int count = 0;
    // Packs codes least significant bit first, as GIF does (the opposite of EntropyBits). With
    // clear code 4 and end code 5, three bits hold every code.
    const auto put = [&](uint32_t code) {
        bits |= code << count;
        count += 3;
        while (count >= 8) {
            codes.push_back(static_cast<char>(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    const int pixels = side * side;
    for (int i = 0; i < pixels; ++i) {
        if (i % 2 == 0) put(4);
        // Index 0 is the first palette colour and index 1 the second, chosen by the same drawing
        // on the small square.
        put(colourAt(i % side, i / side, side, side, 0x3c7a5a) == 0x3c7a5a ? 0 : 1);
    }
    put(5);
    if (count > 0) codes.push_back(static_cast<char>(bits & 0xFF));
    // The minimum code size comes before the data, which follows in sub-blocks of at most 255
    // bytes, each led by its length and closed by a zero-length block and the trailer.
    g.push_back(2);
    for (size_t at = 0; at < codes.size(); at += 255) {
        const std::string block = codes.substr(at, 255);
        g.push_back(static_cast<char>(block.size()));
        g += block;
    }
    g.push_back(0);
    g.push_back(0x3B);
    return g;
}

std::string svg(int width, int height) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#3c7a5a\"/></svg>\n";
}

// Gzips an SVG whose middle is one comment of spaces, so the document inflates to about
// `documentBytes`. When `documentBytes` is below the head and tail together, it is just those two.
std::string svgz(long long documentBytes) {
    const std::string head = svg(4096, 4096).substr(0, svg(4096, 4096).find("<rect")) + "<!--";
    const std::string tail = "--><rect width=\"10\" height=\"10\"/></svg>\n";
    Deflater deflater(true, Z_RLE);
    deflater.add(head);
    const std::string padding(1 << 20, ' ');
    long long left = std::max(0LL, documentBytes - static_cast<long long>(head.size() + tail.size()));
    while (left > 0) {
        const long long n = std::min<long long>(left, static_cast<long long>(padding.size()));
        deflater.add(n == static_cast<long long>(padding.size()) ? padding : padding.substr(0, static_cast<size_t>(n)));
        left -= n;
    }
    deflater.add(tail);
    return deflater.finish();
}

// The other Pages fields keep their defaults.
std::string picture(Kind kind, int side, long long svgzDocumentBytes) {
    Pages pages;
    pages.kind = kind;
    pages.side = side;
    pages.svgzDocumentBytes = svgzDocumentBytes;
    return picture(pages);
}

std::string picture(const Pages& pages) {
    const int side = pages.side;
    switch (pages.kind) {
        case Kind::Png:
            return png(side, side);
        case Kind::Png16:
            return pngRows(side, side, 16, false);
        case Kind::InterlacedPng16:
            return pngRows(side, side, 16, true);
        case Kind::InterlacedPng:
            return pngRows(side, side, 8, true);
        case Kind::ProgressiveJpeg:
            return jpeg(side, side, true);
        case Kind::RleBmp:
            return rleBmp(side, side);
        case Kind::Gif:
            return gif(side, side);
        case Kind::Svgz:
            return svgz(pages.svgzDocumentBytes);
        case Kind::ScanHeavyJpeg:
            return scanHeavyJpeg(side, side, pages.emptyScans);
        case Kind::PngText:
            return pngWithText(side, side, pages.extraBytes);
        case Kind::JpegComments:
            return jpegWithComments(side, side, pages.extraBytes);
        case Kind::PngChunks:
            // Fixed sizes: 32 zTXt chunks each inflating to 7 MiB, and 500 sPLT chunks of 2000
            // entries.
            return pngWithChunks(side, side, 32, 7LL << 20, 500, 2000);
    }
    // Reached only by a value outside the listed kinds.
    return {};
}

bool pagesForMode(const std::string& mode, Pages* pages) {
    Pages p;
    struct Mode {
        const char* name;
        Kind kind;
        int side;
        int pictures = 40;
    };
    static const Mode kinds[] = {
        {"png16", Kind::Png16, 3900},           {"png16-wall", Kind::Png16, 5600},
        {"png16-interlaced", Kind::InterlacedPng16, 4096}, {"png-interlaced", Kind::InterlacedPng, 4096},
        {"jpeg-progressive", Kind::ProgressiveJpeg, 4096}, {"bmp-rle", Kind::RleBmp, 4096},
        {"gif", Kind::Gif, 4096},               {"svgz", Kind::Svgz, 4096},
        {"png16-within", Kind::Png16, 2400},    {"jpeg-scans", Kind::ScanHeavyJpeg, 1024},
        {"png-text", Kind::PngText, 1024, 10},  {"jpeg-comments", Kind::JpegComments, 1024, 10},
        {"png-chunks", Kind::PngChunks, 1024, 10},
    };
    // "rows" lists 2400 small row pictures and no huge ones. "huge" keeps every default of Pages.
    if (mode == "rows") {
        p.galleryPictures = 0;
        p.listRows = 2400;
        p.hugeRows = 0;
    } else if (mode != "huge") {
        const Mode* found = nullptr;
        // Keeps the last match; the names are unique, so there is at most one.
        for (const Mode& m : kinds) found = mode == m.name ? &m : found;
        // An unknown mode leaves *pages as it was.
        if (!found) return false;
        p.galleryPictures = found->pictures;
        p.listRows = found->pictures;
        p.hugeRows = found->pictures;
        p.kind = found->kind;
        p.side = found->side;
    }
    *pages = p;
    return true;
}

// A real 4 × 4 PNG whose header claims another size. The CRC is recomputed over the type and the
// 13 data bytes (17 bytes from offset 12), so a reader that checks it still accepts the header.
std::string pngClaiming(int width, int height) {
    std::string bytes = png(4, 4);
    // The IHDR chunk: length at 8, type at 12, width at 16, height at 20, checksum at 29.
    putBigEndian(bytes, 16, static_cast<uint32_t>(width));
    putBigEndian(bytes, 20, static_cast<uint32_t>(height));
    putBigEndian(bytes, 29, crc32(reinterpret_cast<const unsigned char*>(bytes.data()) + 12, 17));
    return bytes;
}

std::string cut(const std::string& bytes, double fraction) {
    // Truncates toward zero. For example, 1000 bytes at 0.5 keep 500, and fractions outside 0..1
    // are clamped first.
    const double f = std::clamp(fraction, 0.0, 1.0);
    return bytes.substr(0, static_cast<size_t>(static_cast<double>(bytes.size()) * f));
}

void mountPages(DevServer& server, const Pages& pages) {
    Json gallery = Json::object();
    gallery["list"] = Json::array();
    for (int i = 1; i <= pages.galleryPictures; ++i) {
        gallery["list"].push_back({{"imgPath", kOrigin + "/hostile/huge/" + std::to_string(i) + fileOf(pages.kind).extension},
                                   {"name", "巨图" + std::to_string(i)},
                                   {"mTag", ""}});
    }
    gallery["pager"] = pager();
    gallery["areaList"] = Json::array();
    const std::string galleryBody = gallery.dump();

    Json list = Json::object();
    list["list"] = Json::array();
    for (int i = 1; i <= pages.listRows; ++i) {
        // The first hugeRows rows get distinct huge paths that all answer the same bytes; the rest
        // get row pictures of their own.
        const std::string picture =
            i <= pages.hugeRows ? "/hostile/huge/l" + std::to_string(i) + fileOf(pages.kind).extension
                                : "/hostile/row/" + std::to_string(i) + ".png";
        list["list"].push_back({{"id", std::to_string(900000 + i)},
                                {"title", "第" + std::to_string(i) + "行"},
                                {"desc", "一行，一张图。"},
                                {"titleImg", kOrigin + picture},
                                {"modelId", "10"},
                                {"attr", {{"lat", "30.246012"}, {"lng", "120.142035"}}}});
    }
    list["pager"] = pager();
    const std::string listBody = list.dump();

    // Stand-ins rather than fixtures, so that the server puts its own origin into the addresses.
    if (pages.galleryPictures > 0) {
        server.addService("/api/member/meidu.jspx", [galleryBody](const Request&) { return Answer::json(galleryBody); },
                          "hostile");
    }
    if (pages.listRows > 0) {
        server.addService("/api/hotspot/list.jspx", [listBody](const Request&) { return Answer::json(listBody); },
                          "hostile");
    }
    server.addService("/hostile/", [pages](const Request& r) { return pictureAnswer(r, pages); }, "hostile");
}

}  // namespace devserver::hostile
