// The picture decoder: pictures from outside are decoded no larger than the box they are shown in
// (an image of the whole picture's size in points), and refused before decoding when they are cut
// short, claim more pixels than the cap, need more memory than the decodes' budget or more work
// than the decoder does, are a kind the app does not show, or are no picture at all; what a
// picture carries besides its pixels is neither decoded nor kept, and a decode over its work or
// abandoned stops.
#include "platform/ui/PictureDecoder.h"

#include "devserver/HostilePictures.h"
#include "tests/support/Fixture.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>

#include <thread>
#include <vector>

namespace {

using devserver::hostile::cut;
using devserver::hostile::gif;
using devserver::hostile::jpeg;
using devserver::hostile::jpegWithComments;
using devserver::hostile::png;
using devserver::hostile::pngWithChunks;
using devserver::hostile::pngWithText;
using devserver::hostile::scanHeavyJpeg;
using devserver::hostile::pngClaiming;
using devserver::hostile::pngRows;
using devserver::hostile::rleBmp;
using devserver::hostile::svg;
using devserver::hostile::svgz;

constexpr qint64 MB = 1024 * 1024;

QByteArray bytes(const std::string& s) { return QByteArray::fromStdString(s); }

class PictureDecoderTest : public lqtest::Fixture {};

TEST_F(PictureDecoderTest, HostilePicturesAreRefusedBeforeAnyPixelIsDecoded) {
    const std::string baseline = jpeg(900, 600);
    const std::string picture = png(300, 200);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a JPEG cut at 40%", cut(baseline, 0.4)},
        {"a JPEG cut just before its end marker", cut(baseline, double(baseline.size() - 2) / baseline.size())},
        {"a PNG cut at 60%", cut(picture, 0.6)},
        {"a GIF without its trailer", std::string("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13)},
        {"a PNG header claiming 60000 x 60000", pngClaiming(60000, 60000)},
        {"a PNG header claiming 9000 x 9000", pngClaiming(9000, 9000)},
        {"a progressive JPEG larger than a picture read whole", jpeg(4200, 4200, true)},
        {"a web page", "<html><body>not found</body></html>"},
        {"nothing", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_TRUE(pf::picture::decode(bytes(c.bytes), {200, 200}, pf::PictureFit::Fill, &why).isNull());
        EXPECT_FALSE(why.isEmpty());
        EXPECT_FALSE(pf::picture::isDecodable(pf::picture::inspect(bytes(c.bytes))));
        EXPECT_EQ(pf::picture::image(bytes(c.bytes), {}, pf::PictureFit::Fit), nullptr);
    }
}

// Each hostile shape: a small file whose decode would hold far more than it shows. The header
// tells the memory before a pixel is read, and the picture is refused when that is over the
// budget, or at once when it is a kind the app does not show (never parsed: the SVGZ inflates to
// 64 MB of document).
TEST_F(PictureDecoderTest, HostileKindsAreMeasuredFromTheirHeaderAndRefusedBeyondTheBudget) {
    ASSERT_EQ(pf::picture::budget::limit(), pf::picture::decodeBudgetBytes);
    const qint64 side4096 = 4096LL * 4096;
    struct Case {
        const char* name;
        std::string bytes;
        QByteArray format;
        qint64 readerBytes;  // what the header says the reader holds; -1: a kind never measured
    } cases[] = {
        {"16-bit RGBA PNG 3900 x 3900", pngRows(3900, 3900, 16, false), "png", 3900LL * 3900 * 8},
        {"16-bit interlaced PNG 4096 x 4096", pngRows(4096, 4096, 16, true), "png", side4096 * 8},
        {"interlaced 8-bit PNG 4096 x 4096", pngRows(4096, 4096, 8, true), "png", side4096 * 4},
        // 4:2:0: two bytes a coefficient for the luma and a quarter of that for each chroma.
        {"progressive JPEG 4096 x 4096", jpeg(4096, 4096, true), "jpeg", side4096 * 3},
        {"GIF of a 4096 x 4096 screen", gif(4096, 4096), "gif", side4096 * 8},
        {"RLE BMP 4096 x 4096", rleBmp(4096, 4096), "bmp", -1},
        {"small RLE BMP", rleBmp(64, 64), "bmp", -1},
        {"SVG claiming 100000 x 100000", svg(100000, 100000), "svg", -1},
        {"small SVG", svg(32, 32), "svg", -1},
        {"SVGZ of 64 MB of document", svgz(64 * MB), "svgz", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(c.bytes.size(), 1024u * 1024) << "a small file";
        const pf::PictureHeader header = pf::picture::inspect(bytes(c.bytes));
        EXPECT_EQ(header.format, c.format);
        if (c.readerBytes >= 0) {
            EXPECT_FALSE(header.reducible);
            EXPECT_NEAR(double(header.readerBytes), double(c.readerBytes), 0.01 * double(c.readerBytes));
            EXPECT_GT(pf::picture::decodeBytes(header, {200, 200}), pf::picture::budget::limit());
        }
        QString why;
        EXPECT_FALSE(pf::picture::isDecodable(header, &why));
        EXPECT_FALSE(why.isEmpty());
        EXPECT_TRUE(pf::picture::decode(bytes(c.bytes), {200, 160}, pf::PictureFit::Fill).isNull());
        EXPECT_EQ(pf::picture::image(bytes(c.bytes), {}, pf::PictureFit::Fit), nullptr);
    }
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
}

// The same kinds within the budget decode, for their box and in their colours; those reduced
// while read hold a few rows only, those read whole hold every pixel at their depth.
TEST_F(PictureDecoderTest, KindsReadWholeDecodeWithinTheBudgetForTheirBox) {
    const unsigned rgb = 0x3c7a5a;
    struct Case {
        const char* name;
        std::string bytes;
        bool reducible;
        qint64 readerBytes;
        QSize bitmap;  // filled into 200 x 160
    } cases[] = {
        {"8-bit PNG 1200 x 1200", pngRows(1200, 1200, 8, false, rgb), true, 1200LL * 64, {200, 200}},
        {"16-bit RGBA PNG 1200 x 1200", pngRows(1200, 1200, 16, false, rgb), false, 1200LL * 1200 * 8, {200, 200}},
        {"16-bit interlaced PNG 1200 x 900", pngRows(1200, 900, 16, true, rgb), false, 1200LL * 900 * 8, {214, 160}},
        {"interlaced 8-bit PNG 1200 x 1200", pngRows(1200, 1200, 8, true, rgb), false, 1200LL * 1200 * 4, {200, 200}},
        {"baseline JPEG 1200 x 1200", jpeg(1200, 1200, false, rgb), true, 1200LL * 64, {200, 200}},
        {"progressive JPEG 1200 x 1200", jpeg(1200, 1200, true, rgb), false, 1200LL * 1200 * 3, {200, 200}},
        {"GIF of a 1200 x 1200 screen", gif(1200, 1200), false, 1200LL * 1200 * 8, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::PictureHeader header = pf::picture::inspect(bytes(c.bytes));
        EXPECT_EQ(header.reducible, c.reducible);
        EXPECT_NEAR(double(header.readerBytes), double(c.readerBytes), 0.01 * double(c.readerBytes));
        QString why;
        const QImage image = pf::picture::decode(bytes(c.bytes), {200, 160}, pf::PictureFit::Fill, &why);
        ASSERT_FALSE(image.isNull()) << why.toStdString();
        EXPECT_EQ(image.size(), c.bitmap);
        EXPECT_EQ(image.depth(), 32) << "kept at 32 bits a pixel";
        // Away from the lines (every 40th row, the diagonal; the GIF's frame covers its corner).
        const QColor colour = image.pixelColor(image.width() * 3 / 4, image.height() / 10 + 1);
        if (!QByteArray(c.name).startsWith("GIF")) {
            EXPECT_NEAR(colour.red(), 0x3c, 12);
            EXPECT_NEAR(colour.green(), 0x7a, 12);
            EXPECT_NEAR(colour.blue(), 0x5a, 12);
        }
    }
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
}

// Decodes in flight share the budget: many at once on as many threads never reserve more than it
// together, and each waits its turn rather than fail.
TEST_F(PictureDecoderTest, ConcurrentDecodesShareTheBudgetAndWaitTheirTurn) {
    // Each decode reserves about 5.8 MB (1200 x 1200 at 4 bytes, and its box); three fit at once.
    const QByteArray interlaced = bytes(pngRows(1200, 1200, 8, true));
    const qint64 each = pf::picture::decodeBytes(pf::picture::inspect(interlaced), {200, 200});
    pf::picture::budget::setLimit(3 * each + each / 2);
    pf::picture::budget::resetPeak();
    constexpr int kThreads = 12;
    std::vector<QSize> sizes(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] { sizes[size_t(i)] = pf::picture::decode(interlaced, {200, 200}, pf::PictureFit::Fill).size(); });
    }
    for (std::thread& t : threads) t.join();
    const qint64 peak = pf::picture::budget::peak();
    pf::picture::budget::setLimit(0);
    for (int i = 0; i < kThreads; ++i) EXPECT_EQ(sizes[size_t(i)], QSize(200, 200)) << "decode " << i;
    EXPECT_LE(peak, 3 * each + each / 2);
    EXPECT_GE(peak, each);
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
    EXPECT_EQ(pf::picture::budget::limit(), pf::picture::decodeBudgetBytes);
}

TEST_F(PictureDecoderTest, APictureIsDecodedForItsBoxAndKeepsItsSizeInPoints) {
    // 5600 x 5600 decodes to 125 MB whole; for a 100 x 80-point row at two pixels per point it
    // needs 200 x 200 (filled) or 160 x 160 (fitted).
    const QByteArray huge = bytes(png(5600, 5600));
    const QByteArray wide = bytes(jpeg(3000, 1500));
    const QByteArray small = bytes(png(120, 90));
    struct Case {
        const char* name;
        const QByteArray* data;
        QSize box;
        pf::PictureFit fit;
        QSize bitmap;
        pf::Size points;
    } cases[] = {
        {"huge PNG filling a row", &huge, {200, 160}, pf::PictureFit::Fill, {200, 200}, {5600, 5600}},
        {"huge PNG fitted to a row", &huge, {200, 160}, pf::PictureFit::Fit, {160, 160}, {5600, 5600}},
        {"wide JPEG filling a tile", &wide, {312, 300}, pf::PictureFit::Fill, {600, 300}, {3000, 1500}},
        {"wide JPEG fitted to a page", &wide, {640, 1136}, pf::PictureFit::Fit, {640, 320}, {3000, 1500}},
        {"a small picture is never enlarged", &small, {640, 1136}, pf::PictureFit::Fill, {120, 90}, {120, 90}},
        {"no box: the default box", &huge, {}, pf::PictureFit::Fit, {2048, 2048}, {5600, 5600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto image = pf::picture::image(*c.data, c.box, c.fit);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->bitmap().size(), c.bitmap);
        EXPECT_NEAR(image->size().width, c.points.width, 1);
        EXPECT_NEAR(image->size().height, c.points.height, 1);
        EXPECT_TRUE(pf::picture::covers(*image, c.box, c.fit));
        EXPECT_EQ(pf::picture::covers(*image, {c.bitmap.width() * 2, c.bitmap.height() * 2}, c.fit),
                  image->bitmap().size() == QSize(int(c.points.width), int(c.points.height)));
    }
}

TEST_F(PictureDecoderTest, PicturesFromFilesGoThroughTheSameDecoder) {
    const QString folder = pf::home::documents();
    QDir().mkpath(folder);
    const auto write = [&](const QString& name, const std::string& data) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data.data(), static_cast<qint64>(data.size()));
        return file.fileName();
    };
    const std::string whole = jpeg(1200, 800);
    const QString good = write(QStringLiteral("good.jpg"), whole);
    const QString cutFile = write(QStringLiteral("cut.jpg"), cut(whole, 0.4));
    const QString bomb = write(QStringLiteral("bomb.png"), pngClaiming(60000, 60000));

    auto image = pf::Image::withContentsOfFile(good);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name(), good);
    EXPECT_EQ(image->size(), (pf::Size{1200, 800}));
    auto reduced = pf::picture::imageOfFile(good, {300, 300}, pf::PictureFit::Fit);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->bitmap().size(), QSize(300, 200));
    EXPECT_EQ(pf::picture::inspectFile(good).pixelSize, QSize(1200, 800));
    for (const QString& path : {cutFile, bomb, QDir(folder).filePath(QStringLiteral("missing.png"))}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(pf::Image::withContentsOfFile(path), nullptr);
        EXPECT_FALSE(pf::picture::isDecodable(pf::picture::inspectFile(path)));
    }
}

// A picture whose decode is many passes over it (a progressive JPEG of thousands of scans that
// change nothing) is refused from its structure before a pixel is decoded, as is one of too many
// segments; a sequential JPEG of several scans counts every coefficient in its memory. A picture
// of an ordinary progression decodes.
TEST_F(PictureDecoderTest, PicturesThatAreManyPassesOfWorkAreRefusedFromTheirStructure) {
    const std::string baseline = jpeg(640, 480);
    // The baseline picture's scan once more before its end: a sequential picture of two scans.
    const size_t sos = baseline.find("\xFF\xDA");
    const std::string twoScans = baseline.substr(0, baseline.size() - 2) +
                                 baseline.substr(sos, baseline.size() - 2 - sos) + baseline.substr(baseline.size() - 2);
    std::string manyChunks = png(64, 64);
    // Empty "tEXt" chunks (length, type and a checksum that is never read: the picture is refused first).
    const std::string empty("\0\0\0\0tEXt\0\0\0\0", 12);
    std::string chunks;
    for (int i = 0; i <= pf::picture::maximumSegments; ++i) chunks += empty;
    manyChunks.insert(33, chunks);
    struct Case {
        const char* name;
        std::string bytes;
        int scans;          // as the walk counts them: it stops at the first over the limit
        const char* why;    // the refusal names it; none: decodable
        bool reducible;
    } cases[] = {
        {"a progressive JPEG of 20,000 scans", scanHeavyJpeg(1024, 1024, 20000), pf::picture::maximumScans + 1, "scans", false},
        {"a progressive JPEG of 300 scans", scanHeavyJpeg(256, 256, 290), pf::picture::maximumScans + 1, "scans", false},
        {"a progressive JPEG of its own scans", jpeg(1024, 1024, true), 10, nullptr, false},
        {"a baseline JPEG", baseline, 1, nullptr, true},
        {"a sequential JPEG of two scans", twoScans, 2, nullptr, false},
        {"a PNG of more chunks than the decoder takes", manyChunks, 0, "segments", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::PictureHeader header = pf::picture::inspect(bytes(c.bytes));
        EXPECT_EQ(header.scans, c.scans);
        EXPECT_EQ(header.reducible, c.reducible);
        QString why;
        EXPECT_EQ(pf::picture::isDecodable(header, &why), c.why == nullptr) << why.toStdString();
        if (!c.why) continue;
        EXPECT_TRUE(why.contains(QLatin1String(c.why))) << why.toStdString();
        EXPECT_TRUE(pf::picture::decode(bytes(c.bytes), {200, 200}, pf::PictureFit::Fill).isNull());
    }
    // The two-scan picture holds every coefficient while it decodes, as a progressive one does.
    EXPECT_EQ(pf::picture::inspect(bytes(twoScans)).readerBytes, pf::picture::inspect(bytes(jpeg(640, 480, true))).readerBytes);
}

// Text chunks, comments, compressed text and suggested palettes are never given to the decoder:
// the picture decodes to the same pixels as without them, and the bitmap carries nothing else, from
// memory and from a file alike.
TEST_F(PictureDecoderTest, WhatAPictureCarriesBesidesItsPixelsIsNeitherDecodedNorKept) {
    const unsigned rgb = 0x3c7a5a;
    const qint64 text = 4 * MB;
    struct Case {
        const char* name;
        std::string bytes;
        qint64 extraAtLeast;  // bytes in the file besides the pixels
    } cases[] = {
        {"a PNG with a text chunk of 4 MB", pngWithText(600, 400, text, rgb), text},
        {"a JPEG with 4 MB of comments", jpegWithComments(600, 400, text, rgb), text},
        {"a PNG with 8 compressed texts of 7 MB and 200 palettes", pngWithChunks(600, 400, 8, 7 * MB, 200, 2000, rgb),
         200LL * 2000 * 6},
    };
    const QString folder = pf::home::documents();
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::PictureHeader header = pf::picture::inspect(bytes(c.bytes));
        EXPECT_TRUE(pf::picture::isDecodable(header));
        EXPECT_GE(header.extraBytes, c.extraAtLeast);
        QFile file(QDir(folder).filePath(QStringLiteral("extras")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes.data(), qint64(c.bytes.size()));
        file.close();
        const QImage decoded[] = {pf::picture::decode(bytes(c.bytes), {300, 200}, pf::PictureFit::Fill),
                                  pf::picture::decodeFile(file.fileName(), {300, 200}, pf::PictureFit::Fill)};
        for (const QImage& image : decoded) {
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), QSize(300, 200));
            EXPECT_TRUE(image.textKeys().isEmpty()) << image.textKeys().join(", ").toStdString();
            EXPECT_FALSE(image.colorSpace().isValid());
            const QColor colour = image.pixelColor(image.width() * 3 / 4, image.height() / 10 + 1);
            EXPECT_NEAR(colour.red(), 0x3c, 12);
            EXPECT_NEAR(colour.green(), 0x7a, 12);
            EXPECT_NEAR(colour.blue(), 0x5a, 12);
        }
    }
}

// A decode that passes every check but goes on far longer than a picture of its size takes (here
// a scan-heavy JPEG with the scan limit lifted) is stopped at the decoder's next read and refused.
TEST_F(PictureDecoderTest, ADecodeOverItsWorkIsStoppedAndRefused) {
    const QByteArray slow = bytes(scanHeavyJpeg(1024, 1024, 40000));
    pf::picture::work::setScanLimit(1 << 30);
    QString why;
    const QImage image = pf::picture::decode(slow, {200, 200}, pf::PictureFit::Fill, &why);
    pf::picture::work::setScanLimit(0);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(why.contains(QStringLiteral("work"))) << why.toStdString();
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
    EXPECT_EQ(pf::picture::work::scanLimit(), pf::picture::maximumScans);
}

// A drain of the run loop (as the application's exit does) stops a decode in flight at its next
// read and a decode waiting for the budget at once: both are refused and the budget is free again.
TEST_F(PictureDecoderTest, ADrainStopsDecodesInFlightAndThoseWaitingForTheBudget) {
    const QByteArray slow = bytes(scanHeavyJpeg(1024, 1024, 40000));
    const QByteArray waiting = bytes(pngRows(600, 600, 8, true));
    pf::picture::work::setScanLimit(1 << 30);
    // Room for either decode, not for both: the second waits for the first.
    const qint64 slowBytes = pf::picture::decodeBytes(pf::picture::inspect(slow), {200, 200});
    const qint64 waitingBytes = pf::picture::decodeBytes(pf::picture::inspect(waiting), {200, 200});
    pf::picture::budget::setLimit(std::max(slowBytes, waitingBytes) + std::min(slowBytes, waitingBytes) / 2);
    QString whySlow, whyWaiting;
    QImage slowImage, waitingImage;
    std::thread first([&] { slowImage = pf::picture::decode(slow, {200, 200}, pf::PictureFit::Fill, &whySlow); });
    ASSERT_TRUE(waitFor([] { return pf::picture::budget::inUse() > 0; }));
    std::thread second([&] { waitingImage = pf::picture::decode(waiting, {200, 200}, pf::PictureFit::Fill, &whyWaiting); });
    ASSERT_TRUE(waitFor([] { return pf::picture::budget::waiting() > 0; }));
    pf::runloop::drain();
    first.join();
    second.join();
    pf::picture::work::setScanLimit(0);
    pf::picture::budget::setLimit(0);
    EXPECT_TRUE(slowImage.isNull());
    EXPECT_TRUE(waitingImage.isNull());
    EXPECT_TRUE(whySlow.contains(QStringLiteral("abandoned"))) << whySlow.toStdString();
    EXPECT_TRUE(whyWaiting.contains(QStringLiteral("abandoned"))) << whyWaiting.toStdString();
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
    // Decodes begun after the drain go on as before.
    EXPECT_FALSE(pf::picture::decode(waiting, {200, 200}, pf::PictureFit::Fill).isNull());
}

}  // namespace
