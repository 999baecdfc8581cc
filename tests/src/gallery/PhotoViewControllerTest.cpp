// The photo viewer: its geometry, which picture is on screen, fitting and zooming a page (its
// picture decoded off the main thread), the bars, and saving the picture on screen to the photo
// album.

#include "devserver/MemberServices.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/share/ShareKit.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/config/SysConfig.h"
#include "src/gallery/PhotoViewController.h"
#include "tests/support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

namespace {

// Each test gets a fresh root controller in the fixture's window, presents a PhotoViewController
// on it through open(), and TearDown undoes everything the tests change: overlays, share kit,
// plist path, SysConfig and the devserver, so the next test starts from defaults.
class PhotoViewerTest : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        // The root is installed and laid out before any test presents the viewer, so the viewer's
        // frames are computed against the window's 320 × 568 bounds.
        WindowFixture::SetUp();
        root = std::make_shared<pf::ViewController>();
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // Overlays go first, while the viewer that raised them still exists; the viewer is dropped
        // before root, the controller it was presented on.
        pf::AlertView::dismissAll();
        pf::ActionSheet::dismissAll();
        viewer.reset();
        root.reset();
        pf::ShareKit::reset();
        // serveShares points the bundle at a written Info.plist; clearing the path and resetting
        // SysConfig keeps that link out of later tests.
        pf::bundle::setInfoPlistPath(QString());
        SysConfig::reset();
        server.stop();
        WindowFixture::TearDown();
    }

    // The devserver's share service, the kit registered with it and the site link configured.
    void serveShares(bool qqClient) {
        // The server starts and gets its member services only on the first call; the share test
        // calls this once per case and again afterwards, and later calls only rewrite the
        // configuration.
        if (server.port() <= 0) {
            ASSERT_GT(server.start(), 0);
            ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        }
        const QString origin = QString::fromStdString(server.origin());
        // The share test later expects every share's url to be exactly this origin plus "/".
        pf::Dictionary config{{"Authority Site", pf::Value(origin + "/")}};
        const QString plist = QDir(pf::home::path()).filePath("Info.plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(config), plist));
        pf::bundle::setInfoPlistPath(plist);
        // SysConfig is reset after the plist path changes, so nothing it read earlier carries
        // over.
        SysConfig::reset();
        // The kit is reset before connecting, so platforms from a previous case do not stay
        // registered.
        pf::ShareKit::reset();
        pf::ShareKit::connectSinaWeibo("3000", "weibo-secret", origin + "/weibo/callback");
        pf::ShareKit::connectWeChat("wx42", "wechat-secret");
        pf::ShareKit::connectQZone("100200", "qzone-secret");
        pf::ShareKit::connectQQ("100200");
        // The share test shows the effect: the QQ空间 button is offered only when this is true.
        pf::ShareKit::setQQClientInstalled(qqClient);
        // Shares go to the devserver; the test reads them back from the requests to
        // "/share/weibo/share".
        pf::ShareKit::setServiceAddress(origin + "/share/");
    }

    // An empty string when no alert is up, so a comparison fails instead of dereferencing null.
    QString alertTitle() const { return pf::AlertView::topAlert() ? pf::AlertView::topAlert()->title() : QString(); }
    QStringList sheetTitles() const {
        QStringList titles;
        pf::ActionSheet* sheet = pf::ActionSheet::topSheet();
        // Titles come in button order; with no sheet on screen the list is empty.
        for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i) titles << sheet->buttonTitleAtIndex(i);
        return titles;
    }

    // A picture file of the given size under Documents.
    QString picture(const QString& name, int w, int h, QColor colour = Qt::darkGreen) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = QDir(pf::home::documents()).filePath(name);
        // PNG, so the saved file keeps the exact pixel size the save tests compare.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    // Opens the viewer on `count` pictures at `index`, named "第N张".
    PhotoViewController& open(int count, int index) {
        QStringList paths, names;
        for (int i = 0; i < count; ++i) {
            // Each picture is 10 points wider than the one before: index 2 is 420 × 300, which is
            // how the save test knows the album holds the third picture.
            paths << picture(QStringLiteral("p%1.png").arg(i), 400 + 10 * i, 300);
            names << QStringLiteral("第%1张").arg(i + 1);
        }
        // The root is passed in; the geometry test checks that the viewer's delegate() is that
        // same pointer.
        viewer = std::make_shared<PhotoViewController>(paths, root.get(), index);
        viewer->setPicTitleArray(names);
        root->presentViewController(viewer, true);
        // One second lets the presentation finish; settled() then waits for decodes and
        // layoutIfNeeded makes frames final before tests read them.
        advance(1);
        EXPECT_TRUE(settled());
        window->layoutIfNeeded();
        return *viewer;
    }
    // Every picture on its way has reached its page (or whoever asked for it).
    static bool settled() { return waitFor([] { return pf::runloop::busyCount() == 0; }); }
    // Polls until the page reports its picture loaded, or waitFor gives up.
    static bool loaded(PhotoImageScrollView& page) { return waitFor([&] { return page.isImageLoaded(); }); }

    std::shared_ptr<pf::ViewController> root;
    // Held here so the viewer outlives open(), which returns only a reference to it.
    std::shared_ptr<PhotoViewController> viewer;
    devserver::DevServer server;
    devserver::MemberServices services;
};

TEST_F(PhotoViewerTest, PagedViewIsWiderThanTheScreenAndPagesLie20PointsApart) {
    PhotoViewController& v = open(5, 0);
    pf::ScrollView* pager = v.pageScrollView();
    ASSERT_NE(pager, nullptr);
    // The pager runs 10 points past each screen edge: 320 + 2 × 10 = 340 per page, so five pages
    // give 1700, and page 3 lies at 3 × 340 + 10 = 1030.
    EXPECT_EQ(pager->frame(), (pf::Rect{-10, 0, 340, 568}));
    EXPECT_EQ(pager->contentSize(), (pf::Size{1700, 568}));
    EXPECT_EQ(v.frameForPageAtIndex(3), (pf::Rect{1030, 0, 320, 568}));
    EXPECT_EQ(v.frameForPageScrollViewAtIndex(3), (pf::Rect{1030, 0, 320, 320}));
    EXPECT_EQ(v.showType(), 1);
    EXPECT_EQ(v.delegate(), root.get());
}

TEST_F(PhotoViewerTest, OpensAtTheGivenPictureWithItsName) {
    PhotoViewController& v = open(5, 3);
    EXPECT_EQ(root->presentedViewController(), &v);
    // An offset of 3 × 340 = 1020 puts page 3 exactly on screen, so it is the only visible page.
    EXPECT_DOUBLE_EQ(v.pageScrollView()->contentOffset().x, 3 * 340);
    EXPECT_EQ(v.currentPag(), 3);
    ASSERT_NE(v.pageForIndex(3), nullptr);
    EXPECT_EQ(v.pageForIndex(3)->frame(), (pf::Rect{1030, 0, 320, 568}));
    EXPECT_EQ(v.visiblePages().size(), 1u);
    EXPECT_EQ(v.tagName()->text(), QStringLiteral("第4张"));
}

TEST_F(PhotoViewerTest, TheTitleFollowsThePictureOnScreen) {
    PhotoViewController& v = open(5, 0);
    EXPECT_EQ(v.tagName()->text(), QStringLiteral("第1张"));
    // Half-way to the third picture and beyond: the nearer page counts.
    struct Case {
        double offset;
        int index;
    } cases[] = {{340, 1}, {2 * 340 + 100, 2}, {2 * 340 + 200, 3}, {4 * 340, 4}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        v.pageScrollView()->setContentOffset({c.offset, 0});
        EXPECT_EQ(v.currentPag(), c.index);
        // The title is read only after settling, because a name appears once its picture has
        // loaded.
        ASSERT_TRUE(settled());
        EXPECT_EQ(v.tagName()->text(), QStringLiteral("第%1张").arg(c.index + 1));
    }
    // Pages that left the screen wait for reuse.
    EXPECT_EQ(v.visiblePages().size(), 1u);
    // After moving through all five pages, those off screen sit in recycledPages rather than
    // visiblePages.
    EXPECT_FALSE(v.recycledPages().empty());
}

TEST_F(PhotoViewerTest, ANameAppearsOnceItsPictureHasLoaded) {
    ASSERT_GT(server.start(), 0);
    QImage bitmap(400, 300, QImage::Format_RGB32);
    bitmap.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    bitmap.save(&buffer, "PNG");
    devserver::Answer slow{200, png.toStdString(), "image/png"};
    // The 0.2 s delay keeps the download in flight, so the empty title can be seen before the
    // picture arrives.
    slow.delaySeconds = 0.2;
    server.answer("GET", "/upload/far.png", slow);
    viewer = std::make_shared<PhotoViewController>(
        QStringList{QString::fromStdString(server.origin() + "/upload/far.png")}, nullptr, 0);
    viewer->setPicTitleArray({QStringLiteral("远山")});
    root->presentViewController(viewer, false);
    // Right after presenting, the download has not finished, so the title is still empty.
    EXPECT_TRUE(viewer->tagName()->text().isEmpty());
    ASSERT_TRUE(waitFor([&] { return viewer->pageForIndex(0) && viewer->pageForIndex(0)->isImageLoaded(); }));
    EXPECT_EQ(viewer->tagName()->text(), QStringLiteral("远山"));
    // 400 × 300 fitted to the 320-wide page: 320 × 240.
    EXPECT_EQ(viewer->pageForIndex(0)->imageView()->frame().size(), (pf::Size{320, 240}));
}

TEST_F(PhotoViewerTest, APageFitsItsPictureAndADoubleTapZoomsAboutThePoint) {
    auto page = std::make_shared<PhotoImageScrollView>(nullptr);
    page->setFrame({0, 0, 320, 480});
    place(page);
    page->displayImage(picture("wide.png", 1000, 500), QString());
    // Checked at once after the call, before any wait, to show the decode is not synchronous.
    EXPECT_FALSE(page->isImageLoaded()) << "the file is decoded on the background queue, not in the call";
    ASSERT_TRUE(loaded(*page));
    window->layoutIfNeeded();
    // 1000 × 500 fitted to 320 wide is 320 × 160, centred in 480: (480 − 160) ÷ 2 = 160.
    EXPECT_EQ(page->imageView()->frame(), (pf::Rect{0, 160, 320, 160}));
    EXPECT_DOUBLE_EQ(page->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);

    // At the smallest zoom: the page's size ÷ 2.5 about the point, kept off negative origins.
    EXPECT_EQ(page->zoomRectWithCenter({160, 240}), (pf::Rect{96, 144, 128, 192}));
    // Centred on (20, 30), the 128 × 192 rect would start at (−44, −66); both are clamped to 0.
    // Centred on (160, 240) it starts at 160 − 64 = 96 and 240 − 96 = 144.
    EXPECT_EQ(page->zoomRectWithCenter({20, 30}), (pf::Rect{0, 0, 128, 192}));
    // Two taps in a row make a double tap, which zooms to the 2.5 maximum.
    window->tap({160, 240});
    window->tap({160, 240});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.5);
    // Zoomed in: the next double tap aims at the page's whole size, which is the smallest zoom.
    EXPECT_EQ(page->zoomRectWithCenter({160, 240}), (pf::Rect{0, 0, 320, 480}));
    // The pause keeps the next pair from joining the previous taps.
    advance(1);
    window->tap({160, 240});
    window->tap({160, 240});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
}

TEST_F(PhotoViewerTest, ZoomLimitsFollowTheScreenScaleAndTheSmallestNeverExceedsTheLargest) {
    // The pages below expect 2.5 as their maximum, the value for a screen scale of 2.
    EXPECT_DOUBLE_EQ(PhotoImageScrollView::maximumZoomForScreenScale(2), 2.5);
    EXPECT_DOUBLE_EQ(PhotoImageScrollView::maximumZoomForScreenScale(1), 5);
    struct Case {
        const char* name;
        QString path;
        double minimum;
    } cases[] = {
        {"a picture fitted to the page", picture("tall.png", 300, 900), 1},
        // The placeholder's 120 × 90 would need 320 ÷ 120 = 2.67: lowered to the largest zoom.
        {"a file that cannot be read", QDir(pf::home::documents()).filePath("missing.png"), 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<PhotoImageScrollView>(nullptr);
        page->setFrame({0, 0, 320, 480});
        page->displayImage(c.path, QString());
        // Even the unreadable file ends loaded, showing the placeholder, so the wait does not time
        // out.
        ASSERT_TRUE(loaded(*page));
        EXPECT_DOUBLE_EQ(page->maximumZoomScale(), 2.5);
        EXPECT_DOUBLE_EQ(page->minimumZoomScale(), c.minimum);
        // The rule the test is named after: the smallest zoom never exceeds the largest, whatever
        // the picture.
        EXPECT_LE(page->minimumZoomScale(), page->maximumZoomScale());
    }
}

TEST_F(PhotoViewerTest, ASingleTapShowsOrHidesTheBarsOnceNoSecondTapCame) {
    PhotoViewController& v = open(2, 0);
    // The bars start hidden: the title above the top edge, the tool bar at or below the bottom.
    EXPECT_LT(v.titleView()->frame().y, 0);
    EXPECT_GE(v.toolView()->frame().y, 568);
    window->tap({160, 300});
    // Checked before the pause: the single tap is not acted on while a second tap could still make
    // it a double.
    EXPECT_LT(v.titleView()->frame().y, 0);  // a double tap may still come
    advance(1);
    EXPECT_EQ(v.titleView()->frame(), (pf::Rect{0, 0, 320, 64}));
    // A 44-point tool bar ending at the bottom of the 568-point screen starts at 524.
    EXPECT_EQ(v.toolView()->frame(), (pf::Rect{0, 568 - 44, 320, 44}));
    // A double tap zooms and leaves the bars.
    window->tap({160, 300});
    window->tap({160, 300});
    advance(1);
    EXPECT_EQ(v.titleView()->frame().y, 0);
    // A zoom above 1 shows the double tap zoomed instead of toggling the bars.
    EXPECT_GT(v.pageForIndex(0)->zoomScale(), 1);
    window->tap({160, 300});
    advance(1);
    EXPECT_LT(v.titleView()->frame().y, 0);
    EXPECT_GE(v.toolView()->frame().y, 568);
}

TEST_F(PhotoViewerTest, SaveStoresThePictureOnScreenAndSaysSoOnlyOnceTheAlbumHasIt) {
    PhotoViewController& v = open(3, 0);
    // Offset 2 × 340 puts the third picture, 420 × 300, on screen, and the save must take that
    // one.
    v.pageScrollView()->setContentOffset({2 * 340, 0});
    v.savePic();
    // Null straight after the call: the alert waits for the album's answer.
    EXPECT_EQ(pf::AlertView::topAlert(), nullptr);  // the album answers later
    ASSERT_TRUE(waitFor([&] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), QStringLiteral("存储照片成功"));
    EXPECT_EQ(pf::AlertView::topAlert()->message(), QStringLiteral("您已将照片存储于图片库中，打开照片程序即可查看。"));
    const QStringList saved = pf::PhotoAlbum::photos();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(QImage(saved[0]).size(), QSize(420, 300));  // the third picture
    pf::AlertView::dismissAll();

    // The album cannot be written: a file stands where its folder would be.
    QDir(pf::home::path()).removeRecursively();
    QDir().mkpath(pf::home::path());
    // An ordinary file named "Media" under home, so the album cannot be written.
    QFile blocker(QDir(pf::home::path()).filePath("Media"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    v.savePic();
    ASSERT_TRUE(waitFor([&] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), QStringLiteral("存储照片失败"));
}

// The save button on a disk that fills while the picture is written: the album keeps nothing of it
// (no empty or cut picture), the viewer says the save failed, and with room the same tap saves it.
TEST_F(PhotoViewerTest, ASaveThatTheDiskCannotHoldKeepsNothingAndSaysSo) {
    PhotoViewController& v = open(2, 0);
    // A single tap and a pause show the tool bar, so its save button can be hit.
    window->tap({160, 300});
    advance(1);
    ASSERT_EQ(v.toolView()->frame().y, 568 - 44);
    // A point inside the button, converted out of its own coordinates for window->tap.
    const pf::Point save = v.saveButton()->convertPoint({40, 22}, nullptr);
    const QDir album(pf::PhotoAlbum::folder());
    // No room at all, then 300 bytes; both runs must fail the same way.
    for (const qint64 room : {0LL, 300LL}) {
        SCOPED_TRACE(room);
        pf::disk::setSpaceLeft(room);
        window->tap(save);
        ASSERT_TRUE(waitFor([&] { return pf::AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(alertTitle(), QStringLiteral("存储照片失败"));
        // Hidden files are listed too, so a leftover partial file would also fail the check.
        EXPECT_TRUE(album.entryList(QDir::Files | QDir::Hidden).isEmpty()) << album.entryList(QDir::Files | QDir::Hidden).join(",").toStdString();
        pf::AlertView::dismissAll();
        advance(1);
    }
    // With room restored, the same tap saves the first picture, 400 × 300.
    pf::disk::reset();
    window->tap(save);
    ASSERT_TRUE(waitFor([&] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), QStringLiteral("存储照片成功"));
    ASSERT_EQ(pf::PhotoAlbum::photos().size(), 1);
    EXPECT_EQ(QImage(pf::PhotoAlbum::photos()[0]).size(), QSize(400, 300));
}

TEST_F(PhotoViewerTest, SaveOfAPictureThatCannotBeReadFails) {
    // The path is never written, so the viewer has no readable picture to save.
    viewer = std::make_shared<PhotoViewController>(QStringList{QDir(pf::home::documents()).filePath("gone.png")},
                                                   nullptr, 0);
    root->presentViewController(viewer, false);
    advance(1);
    viewer->savePic();
    ASSERT_TRUE(waitFor([&] { return pf::AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(alertTitle(), QStringLiteral("存储照片失败"));
    EXPECT_TRUE(pf::PhotoAlbum::photos().isEmpty());
}

TEST_F(PhotoViewerTest, ShareOffersThePlatformsAndSendsThePictureOnScreen) {
    // With the QQ client installed, QQ空间 sits between 腾讯微博 and 微信好友; without it, it is left out.
    struct Case {
        bool qqClient;
        QStringList titles;
    } cases[] = {
        {true, {"新浪微博", "腾讯微博", "QQ空间", "微信好友", "微信朋友圈", "取消"}},
        {false, {"新浪微博", "腾讯微博", "微信好友", "微信朋友圈", "取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qqClient);
        serveShares(c.qqClient);
        PhotoViewController& v = open(2, 0);
        v.sharePic();
        ASSERT_TRUE(waitFor([] { return pf::ActionSheet::topSheet() != nullptr; }));
        EXPECT_EQ(sheetTitles(), c.titles);
        pf::ActionSheet::dismissAll();
        // The viewer is dismissed so the next case presents a fresh one on root.
        root->dismissViewController(false);
        advance(1);
    }

    // A picture without a name goes out with the title " ", redrawn at 320 × 600 as JPEG.
    serveShares(true);
    // Opening at index 1 puts b.png on screen, whose title is empty; the share must carry that
    // picture and title.
    viewer = std::make_shared<PhotoViewController>(QStringList{picture("a.png", 400, 300), picture("b.png", 500, 300)},
                                                   nullptr, 1);
    viewer->setPicTitleArray({QStringLiteral("第一张"), QString()});
    root->presentViewController(viewer, false);
    advance(1);
    viewer->sharePic();
    ASSERT_TRUE(waitFor([] { return pf::ActionSheet::topSheet() != nullptr; }));
    ASSERT_EQ(sheetTitles().value(0), QStringLiteral("新浪微博"));
    // Button 0 is 新浪微博, so the share goes out on the weibo platform.
    pf::ActionSheet::topSheet()->tapButton(0);
    // The HUD is attached to the viewer's view once the share has an outcome.
    ASSERT_TRUE(waitFor([&] { return pf::ProgressHUD::HUDForView(viewer->view()) != nullptr; }));
    EXPECT_EQ(pf::ProgressHUD::HUDForView(viewer->view())->labelText(), QStringLiteral("分享成功"));
    const auto shares = services.shares->shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].platform, "weibo");
    EXPECT_EQ(shares[0].title, " ");
    EXPECT_EQ(shares[0].text, "无内容");
    EXPECT_EQ(shares[0].description, "旅游");
    EXPECT_EQ(shares[0].mediaType, "news");
    // The url is the "Authority Site" written into Info.plist by serveShares.
    EXPECT_EQ(shares[0].url, server.origin() + "/");
    EXPECT_EQ(shares[0].imageType, "image/jpeg");
    const auto sent = server.requestsTo("/share/weibo/share");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_NE(sent[0].file("image"), nullptr);
    const QByteArray jpeg = QByteArray::fromStdString(sent[0].file("image")->content);
    // The 500 × 300 picture arrives at 320 × 600, as the comment above states.
    EXPECT_EQ(QImage::fromData(jpeg).size(), QSize(320, 600));
    advance(3);
    // Three seconds later the HUD has gone.
    EXPECT_EQ(pf::ProgressHUD::HUDForView(viewer->view()), nullptr);
}

TEST_F(PhotoViewerTest, ATurnToLandscapeKeepsThePictureOnScreenAndLaysTheBarsOutWide) {
    PhotoViewController& v = open(4, 2);
    v.willRotateToInterfaceOrientation(pf::InterfaceOrientation::LandscapeLeft, 0.3);
    // willRotate alone does not switch the viewer; isHorizontal flips only in willAnimateRotation.
    EXPECT_FALSE(v.isHorizontal());
    v.willAnimateRotationToInterfaceOrientation(pf::InterfaceOrientation::LandscapeLeft, 0.3);
    EXPECT_TRUE(v.isHorizontal());
    EXPECT_DOUBLE_EQ(v.titleView()->frame().width, 568);
    EXPECT_EQ(v.toolView()->frame(), (pf::Rect{0, 300, 568, 44}));
    EXPECT_DOUBLE_EQ(v.pageScrollView()->contentOffset().x, 2 * 340);
    ASSERT_NE(v.pageForIndex(2), nullptr);
    // Page 2 keeps its place, 2 × 340 + 10 = 690, and is laid out 320 × 320.
    EXPECT_EQ(v.pageForIndex(2)->frame(), (pf::Rect{690, 0, 320, 320}));
    EXPECT_DOUBLE_EQ(v.pageForIndex(2)->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(v.pageForIndex(2)->maximumZoomScale(), 2.5);
    // Scrolling keeps the landscape pages.
    v.pageScrollView()->setContentOffset({3 * 340, 0});
    ASSERT_NE(v.pageForIndex(3), nullptr);
    EXPECT_DOUBLE_EQ(v.pageForIndex(3)->frame().height, 320);
    ASSERT_TRUE(settled());
    // Checked again after settling, so loading page 3's picture does not undo its landscape
    // height.
    EXPECT_DOUBLE_EQ(v.pageForIndex(3)->frame().height, 320);
    EXPECT_EQ(v.tagName()->text(), QStringLiteral("第4张"));
}

}  // namespace
