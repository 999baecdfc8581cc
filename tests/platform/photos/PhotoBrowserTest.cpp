// The full-screen photo browser: where it opens, paging by swipes, the loading view of each photo,
// the neighbours loaded ahead into the image cache, zooming, saving to the photo album (told only
// once the file is written, or as a failure) and closing.
#include "platform/photos/PhotoBrowser.h"

#include "devserver/DevServer.h"
#include "platform/foundation/AppHome.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/PhotoAlbum.h"
#include "tests/support/WindowFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using devserver::Answer;

// Encodes a solid w×h ARGB image as PNG bytes, used as the server's answer body for each photo.
std::string pngOf(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Records, in order, each index the browser reports as shown, and counts how many times it reports
// that it finished.
struct Recorder : pf::PhotoBrowserDelegate {
    std::vector<int> shown;
    int finished = 0;
    void photoBrowserDidShowPhotoAtIndex(pf::PhotoBrowser&, int index) override { shown.push_back(index); }
    void photoBrowserDidFinish(pf::PhotoBrowser&) override { ++finished; }
};

class PhotoBrowserTest : public lqtest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // `start` must give a listening port above zero before any answer is registered or any URL
        // is built from the origin.
        ASSERT_GT(server.start(), 0);
        // The shared image cache outlives each test, so it is cleared first; otherwise photos
        // cached by an earlier test would be served without any request.
        pf::RemoteImageLoader::shared().clearCache();
        // Registers five 200×100 PNG photos at `/photos/0.png` through `/photos/4.png`.
        for (int i = 0; i < 5; ++i) server.answer("GET", path(i), Answer::text(pngOf(200, 100), "image/png"));
        root = std::make_shared<pf::ViewController>();
        window->setRootViewController(root);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // The browser is released before the root that presented it, and the server is stopped
        // before the cache is cleared again for the next test.
        browser.reset();
        root.reset();
        server.stop();
        pf::RemoteImageLoader::shared().clearCache();
        WindowFixture::TearDown();
    }
    static std::string path(int i) { return "/photos/" + std::to_string(i) + ".png"; }
    QString url(int i) const { return QString::fromStdString(server.origin() + path(i)); }
    QStringList urls(int n) const {
        QStringList out;
        for (int i = 0; i < n; ++i) out << url(i);
        return out;
    }
    // The delegate is set before the start index and the presentation, so the first shown index
    // reaches the recorder.
    void open(int n, int start) {
        browser = std::make_shared<pf::PhotoBrowser>(urls(n));
        browser->setDelegate(&recorder);
        browser->setCurrentPhotoIndex(start);
        root->presentViewController(browser, false);
        window->layoutIfNeeded();
    }
    bool idle() { return waitFor([] { return pf::runloop::busyCount() == 0; }); }
    // Gives an empty string when the browser's view has no HUD or the HUD is not showing, so tests
    // can wait for a toast to appear or vanish.
    QString toastText() {
        pf::ProgressHUD* hud = pf::ProgressHUD::HUDForView(browser->view());
        return hud && hud->isShowing() ? hud->labelText() : QString();
    }

    devserver::DevServer server;
    Recorder recorder;
    std::shared_ptr<pf::ViewController> root;
    std::shared_ptr<pf::PhotoBrowser> browser;
};

TEST_F(PhotoBrowserTest, OpensOnTheStartPhotoWithOnlyItsPageOnScreen) {
    struct Case {
        int count, start, expected;
    };
    // Out-of-range starts are clamped: 7 of 3 photos opens on the last one (2), and -1 opens on
    // the first (0).
    const Case cases[] = {{5, 0, 0}, {5, 3, 3}, {5, 4, 4}, {3, 7, 2}, {3, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " photos from " << c.start);
        recorder.shown.clear();
        open(c.count, c.start);
        EXPECT_EQ(browser->currentIndex(), c.expected);
        // Pages 320 points wide with 20 between them.
        EXPECT_EQ(browser->pagingScrollView()->frame(), (pf::Rect{-10, 0, 340, 568}));
        // Each page steps by 340 points, its 320 of width plus the 20-point gap, so start 3 gives
        // an offset of 1020 and a page frame at x = 1030.
        EXPECT_EQ(browser->pagingScrollView()->contentOffset(), (pf::Point{340.0 * c.expected, 0}));
        ASSERT_NE(browser->pageForIndex(c.expected), nullptr);
        EXPECT_EQ(browser->pageForIndex(c.expected)->frame(), (pf::Rect{340.0 * c.expected + 10, 0, 320, 568}));
        // Only the page on screen exists; none of the others has been built yet.
        for (int i = 0; i < c.count; ++i) {
            if (i != c.expected) {
                EXPECT_EQ(browser->pageForIndex(i), nullptr) << i;
            }
        }
        EXPECT_EQ(browser->titleLabel()->text(), QString("%1 / %2").arg(c.expected + 1).arg(c.count));
        EXPECT_EQ(recorder.shown, std::vector<int>{c.expected});
        ASSERT_TRUE(idle());
        // Dismissed without animation so that the next case opens on a clean root; `shown` is
        // cleared at the top of the loop.
        root->dismissViewController(false);
    }
}

TEST_F(PhotoBrowserTest, EachPhotoLoadsUnderASpinnerAndItsNeighboursLoadAheadIntoTheCache) {
    open(5, 2);
    pf::PhotoPage* page = browser->pageForIndex(2);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(page->spinner()->isAnimating());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(page->isLoading());
    EXPECT_FALSE(page->spinner()->isAnimating());
    // Fitted to the page's width and centred in it.
    window->layoutIfNeeded();
    // The 200×100 photo fitted to 320 points of width becomes 320×160, and centring it in a
    // 568-point page gives y = (568 − 160) / 2 = 204.
    EXPECT_EQ(page->imageView()->frame(), (pf::Rect{0, 204, 320, 160}));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Opening on photo 2 loads it along with its neighbours 1 and 3, each with one request and
        // each into the cache; photos 0 and 4 are not requested.
        const bool wanted = i >= 1 && i <= 3;
        EXPECT_EQ(server.requestsTo(path(i)).size(), wanted ? 1u : 0u);
        EXPECT_EQ(pf::RemoteImageLoader::shared().cachedImage(url(i)) != nullptr, wanted);
    }

    // A swipe to the next photo: it shows at once from the cache, and the next one loads ahead.
    server.clearRequests();
    // A 260-point drag to the left pages forward, and the advance lets the paging settle on photo
    // 3.
    window->drag({300, 300}, {40, 300});
    advance(1);
    EXPECT_EQ(browser->currentIndex(), 3);
    EXPECT_EQ(browser->titleLabel()->text(), "4 / 5");
    ASSERT_NE(browser->pageForIndex(3), nullptr);
    // Photo 2's page is gone once it is off screen.
    EXPECT_EQ(browser->pageForIndex(2), nullptr);
    EXPECT_FALSE(browser->pageForIndex(3)->isLoading());
    EXPECT_NE(browser->pageForIndex(3)->image(), nullptr);
    ASSERT_TRUE(idle());
    // Photo 3 comes from the cache and photo 2 is not fetched again even though it is now a
    // neighbour; only photo 4, the new neighbour ahead, is requested.
    EXPECT_TRUE(server.requestsTo(path(3)).empty());
    EXPECT_EQ(server.requestsTo(path(4)).size(), 1u);
    EXPECT_TRUE(server.requestsTo(path(2)).empty());
    EXPECT_EQ(recorder.shown, (std::vector<int>{2, 3}));
}

TEST_F(PhotoBrowserTest, APhotoThatCannotLoadSaysSoAndCannotBeSaved) {
    // This 404 replaces the PNG answer that SetUp registered for photo 0.
    server.answer("GET", path(0), Answer::text("gone", "text/plain", 404));
    open(2, 0);
    ASSERT_TRUE(idle());
    pf::PhotoPage* page = browser->pageForIndex(0);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasFailed());
    EXPECT_FALSE(page->failureLabel()->isHidden());
    EXPECT_FALSE(page->spinner()->isAnimating());
    // Taps a point inside the save button, converted from the button's coordinates to the
    // window's.
    window->tap(browser->saveButton()->convertPoint({32, 22}, nullptr));
    EXPECT_EQ(toastText(), pf::PhotoBrowser::saveFailedText);
    EXPECT_TRUE(pf::PhotoAlbum::photos().isEmpty());
}

TEST_F(PhotoBrowserTest, SavingTellsSuccessOnlyOnceTheAlbumHasTheFile) {
    open(3, 1);
    ASSERT_TRUE(idle());
    browser->savePhoto();
    EXPECT_EQ(toastText(), "");  // the album answers on a later turn of the run loop
    ASSERT_TRUE(waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), pf::PhotoBrowser::savedText);
    ASSERT_EQ(pf::PhotoAlbum::photos().size(), 1);
    // The album holds the photo at its full 200×100 size, not at the size shown on screen.
    EXPECT_EQ(QImage(pf::PhotoAlbum::photos().first()).size(), QSize(200, 100));
    // The toast hides once its time on screen has passed.
    advance(pf::PhotoBrowser::toastSeconds + 1);
    EXPECT_EQ(toastText(), "");
}

TEST_F(PhotoBrowserTest, SavingFailsWhenTheAlbumCannotBeWritten) {
    // A file where the album's folder would go.
    QFile blocker(QDir(pf::home::path()).filePath("Media"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    open(3, 1);
    ASSERT_TRUE(idle());
    browser->savePhoto();
    ASSERT_TRUE(waitFor([&] { return !toastText().isEmpty(); }));
    EXPECT_EQ(toastText(), pf::PhotoBrowser::saveFailedText);
    EXPECT_TRUE(pf::PhotoAlbum::photos().isEmpty());
}

TEST_F(PhotoBrowserTest, DoubleTapAndPinchZoomThePhoto) {
    open(1, 0);
    ASSERT_TRUE(idle());
    pf::PhotoPage* page = browser->pageForIndex(0);
    ASSERT_NE(page, nullptr);
    // A double tap on the photo zooms in as far as it goes, about the tapped point.
    window->tap({100, 250});
    window->tap({100, 250});
    EXPECT_DOUBLE_EQ(page->zoomScale(), pf::PhotoPage::maximumZoom);
    window->layoutIfNeeded();
    // The tapped point of the photo, (100, 46), is now in the middle across; the photo, 480 points
    // high, is centred down the page.
    const pf::Point tapped = page->imageView()->convertPoint({100, 46}, nullptr);
    EXPECT_NEAR(tapped.x, 160, 1);
    EXPECT_NEAR(tapped.y, 44 + 46 * 3, 1);
    // Another one zooms back out.
    advance(1);
    window->tap({100, 250});
    window->tap({100, 250});
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    // A pinch zooms by its scale, within the page's range.
    advance(1);
    window->pinch({160, 284}, 2.0);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.0);
    // A pinch scale of 10 would pass the maximum zoom, so the zoom is clamped to that maximum.
    window->pinch({160, 284}, 10.0);
    EXPECT_DOUBLE_EQ(page->zoomScale(), pf::PhotoPage::maximumZoom);
}

TEST_F(PhotoBrowserTest, DoneClosesTheBrowser) {
    open(2, 0);
    ASSERT_TRUE(idle());
    window->tap(browser->doneButton()->convertPoint({32, 22}, nullptr));
    // The advance lets the dismissal finish, after which the delegate has been told exactly once
    // and the root presents nothing.
    advance(1);
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
