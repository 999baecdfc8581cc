// The star rating and the list row, and a table of rows whose pictures come from the content
// server, painted.
#include "ScreenFixture.h"

#include "devserver/DevServer.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/render/Renderer.h"
#include "platform/ui/lists/TableView.h"
#include "src/config/SysConfig.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/OStart.h"
#include "src/widgets/UIImageView+AFNLocal.h"

#include <QBuffer>
#include <QDir>

#include <gtest/gtest.h>

using namespace pf;

namespace {

using devserver::Answer;

// Which stars show filled ('*') and empty ('.').
QString starsShown(const OStart& stars) {
    // Produces one character per star view in order. '?' marks a view whose image is neither the
    // filled nor the empty name, as happens before the names are set.
    QString out;
    for (const auto& v : stars.imageViews()) {
        if (v->image() == Image::named("youxin")) out += '*';
        else if (v->image() == Image::named("meixin")) out += '.';
        else out += '?';
    }
    return out;
}

class ListRowTest : public screentest::ScreenFixture {};

// Names set after a rating only apply at the next setStar. Ratings are clamped to 0…5, so -1 keeps
// 0 and 6 or 7 keep 5; the first kept stars show filled and the rest empty, e.g. 3 gives "***..".
TEST_F(ListRowTest, RatingIsClampedAndShownAsFilledThenEmptyStars) {
    OStart stars(Rect{0, 0, 100, 20});
    ASSERT_EQ(stars.imageViews().size(), 5u);
    // The five star views are the first five subviews, in the same order as imageViews.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(stars.subviews()[i], stars.imageViews()[i]);
    stars.setStar(2);
    EXPECT_EQ(starsShown(stars), "?????") << "no names yet";
    stars.setWholeStart("youxin");
    stars.setNullStart("meixin");
    EXPECT_EQ(starsShown(stars), "?????") << "names take effect at the next rating";
    const std::tuple<int, int, QString> cases[] = {
        {-1, 0, "....."}, {0, 0, "....."}, {3, 3, "***.."}, {5, 5, "*****"}, {6, 5, "*****"}, {7, 5, "*****"},
    };
    for (const auto& [set, kept, shown] : cases) {
        stars.setStar(set);
        EXPECT_EQ(stars.star(), kept) << set;
        EXPECT_EQ(starsShown(stars), shown) << set;
    }
}

// Each star is a square with a side of a fifth of the width, centred in its fifth. At 100 × 20
// that is 20 × 20 with centres at x 10, 30 … 90. At 50 × 30 the side is 10, so star 4 sits at x 40
// and at y (30 − 10) / 2 = 10.
TEST_F(ListRowTest, StarsAreSquaresOfAFifthOfTheWidthCentredInTheirFifth) {
    auto stars = std::make_shared<OStart>(Rect{0, 0, 100, 20});
    stars->layoutIfNeeded();
    for (int i = 0; i < 5; ++i) {
        const Rect f = stars->imageViews()[i]->frame();
        EXPECT_EQ(f.size(), (Size{20, 20})) << i;
        EXPECT_EQ(f.center(), (Point{10.0 + 20 * i, 10})) << i;
    }
    stars->setFrame({0, 0, 50, 30});
    stars->layoutIfNeeded();
    EXPECT_EQ(stars->imageViews()[4]->frame(), (Rect{40, 10, 10, 10}));
}

// A cell dequeued from the registered layout must have every outlet inside it. Its star view is
// built inside starView with both image names and fills starView's bounds after layout. The cell
// keeps a rating of 9 as given, while the stars clamp it to 5.
TEST_F(ListRowTest, RowFromItsLayoutHasItsOutletsAndStars) {
    TableView table(Rect{0, 0, 320, 400});
    table.registerNib(Nib::named(ImageTitleContentCell::layoutName), ImageTitleContentCell::layoutName);
    auto cell = std::dynamic_pointer_cast<ImageTitleContentCell>(
        table.dequeueReusableCell(ImageTitleContentCell::layoutName));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), ImageTitleContentCell::layoutName);
    for (View* outlet : std::initializer_list<View*>{cell->imageShow(), cell->lbName(), cell->lbTel(),
                                                      cell->lbAddress(), cell->lbDistance(), cell->starView(),
                                                      cell->mask()}) {
        ASSERT_NE(outlet, nullptr);
        EXPECT_TRUE(outlet->isDescendantOfView(cell.get()));
    }
    ASSERT_NE(cell->oStar(), nullptr);
    EXPECT_EQ(cell->oStar()->superview(), cell->starView());
    EXPECT_EQ(cell->oStar()->wholeStart(), "youxin");
    EXPECT_EQ(cell->oStar()->nullStart(), "meixin");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->oStar()->frame(), cell->starView()->bounds());

    cell->setStar(4);
    EXPECT_EQ(cell->star(), 4);
    EXPECT_EQ(starsShown(*cell->oStar()), "****.");
    cell->setStar(9);
    EXPECT_EQ(cell->star(), 9);
    EXPECT_EQ(cell->oStar()->star(), 5);
}

// A cell loaded straight from the layout starts with showStar false, starView transparent and the
// mask hidden. Showing sets alpha 1 and unhides the mask; hiding sets alpha 0 but never hides the
// mask again.
TEST_F(ListRowTest, ShowingStarsRevealsThemAndTheMaskAndHidingLeavesTheMask) {
    auto views = Nib::load(ImageTitleContentCell::layoutName, nullptr);
    ASSERT_EQ(views.size(), 1u);
    auto cell = std::dynamic_pointer_cast<ImageTitleContentCell>(views[0]);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->showStar());
    EXPECT_EQ(cell->starView()->alpha(), 0);
    EXPECT_TRUE(cell->mask()->isHidden());

    cell->setShowStar(true);
    EXPECT_EQ(cell->starView()->alpha(), 1);
    EXPECT_FALSE(cell->mask()->isHidden());
    cell->setShowStar(false);
    EXPECT_EQ(cell->starView()->alpha(), 0);
    EXPECT_FALSE(cell->mask()->isHidden()) << "the mask keeps its state";

    // The value it already has changes nothing.
    cell->starView()->setAlpha(0.5);
    cell->mask()->setHidden(true);
    cell->setShowStar(false);
    EXPECT_EQ(cell->starView()->alpha(), 0.5);
    // This makes showStar true, so the call after the next alpha change is the repeat being
    // checked.
    cell->setShowStar(true);
    cell->starView()->setAlpha(0.5);
    cell->setShowStar(true);
    EXPECT_EQ(cell->starView()->alpha(), 0.5);
}

// A table of rows whose pictures are served by the content server.
class Places : public TableViewDataSource, public TableViewDelegate {
public:
    // whole picks the loader that takes a full address instead of a path joined to the configured
    // base. A star of -1 means the row shows no stars.
    struct Place {
        QString name;
        QString picture;  // a path relative to "Web IMG", or a whole address
        bool whole = false;
        int star = -1;
    };
    std::vector<Place> places;

    int tableViewNumberOfRowsInSection(TableView&, int) override { return static_cast<int>(places.size()); }
    // Each row is filled from places[ip.row]. The relative "/upload/red.png" is served from the
    // server's /img/upload/red.png, which is how the base from "Web IMG" is joined. Stars are set
    // from the row's rating and shown only when it is 0 or more.
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        auto cell = std::dynamic_pointer_cast<ImageTitleContentCell>(
            table.dequeueReusableCell(ImageTitleContentCell::layoutName, ip));
        const Place& p = places[ip.row];
        cell->lbName()->setText(p.name);
        cell->lbTel()->setText(QStringLiteral("0817-1234567"));
        cell->lbDistance()->setText(QStringLiteral("距离%1km").arg(1.5, 0, 'f', 1));
        if (p.whole) setImageWithUrlStringUnAppendingUrl(*cell->imageShow(), p.picture, QStringLiteral("zanwu"));
        else setImageWithUrlString(*cell->imageShow(), p.picture, Image::named("zanwu"));
        cell->setStar(p.star);
        cell->setShowStar(p.star >= 0);
        return cell;
    }
    // At 100 points a row, all three rows fit in the 300-point table and are visible at once.
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath&) override { return 100; }
};

class RowTableTest : public ListRowTest {
protected:
    // The server starts first because origin() needs its port. The image cache is cleared so
    // earlier pictures cannot satisfy these loads, and the written Info.plist points "Web IMG" at
    // the server's /img/. SysConfig is reset after the plist path changes so its next read uses
    // it.
    void SetUp() override {
        ListRowTest::SetUp();
        ASSERT_GT(server.start(), 0);
        pf::RemoteImageLoader::shared().clearCache();
        const QString plist = QDir(pf::home::path()).filePath("Info.plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(pf::Dictionary{{"Web IMG", origin() + "/img/"}}), plist));
        pf::bundle::setInfoPlistPath(plist);
        SysConfig::reset();
    }
    // The server stops and pending events are processed before the plist path, config and cache
    // are restored, so late load callbacks finish inside this test.
    void TearDown() override {
        server.stop();
        pf::runloop::processEvents();
        pf::bundle::setInfoPlistPath(QString());
        SysConfig::reset();
        pf::RemoteImageLoader::shared().clearCache();
        ListRowTest::TearDown();
    }
    QString origin() const { return QString::fromStdString(server.origin()); }
    // Returns a 50 × 40 PNG filled with one colour as an image/png answer, so the colour can be
    // read back from the painted table.
    static Answer png(const QColor& color) {
        QImage image(50, 40, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return Answer::text(bytes.toStdString(), "image/png");
    }
    devserver::DevServer server;
};

// Three rows load a relative picture, a whole address and a path that answers 404. After the run
// loop goes idle, three requests mean each row asked the server once.
TEST_F(RowTableTest, TableOfRowsShowsTheServedPicturesWhenPainted) {
    server.answer("GET", "/img/upload/red.png", png(QColor(220, 30, 30)));
    server.answer("GET", "/cdn/blue.png", png(QColor(30, 30, 220)));
    server.answer("GET", "/img/upload/missing.png", Answer::text("gone", "text/html", 404));
    Places places;
    places.places = {{"岚渠古镇", "/upload/red.png", false, 3},
                     {"岚渠宾馆", origin() + "/cdn/blue.png", true, -1},
                     {"无图景点", "upload/missing.png", false, -1}};
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 300});
    table->registerNib(Nib::named(ImageTitleContentCell::layoutName), ImageTitleContentCell::layoutName);
    table->setDataSource(&places);
    table->setDelegate(&places);
    window->addSubview(table);
    window->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 3u);
    ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(server.requests().size(), 3u);

    // Painted at scale 2, so every point maps to two pixels in the shot.
    const QImage shot = Renderer::renderView(*table, 2.0);
    // The middle of each row's picture (the picture lies at 10, 10 and is 100 × 80 points).
    const auto pictureCentre = [&](int row) {
        auto* cell = static_cast<ImageTitleContentCell*>(table->cellForRowAtIndexPath({0, row}));
        const Rect r = cell->imageShow()->convertRect(cell->imageShow()->bounds(), table.get());
        // Subtracting the table's bounds y takes its scroll offset out of the cell position before
        // scaling to pixels.
        return shot.pixelColor(static_cast<int>(r.midX() * 2), static_cast<int>((r.midY() - table->bounds().y) * 2));
    };
    EXPECT_EQ(pictureCentre(0), QColor(220, 30, 30));
    EXPECT_EQ(pictureCentre(1), QColor(30, 30, 220));
    // The row whose picture failed keeps the placeholder, whose corner is light grey.
    auto* third = static_cast<ImageTitleContentCell*>(table->cellForRowAtIndexPath({0, 2}));
    EXPECT_EQ(third->imageShow()->image(), Image::named("zanwu"));
    const Rect r = third->imageShow()->convertRect(third->imageShow()->bounds(), table.get());
    // The sample is 4 pixels, i.e. 2 points, inside the picture's top-left corner of the failed
    // row.
    EXPECT_EQ(shot.pixelColor(static_cast<int>(r.x * 2) + 4, static_cast<int>(r.y * 2) + 4), QColor(0xeb, 0xeb, 0xeb));

    // Row 0 shows its stars: three filled star images painted in the star area.
    auto* first = static_cast<ImageTitleContentCell*>(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(starsShown(*first->oStar()), "***..");
    // The first star is sampled at the centre of a 16 × 16 square from its origin, scaled by 2.
    const Rect star = first->oStar()->imageViews()[0]->convertRect({0, 0, 16, 16}, table.get());
    EXPECT_EQ(shot.pixelColor(static_cast<int>(star.midX() * 2), static_cast<int>(star.midY() * 2)),
              QColor(0xf5, 0xa6, 0x23));
}

}  // namespace
