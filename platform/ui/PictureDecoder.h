#pragma once
// Decoding pictures from outside (the network, downloaded files) at the size they are shown.
//
// A picture's structure is walked first (a PNG's chunks, a JPEG's segments and scans): a picture
// whose header gives no size, that is cut short (a JPEG without its end marker, a PNG whose chunks
// run past the end, a GIF without its trailer), that claims more than `maximumPixels`, or whose
// decode would be more work than the decoder does (a JPEG of more scans than `work::scanLimit`,
// more segments or chunks than `maximumSegments`) is refused before any pixel is decoded.
// Otherwise it is decoded straight to the size asked for (never larger than it is): PNG without
// interlacing and single-scan baseline JPEG are reduced while they are read, so their whole size
// is never held; other kinds are read whole and count that in their budget.
// What a picture carries besides its pixels (text chunks, comments, colour profiles, EXIF,
// suggested palettes) is never given to the decoder: it reads only the segments that make pixels,
// so nothing of the rest is read, kept with the bitmap or counted. A file is walked and decoded a
// piece at a time, never read into memory whole.
// A decode runs on the thread that calls it under a budget of processor time for its size; one
// over it, or abandoned (`work::abandonAll`, at every drain of the run loop, so the application's
// exit never waits for a decode), stops at the decoder's next read and is refused.
// An image made from a picture decoded smaller keeps the size in points of the whole picture (its
// scale counts the bitmap's own pixels per point), so layouts read the same size whatever size it
// was decoded at. Plain functions of the bytes: safe to call from any thread.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace pf {

// How a picture meets the box it is decoded for.
enum class PictureFit {
    Fill,  // it covers the box (the box's larger ratio): for views that fill or crop
    Fit,   // it lies inside the box (the smaller ratio)
};

// What a picture's header says, read without decoding its pixels.
struct PictureHeader {
    QByteArray format;     // "png", "jpeg", "gif", ... as Qt names it; empty: not a picture
    QSize pixelSize;       // as the header claims; invalid when it cannot be told
    bool complete = true;  // whether the bytes reach the picture's own end (where the kind has one)
    bool reducible = false;  // decoded at a smaller size without holding the whole picture
    qint64 readerBytes = 0;  // what the reader holds while it decodes, beside the bitmap it gives
    // A JPEG's scans (the decoder passes over the picture once a scan), and a PNG's chunks or a
    // JPEG's marker segments: each counted up to one past its limit, where the walk stops.
    int scans = 0;
    int segments = 0;
    qint64 extraBytes = 0;  // what it carries besides its pixels, which the decoder is not given

    bool isPicture() const { return !format.isEmpty() && pixelSize.isValid() && !pixelSize.isEmpty(); }
};

namespace picture {

// At most 8192 × 8192 pixels (64 megapixels).
inline constexpr qint64 maximumPixels = 8192LL * 8192LL;
// The bytes that the decodes in flight hold together, at most.
inline constexpr qint64 decodeBudgetBytes = 48LL * 1024 * 1024;
// Files larger than this are not decoded.
inline constexpr qint64 maximumFileBytes = 64LL * 1024 * 1024;
// The scans a JPEG may have, unless set otherwise (a progressive picture has about ten).
inline constexpr int maximumScans = 256;
// The chunks of a PNG or marker segments of a JPEG, at most.
inline constexpr int maximumSegments = 100000;

[[nodiscard]] PictureHeader inspect(const QByteArray& data);
// Whether the decoder takes a picture with this header: a size, a complete end, within the caps.
[[nodiscard]] bool isDecodable(const PictureHeader& header, QString* why = nullptr);

// The bytes a decode of the picture to `target` pixels takes at its peak (the reader's and the bitmaps').
[[nodiscard]] qint64 decodeBytes(const PictureHeader& header, QSize target);

// The size a picture of `source` pixels is decoded at for `box` (pixels): scaled by the box's
// larger (Fill) or smaller (Fit) ratio, never enlarged; an empty box keeps the source size.
[[nodiscard]] QSize sizeFor(QSize source, QSize box, PictureFit fit);

// The picture decoded for the box, or a null image with the reason in `why` (when given).
[[nodiscard]] QImage decode(const QByteArray& data, QSize box, PictureFit fit, QString* why = nullptr);
// The same for a file (refused beyond `maximumFileBytes`); `header` receives its header.
[[nodiscard]] QImage decodeFile(const QString& path, QSize box, PictureFit fit, QString* why = nullptr,
                                PictureHeader* header = nullptr);
// A file's header only (the first bytes are enough for PNG, JPEG and GIF sizes; the whole file is
// read to tell whether it is complete).
[[nodiscard]] PictureHeader inspectFile(const QString& path);

// The box pictures are decoded within when no view tells their size: 2048 pixels square.
inline QSize defaultBox() { return {2048, 2048}; }
// The pixel box of a view of `points` at the screen's scale (empty for an empty size).
[[nodiscard]] QSize boxForPoints(Size points);

// An image of the picture decoded for the box (an empty box: the default box), whose size in
// points is the whole picture's at `scale` pixels per point; nothing for what the decoder refuses.
[[nodiscard]] std::shared_ptr<Image> image(const QByteArray& data, QSize box, PictureFit fit, double scale = 1.0);
// The same for a file ("@2x" in its name: two pixels per point).
[[nodiscard]] std::shared_ptr<Image> imageOfFile(const QString& path, QSize box, PictureFit fit);
// Whether an image of a picture made at `scale` has what a box needs: the picture whole, or a
// bitmap at least as large as the picture decoded for the box.
[[nodiscard]] bool covers(const Image& image, QSize box, PictureFit fit, double scale = 1.0);

// The work a decode may do (process-wide; any thread).
namespace work {
// The scans a JPEG may have (`maximumScans` unless set; 0 sets it back).
[[nodiscard]] int scanLimit();
void setScanLimit(int scans);
// The processor time, in seconds, that decoding a picture of `pixels` may take: half a second and
// a quarter of a second a megapixel (many times what a whole decode takes).
[[nodiscard]] double secondsFor(QSize pixels);
// Stops every decode in flight at its next read and every decode waiting for the budget; each is
// refused. The run loop's drains call it (the application's exit, the end of a test).
void abandonAll();
}  // namespace work

// The byte budget that decodes in flight share (process-wide; any thread).
namespace budget {
// The budget's size (`decodeBudgetBytes` unless set; 0 sets it back).
[[nodiscard]] qint64 limit();
void setLimit(qint64 bytes);
// Bytes reserved by the decodes in flight now, and the most ever reserved at once since `resetPeak`.
[[nodiscard]] qint64 inUse();
[[nodiscard]] qint64 peak();
void resetPeak();
// Decodes waiting for their bytes now.
[[nodiscard]] int waiting();
}  // namespace budget

}  // namespace picture

}  // namespace pf
