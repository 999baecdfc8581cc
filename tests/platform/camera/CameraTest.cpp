// The camera kit: where frames come from, zbar on the demo pictures and on a drawn barcode, and the
// reader view that reads frames on the background queue and reports on the main run loop.
#include "platform/camera/CameraReaderView.h"
#include "platform/camera/CameraSource.h"
#include "platform/camera/ImageScanner.h"
#include "platform/foundation/Bundle.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zbar.h>

#include <memory>

using namespace pf;

namespace {

constexpr int kQrCode = 64;
constexpr int kInterleaved25 = 25;

QString cameraPicture(const char* name) { return lqtest::sourcePath(QStringLiteral("resources/camera/%1").arg(name)); }

// A picture of one colour: a frame in which there is nothing to read.
QImage plain(const QColor& colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An interleaved 2 of 5 barcode of `digits` (an even count), 3 pixels a narrow element.
QImage interleaved25(const QByteArray& digits) {
    static const char* patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                     "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    QString elements = QStringLiteral("nnnn");  // start: bar, space, bar, space
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = patterns[digits[i] - '0'];
        const char* spaces = patterns[digits[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) elements += QChar(bars[k]) + QString(QChar(spaces[k]));
    }
    elements += QStringLiteral("wnn");  // stop: wide bar, space, bar
    const int narrow = 3, wide = 9, quiet = 40;
    int width = 2 * quiet;
    for (QChar e : elements) width += e == 'w' ? wide : narrow;
    QImage image(width, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int x = quiet;
    for (int i = 0; i < elements.size(); ++i) {
        const int w = elements[i] == 'w' ? wide : narrow;
        if (i % 2 == 0) p.fillRect(x, 10, w, 60, Qt::black);
        x += w;
    }
    return image;
}

// A machine with a camera: frames come only when the test sends them.
class StandInDevice : public CameraFeed {
public:
    explicit StandInDevice(int* started) : started_(started) {}
    void start(FrameHandler onFrame) override {
        ++*started_;
        handler = std::move(onFrame);
    }
    void stop() override { handler = nullptr; }
    FrameHandler handler;

private:
    int* started_;
};

struct Reports : CameraReaderViewDelegate {
    std::vector<std::vector<ScannedSymbol>> sets;
    std::vector<QImage> images;
    int nothing = 0;
    void readerViewDidReadNothing(CameraReaderView&, const QImage&) override { ++nothing; }
    void readerViewDidReadSymbols(CameraReaderView&, const std::vector<ScannedSymbol>& symbols,
                                  const QImage& image) override {
        sets.push_back(symbols);
        images.push_back(image);
    }
};

class CameraTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        lqtest::Fixture::SetUp();
        CameraSource::shared().reset();
        // This machine has no camera unless a test says so.
        CameraSource::shared().setDeviceFactory([] { return std::unique_ptr<CameraFeed>(); });
    }
    void TearDown() override {
        runloop::runUntil([] { return runloop::busyCount() == 0; });
        CameraSource::shared().reset();
        lqtest::Fixture::TearDown();
    }
    // Frames that a feed delivers while `seconds` pass on the clock, in order.
    static std::vector<QImage> framesOver(CameraFeed& feed, double seconds) {
        std::vector<QImage> frames;
        feed.start([&](const QImage& frame) { frames.push_back(frame); });
        advance(seconds);
        feed.stop();
        return frames;
    }
};

}  // namespace

TEST_F(CameraTest, SettingNamesOnePictureAFolderOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(plain(Qt::red).save(dir.filePath("b.png")));
    ASSERT_TRUE(plain(Qt::blue).save(dir.filePath("a.jpg")));
    QFile notes(dir.filePath("c.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();

    struct Case {
        QString setting;
        bool ok;
        QStringList pictures;
    };
    const Case cases[] = {
        {"", true, {}},
        {dir.path(), true, {dir.filePath("a.jpg"), dir.filePath("b.png")}},
        {"  " + dir.filePath("b.png") + " ", true, {dir.filePath("b.png")}},
        {dir.filePath("c.txt"), false, {}},
        {dir.filePath("missing.png"), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        CameraSource::shared().usePictures({"left over"});
        EXPECT_EQ(CameraSource::shared().configure(c.setting), c.ok);
        EXPECT_EQ(CameraSource::shared().pictures(), c.pictures);
    }
}

TEST_F(CameraTest, RelativeSettingLiesInTheBundleResources) {
    EXPECT_TRUE(CameraSource::shared().configure("camera/qr-1-web.png"));
    ASSERT_EQ(CameraSource::shared().pictures().size(), 1);
    EXPECT_EQ(CameraSource::shared().pictures().front(),
              QDir(bundle::resourcePath()).absoluteFilePath("camera/qr-1-web.png"));
}

TEST_F(CameraTest, TheMachinesCameraWinsAndPicturesAreTheFallback) {
    QTemporaryDir dir;
    ASSERT_TRUE(plain(Qt::red).save(dir.filePath("red.png")));
    CameraSource::shared().usePictures({dir.filePath("red.png")});

    // With a camera, its frames are the ones delivered.
    int deviceStarts = 0;
    StandInDevice* device = nullptr;
    CameraSource::shared().setDeviceFactory([&]() -> std::unique_ptr<CameraFeed> {
        auto feed = std::make_unique<StandInDevice>(&deviceStarts);
        device = feed.get();
        return feed;
    });
    auto feed = CameraSource::shared().makeFeed();
    std::vector<QImage> frames;
    feed->start([&](const QImage& f) { frames.push_back(f); });
    advance(1.0);
    EXPECT_EQ(deviceStarts, 1);
    EXPECT_TRUE(frames.empty());  // the pictures are not used
    ASSERT_NE(device, nullptr);
    device->handler(plain(Qt::green));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].pixelColor(0, 0), QColor(Qt::green));
    feed->stop();

    // Without one, the pictures.
    CameraSource::shared().setDeviceFactory([] { return std::unique_ptr<CameraFeed>(); });
    auto fallback = CameraSource::shared().makeFeed();
    const auto shown = framesOver(*fallback, 0.35);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].pixelColor(0, 0), QColor(Qt::red));

    // Without either, a feed that never delivers.
    CameraSource::shared().usePictures({});
    auto silent = CameraSource::shared().makeFeed();
    EXPECT_TRUE(framesOver(*silent, 5.0).empty());
}

TEST_F(CameraTest, PicturesTakeTurnsAndRepeatAsFrames) {
    QTemporaryDir dir;
    ASSERT_TRUE(plain(Qt::red).save(dir.filePath("1.png")));
    ASSERT_TRUE(plain(Qt::blue).save(dir.filePath("2.png")));
    auto feed = makePictureFeed({dir.filePath("1.png"), dir.filePath("2.png")});
    std::vector<std::pair<double, QColor>> seen;
    feed->start([&](const QImage& f) { seen.emplace_back(Clock::now(), f.pixelColor(0, 0)); });

    // Each picture is sent every frame interval for its seconds, then the next; after the last
    // the first comes again.
    const double step = CameraSource::frameIntervalSeconds;
    const double turn = CameraSource::secondsPerPicture;
    advance(2 * turn + step / 2);
    const int perTurn = static_cast<int>(turn / step + 0.5);
    ASSERT_EQ(seen.size(), static_cast<size_t>(2 * perTurn + 1));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        const int turnIndex = static_cast<int>(i) / perTurn;
        EXPECT_NEAR(seen[i].first, static_cast<double>(i) * step, 1e-9);
        EXPECT_EQ(seen[i].second, QColor(turnIndex % 2 == 0 ? Qt::red : Qt::blue));
    }

    // Stopped, it sends nothing more.
    feed->stop();
    const size_t count = seen.size();
    advance(turn);
    EXPECT_EQ(seen.size(), count);
}

TEST_F(CameraTest, ScannerReadsTheDemoPictures) {
    struct Case {
        const char* picture;
        QByteArray data;
    };
    const Case cases[] = {
        {"qr-1-web.png", "HTTP://Travel.Lanqu.example/scan/welcome"},
        {"qr-2-www.png", "www.lanqu.example/tours"},
        {"qr-3-text.png", "LANQU-TICKET-20140501-0042"},
        {"qr-4-chinese.png", "欢迎来到岚渠"},
        {"qr-7-tel.png", "tel:12301"},
    };
    const ImageScanner scanner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto symbols = scanner.scan(QImage(cameraPicture(c.picture)));
        ASSERT_EQ(symbols.size(), 1u);
        EXPECT_EQ(symbols[0].type, kQrCode);
        EXPECT_EQ(symbols[0].data, c.data);
    }
    // Nothing to read in a plain picture, nor in a null one.
    EXPECT_TRUE(scanner.scan(plain(Qt::white)).empty());
    EXPECT_TRUE(scanner.scan(QImage()).empty());
}

TEST_F(CameraTest, ScannerSettingsSwitchASymbologyOff) {
    const QImage barcode = interleaved25("12345670");
    ImageScanner scanner;
    const auto found = scanner.scan(barcode);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, kInterleaved25);
    EXPECT_EQ(found[0].data, QByteArray("12345670"));

    ImageScanner copy = scanner;
    copy.setConfig(kInterleaved25, zbar::ZBAR_CFG_ENABLE, 0);
    EXPECT_TRUE(copy.scan(barcode).empty());
    // The QR codes are still read; the original keeps its settings.
    EXPECT_EQ(copy.scan(QImage(cameraPicture("qr-3-text.png"))).size(), 1u);
    EXPECT_EQ(scanner.scan(barcode).size(), 1u);
}

TEST_F(CameraTest, ScanCropIsAPartOfThePicture) {
    // The code lies in the middle of the picture (its card spans x 170–470 of 640).
    const QImage picture(cameraPicture("qr-3-text.png"));
    const ImageScanner scanner;
    struct Case {
        Rect crop;
        size_t found;
    };
    const Case cases[] = {
        {{0, 0, 1, 1}, 1},
        {{0, 0, 320, 504}, 1},          // larger than the picture: clipped to it
        {{0.2, 0.1, 0.6, 0.8}, 1},
        {{0, 0, 0.25, 1}, 0},           // the left quarter holds only desk
        {{0.5, 0.5, 0, 0.3}, 0},        // empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.crop.x << "," << c.crop.y << "," << c.crop.width << "," << c.crop.height);
        EXPECT_EQ(scanner.scan(picture, c.crop).size(), c.found);
    }
}

class ReaderViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        view = std::make_shared<CameraReaderView>(Rect(0, 64, 320, 504));
        view->setReaderDelegate(&reports);
    }
    void TearDown() override {
        view.reset();
        CameraTest::TearDown();
    }
    // Moves one frame interval on and waits until its read has come back.
    void nextFrame() {
        advance(CameraSource::frameIntervalSeconds);
        ASSERT_TRUE(waitFor([] { return runloop::busyCount() == 0; }));
    }
    Reports reports;
    std::shared_ptr<CameraReaderView> view;
};

TEST_F(ReaderViewTest, ShowsFramesAndReportsWhatItReadsOnTheMainRunLoop) {
    CameraSource::shared().usePictures({cameraPicture("qr-4-chinese.png")});
    EXPECT_FALSE(view->isRunning());
    view->start();
    EXPECT_TRUE(view->isRunning());
    nextFrame();
    EXPECT_FALSE(view->currentFrame().isNull());
    ASSERT_FALSE(reports.sets.empty());
    ASSERT_EQ(reports.sets[0].size(), 1u);
    EXPECT_EQ(reports.sets[0][0].text(), QStringLiteral("欢迎来到岚渠"));
    EXPECT_EQ(reports.images[0].size(), QSize(640, 480));
    // The code stays in view: it is read again with each frame.
    const size_t before = reports.sets.size();
    nextFrame();
    nextFrame();
    EXPECT_GT(reports.sets.size(), before);
}

TEST_F(ReaderViewTest, FramesWithNothingInThemAreReportedAsSuch) {
    QTemporaryDir dir;
    ASSERT_TRUE(plain(Qt::gray).save(dir.filePath("grey.png")));
    CameraSource::shared().usePictures({dir.filePath("grey.png")});
    view->start();
    for (int i = 0; i < 5; ++i) nextFrame();
    EXPECT_FALSE(view->currentFrame().isNull());
    EXPECT_TRUE(reports.sets.empty());
    EXPECT_GE(reports.nothing, 3);
}

TEST_F(ReaderViewTest, ReadsThatComeBackAfterStopOrAfterTheViewIsGoneAreDropped) {
    // A camera whose frames the test hands over, so that each read is surely under way when the
    // view stops or goes (the hand-back can only run on a later turn of the main run loop).
    int starts = 0;
    StandInDevice* device = nullptr;
    CameraSource::shared().setDeviceFactory([&]() -> std::unique_ptr<CameraFeed> {
        auto feed = std::make_unique<StandInDevice>(&starts);
        device = feed.get();
        return feed;
    });
    const QImage code(cameraPicture("qr-3-text.png"));
    auto settle = [] { return waitFor([] { return runloop::busyCount() == 0; }); };

    view->start();
    device->handler(code);
    view->stop();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(reports.sets.empty());
    EXPECT_EQ(reports.nothing, 0);

    // Started again: reads come back again.
    view->start();
    EXPECT_EQ(starts, 2);
    device->handler(code);
    ASSERT_TRUE(settle());
    ASSERT_EQ(reports.sets.size(), 1u);
    EXPECT_EQ(reports.sets[0][0].data, QByteArray("LANQU-TICKET-20140501-0042"));

    // Stopped and started again while a read of the earlier run is under way: that read is not
    // reported in the new run.
    reports.sets.clear();
    device->handler(code);
    view->stop();
    view->start();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(reports.sets.empty());

    // Gone while a read is under way: nothing is called.
    device->handler(code);
    view.reset();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(reports.sets.empty());
}

TEST_F(ReaderViewTest, SettingsOfTheViewReachTheRead) {
    CameraSource::shared().usePictures({cameraPicture("qr-3-text.png")});
    view->setScanCrop({0, 0, 0.25, 1});
    view->start();
    for (int i = 0; i < 3; ++i) nextFrame();
    EXPECT_TRUE(reports.sets.empty());
    view->setScanCrop({0, 0, 1, 1});
    nextFrame();
    nextFrame();
    EXPECT_FALSE(reports.sets.empty());
    EXPECT_EQ(view->torchMode(), TorchMode::Auto);
    view->setTorchMode(TorchMode::Off);
    EXPECT_EQ(view->torchMode(), TorchMode::Off);
}

TEST_F(ReaderViewTest, TheRendererShowsTheLivePictureFillingTheView) {
    // Left half red, right half blue; the view (320 x 504 points) is taller than the 4:3 picture,
    // so the picture fills it and is cut at the sides.
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::red);
    QPainter(&frame).fillRect(320, 0, 320, 480, Qt::blue);
    QTemporaryDir dir;
    ASSERT_TRUE(frame.save(dir.filePath("halves.png")));
    CameraSource::shared().usePictures({dir.filePath("halves.png")});

    Window window(Rect(0, 0, 320, 568));
    window.addSubview(view);
    window.makeKeyAndVisible();
    const QImage before = Renderer::renderWindow(window, 1.0);
    EXPECT_EQ(before.pixelColor(160, 300), QColor(Qt::black));  // no picture yet

    view->start();
    nextFrame();
    const QImage shown = Renderer::renderWindow(window, 1.0);
    EXPECT_EQ(shown.pixelColor(5, 70), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(150, 560), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(170, 70), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(315, 560), QColor(Qt::blue));
    EXPECT_NE(shown.pixelColor(160, 30), QColor(Qt::red));  // above the view
}
