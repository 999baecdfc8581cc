// The picture decoder: pictures from outside are decoded no larger than the box they are shown in
// (an image of the whole picture's size in points), and refused before decoding when they are cut
// short, claim more pixels than the cap, or are no picture at all.
#include "platform/ui/PictureDecoder.h"

#include "devserver/HostilePictures.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>

namespace {

using devserver::hostile::cut;
using devserver::hostile::jpeg;
using devserver::hostile::png;
using devserver::hostile::pngClaiming;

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

}  // namespace
