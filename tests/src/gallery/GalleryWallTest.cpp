// The gallery wall: tiles sized from the pictures' files, each into the shorter column (the second
// on equal heights), columns half the wall's width, the content height after the first and after
// appended pages, pictures that cannot be shown on square tiles of their own with a caption that
// stays readable there, and a tile that reacts as a touch begins on it, which a drag of the wall
// never does.
#include "devserver/HostilePictures.h"
#include "platform/foundation/AppHome.h"
#include "platform/ui/PictureDecoder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "src/gallery/ImageWaterView.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class GalleryWallTest : public lqtest::Fixture {
protected:
    // A picture file of the size under Documents, read back as the gallery reads it.
    std::shared_ptr<ImageInfo> picture(int width, int height, const QString& name = QStringLiteral("图")) {
        const QString path = QDir(pf::home::documents()).filePath(QStringLiteral("p%1.png").arg(++files_));
        QDir().mkpath(pf::home::documents());
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path));
        return ImageInfo::initWithDic(pf::Value(pf::Dictionary{
            {QStringLiteral("imgPath"), path}, {QStringLiteral("name"), name}, {QStringLiteral("tags"), QStringLiteral("t")}}));
    }
    ImageInfoList pictures(const std::vector<std::pair<int, int>>& sizes) {
        ImageInfoList out;
        for (const auto& [w, h] : sizes) out.push_back(picture(w, h));
        return out;
    }
    // The column (1 or 2) each tile went into, in order.
    static std::vector<int> columns(const ImageWaterView& wall) {
        std::vector<int> out;
        for (const auto& tile : wall.tiles()) out.push_back(tile->superview() == wall.firstView() ? 1 : 2);
        return out;
    }
    int files_ = 0;
};

// The contrast ratio of two colours (1 to 21) by their relative luminance, as readability guides
// measure text against its background.
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05;
    const double lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// Whether a tile's caption reads well over the missing picture (the colour at the middle of its
// lower edge, where the caption lies).
void expectReadableOverMissing(const SelfImageVIew& tile) {
    const QImage& missing = pf::Image::named(QStringLiteral("zanwu"))->bitmap();
    const QColor under = missing.pixelColor(missing.width() / 2, missing.height() - 2);
    EXPECT_GE(contrast(tile.caption()->textColor().toQColor(), under), 3.0)
        << "caption " << tile.caption()->textColor().toQColor().name().toStdString() << " over "
        << under.name().toStdString();
}

TEST_F(GalleryWallTest, ATileTakesItsHeightFromThePictureAndHalfTheWallsWidth) {
    auto info = picture(400, 300, QStringLiteral("渠湖"));
    EXPECT_EQ(info->width, 400);
    EXPECT_EQ(info->height, 300);
    EXPECT_EQ(info->description(), QStringLiteral("thumbURL:%1 width:400.000000 height:300.000000").arg(info->thumbUrl));

    ImageWaterView wall({info}, {0, 64, 320, 568});
    ASSERT_EQ(wall.tiles().size(), 1u);
    SelfImageVIew& tile = *wall.tiles().front();
    EXPECT_EQ(wall.columnWidth(), 160);
    EXPECT_EQ(tile.frame(), (pf::Rect{0, 0, 160, 121}));
    EXPECT_EQ(tile.imageView()->frame(), (pf::Rect{2, 2, 156, 117}));
    EXPECT_EQ(tile.caption()->frame(), (pf::Rect{2, 101, 156, 20}));
    EXPECT_EQ(tile.caption()->text(), "渠湖");
    // The picture arrives decoded for the tile at two pixels per point, not whole.
    ASSERT_TRUE(waitFor([&] { return tile.imageView()->image() != nullptr; }));
    EXPECT_EQ(tile.imageView()->image()->bitmap().size(), QSize(312, 234));
    EXPECT_EQ(tile.imageView()->image()->size(), (pf::Size{400, 300}));
    EXPECT_EQ(wall.secondView()->frame().x, 160);

    // The screen's wall is 310 wide: its columns are 155, so nothing lies beyond its right edge.
    ImageWaterView narrow({info}, {5, 64, 310, 568});
    EXPECT_EQ(narrow.columnWidth(), 155);
    EXPECT_EQ(narrow.secondView()->frame(), (pf::Rect{155, 0, 155, 0}));
    EXPECT_EQ(narrow.tiles().front()->frame().width, 155);
    EXPECT_DOUBLE_EQ(narrow.tiles().front()->frame().height, 300.0 * 151 / 400 + 4);
    EXPECT_LE(narrow.secondView()->frame().x + narrow.secondView()->frame().width, narrow.frame().width);
}

TEST_F(GalleryWallTest, EachTileGoesToTheShorterColumnAndTheSecondOnEqualHeights) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
        std::vector<int> columns;
        double contentHeight;  // the taller column + 70
    };
    const Case cases[] = {
        {"three equal", {{400, 300}, {400, 300}, {400, 300}}, {1, 2, 2}, 242 + 70},
        {"a tall second", {{400, 300}, {400, 600}, {400, 300}, {400, 300}}, {1, 2, 1, 2}, 359 + 70},
        {"first column strictly shorter", {{400, 600}, {400, 300}, {400, 300}, {400, 100}}, {1, 2, 2, 1}, 281 + 70},
        {"empty first page", {}, {}, 71},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageWaterView wall(pictures(c.sizes), {0, 64, 320, 568});
        EXPECT_EQ(columns(wall), c.columns);
        EXPECT_EQ(wall.countImage(), static_cast<int>(c.sizes.size()));
        EXPECT_DOUBLE_EQ(wall.contentSize().height, c.contentHeight);
    }
}

TEST_F(GalleryWallTest, AppendedPagesContinueTheColumnsAndEndTheContentAtTheTallerColumn) {
    ImageWaterView wall(pictures({{400, 300}, {400, 300}, {400, 300}}), {0, 64, 320, 568});
    ASSERT_EQ(wall.contentSize().height, 312);
    wall.loadNextPage(pictures({{400, 300}}));
    EXPECT_EQ(columns(wall), (std::vector<int>{1, 2, 2, 1}));
    EXPECT_EQ(wall.tiles().back()->frame().y, 121);
    EXPECT_EQ(wall.countImage(), 4);
    EXPECT_EQ(wall.contentSize().height, 242) << "no margin after an appended page";
    wall.loadNextPage(pictures({{400, 600}, {400, 300}}));
    EXPECT_EQ(columns(wall), (std::vector<int>{1, 2, 2, 1, 2, 1}));
    EXPECT_EQ(wall.contentSize().height, 480);
    EXPECT_EQ(wall.arrayImage().size(), 6u);

    wall.refreshView(pictures({{400, 300}}));
    EXPECT_EQ(wall.countImage(), 1);
    EXPECT_EQ(wall.contentSize().height, 191);
}

// A picture that cannot be shown keeps its place on the wall: a square tile with its caption and
// the "missing" picture, whether its file never came, is no whole picture, or needs more memory
// than the decoder may hold (found from its header, or when its decode does not fit the budget).
TEST_F(GalleryWallTest, APictureThatCannotBeShownKeepsASquareTileWithTheMissingPicture) {
    const auto missingPicture = pf::Image::named(QStringLiteral("zanwu"));
    ASSERT_NE(missingPicture, nullptr);
    const auto infoOf = [](const QString& path) {
        return ImageInfo::initWithDic(pf::Value(pf::Dictionary{{QStringLiteral("imgPath"), path},
                                                               {QStringLiteral("name"), QStringLiteral("坏")}}));
    };
    const auto fileOf = [](const char* name, const std::string& bytes) {
        QFile file(QDir(pf::home::documents()).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return file.fileName();
    };
    QDir().mkpath(pf::home::documents());
    const std::string whole = devserver::hostile::jpeg(400, 300);
    struct Bad {
        const char* name;
        QString path;
    } bad[] = {
        {"no download", QString()},
        {"cut short", fileOf("cut.jpg", devserver::hostile::cut(whole, 0.4))},
        {"claims 60000 x 60000", fileOf("bomb.png", devserver::hostile::pngClaiming(60000, 60000))},
        {"16-bit 5600 x 5600", fileOf("deep.png", devserver::hostile::pngRows(5600, 5600, 16, false))},
        {"an SVG", fileOf("drawing.svg", devserver::hostile::svg(400, 300))},
    };
    ImageInfoList list = pictures({{400, 300}});
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        auto info = infoOf(b.path);
        EXPECT_EQ(info->width, 0);
        EXPECT_FALSE(info->hasImage());
        list.push_back(info);
    }
    ImageWaterView wall(list, {0, 64, 320, 568});
    ASSERT_EQ(wall.countImage(), 6);
    EXPECT_EQ(columns(wall), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    for (size_t i = 1; i < wall.tiles().size(); ++i) {
        SCOPED_TRACE(bad[i - 1].name);
        const SelfImageVIew& tile = *wall.tiles()[i];
        EXPECT_EQ(tile.frame().height, 160) << "a square of the column";
        EXPECT_EQ(tile.imageView()->frame(), (pf::Rect{2, 2, 156, 156}));
        EXPECT_EQ(tile.imageView()->image(), missingPicture);
        EXPECT_EQ(tile.caption()->text(), "坏");
        expectReadableOverMissing(tile);
    }
    wall.loadNextPage({infoOf(QString())});
    EXPECT_EQ(wall.countImage(), 7);
    EXPECT_EQ(wall.tiles().back()->imageView()->image(), missingPicture);

    // A picture whose header passes but whose decode does not fit the budget when the tile loads it
    // (here a budget smaller than its 11 MB) shows the missing picture once its load ends.
    auto deep = infoOf(fileOf("deep-small.png", devserver::hostile::pngRows(1200, 1200, 16, false)));
    ASSERT_TRUE(deep->hasImage());
    pf::picture::budget::setLimit(4 * 1024 * 1024);
    ImageWaterView later({deep}, {0, 64, 320, 568});
    const bool ended = waitFor([] { return pf::runloop::busyCount() == 0; });
    pf::picture::budget::setLimit(0);
    ASSERT_TRUE(ended);
    EXPECT_EQ(later.tiles().front()->imageView()->image(), missingPicture);
    expectReadableOverMissing(*later.tiles().front());
}

class Taps : public ImageClickDelegate {
public:
    void imageClicked(const std::shared_ptr<ImageInfo>& info) override { tapped.push_back(info); }
    ImageInfoList tapped;
};

TEST_F(GalleryWallTest, ATileReportsItsPictureAsSoonAsATouchBeginsOnItButNeverForADrag) {
    ImageInfoList list = pictures(std::vector<std::pair<int, int>>(12, {400, 300}));  // taller than the wall
    auto wall = std::make_shared<ImageWaterView>(list, pf::Rect{0, 64, 320, 504});
    Taps taps;
    wall->setImageDelegate(&taps);
    pf::Window window(pf::Screen::main().bounds());
    window.addSubview(wall);
    window.makeKeyAndVisible();
    // Held still, the touch begins on the tile once the wall is sure it is no drag.
    window.touchDown({240, 64 + 50});
    advance(pf::ScrollView::contentTouchDelay);
    ASSERT_EQ(taps.tapped.size(), 1u) << "before the touch ends";
    EXPECT_EQ(taps.tapped.front(), list[1]);
    window.touchUp({240, 64 + 50});
    EXPECT_EQ(taps.tapped.size(), 1u);

    // A drag scrolls the wall and reports nothing; a quick tap reports its tile.
    window.drag({240, 64 + 200}, {240, 64 + 50});
    EXPECT_EQ(taps.tapped.size(), 1u);
    EXPECT_EQ(wall->contentOffset().y, 150);
    advance(1);
    window.tap({80, 64 + 50});  // 200 points down the first column: its second tile
    ASSERT_EQ(taps.tapped.size(), 2u);
    EXPECT_EQ(taps.tapped.back(), list[3]);
}

}  // namespace
