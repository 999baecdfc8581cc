// The remote-image loader: memory and disk caches keyed by the address, loading into image views
// with a placeholder, failures that keep the placeholder, the newest load of a view winning, the
// busy mark that screenshots wait for, and bodies taken into their disk-cache file as they arrive
// (the disk's meter of `pf::disk` shows what reached it).
#include "platform/foundation/FileWriter.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/PictureDecoder.h"

#include "devserver/DevServer.h"
#include "devserver/HostilePictures.h"
#include "tests/support/Fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

using devserver::Answer;

std::string pngOf(const QColor& color, int w = 8, int h = 6) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

Answer picture(const QColor& color) { return Answer::text(pngOf(color), "image/png"); }

QColor centreOf(const pf::Image* image) {
    if (!image || image->isNull()) return {};
    const QImage& b = image->bitmap();
    return b.pixelColor(b.width() / 2, b.height() / 2);
}

class RemoteImageLoaderTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_GT(server.start(), 0);
        loader().clearCache();
        placeholder = pf::Image::filled({4, 4}, pf::Color::rgb(200, 200, 200));
    }
    void TearDown() override {
        server.stop();
        loader().clearCache();
        Fixture::TearDown();
    }
    static pf::RemoteImageLoader& loader() { return pf::RemoteImageLoader::shared(); }
    QString url(const std::string& path) const { return QString::fromStdString(server.origin() + path); }
    bool settled() {
        return waitFor([] { return pf::runloop::busyCount() == 0; });
    }

    devserver::DevServer server;
    std::shared_ptr<pf::Image> placeholder;
};

TEST_F(RemoteImageLoaderTest, ViewShowsThePlaceholderThenThePictureAndLaterLoadsComeFromTheCaches) {
    server.answer("GET", "/img/red.png", picture(Qt::red));
    pf::ImageView view;
    pf::setImageWithURL(view, url("/img/red.png"), placeholder);
    EXPECT_EQ(view.image(), placeholder);
    EXPECT_GT(pf::runloop::busyCount(), 0) << "a load in flight keeps the run loop busy";
    ASSERT_TRUE(settled());
    EXPECT_EQ(centreOf(view.image().get()), QColor(Qt::red));
    EXPECT_EQ(view.image()->size(), (pf::Size{8, 6}));
    EXPECT_TRUE(QFileInfo(pf::RemoteImageLoader::diskCachePath(url("/img/red.png"))).isFile());
    EXPECT_TRUE(pf::RemoteImageLoader::diskCachePath(url("/img/red.png")).startsWith(pf::home::caches()));

    // From memory: shown at once, no request.
    pf::ImageView second;
    pf::setImageWithURL(second, url("/img/red.png"), placeholder);
    EXPECT_EQ(centreOf(second.image().get()), QColor(Qt::red));

    // From disk once memory is cleared: still no request.
    loader().clearMemory();
    pf::ImageView third;
    pf::setImageWithURL(third, url("/img/red.png"), placeholder);
    ASSERT_TRUE(settled());
    EXPECT_EQ(centreOf(third.image().get()), QColor(Qt::red));
    EXPECT_EQ(server.requestsTo("/img/red.png").size(), 1u);

    // With both caches cleared the picture is fetched again.
    loader().clearCache();
    EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url("/img/red.png"))));
    pf::ImageView fourth;
    pf::setImageWithURL(fourth, url("/img/red.png"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(centreOf(fourth.image().get()), QColor(Qt::red));
    EXPECT_EQ(server.requestsTo("/img/red.png").size(), 2u);
}

TEST_F(RemoteImageLoaderTest, FailedLoadsKeepThePlaceholderAndCacheNothing) {
    server.answer("GET", "/img/missing.png", Answer::text("<html>gone</html>", "text/html", 404));
    server.answer("GET", "/img/notimage.png", Answer::text("plain words", "image/png"));
    server.answer("GET", "/img/error.png", Answer::text(pngOf(Qt::blue), "image/png", 500));
    const QString cases[] = {url("/img/missing.png"), url("/img/notimage.png"), url("/img/error.png"),
                             "img/relative.png", "", "http://127.0.0.1:1/refused.png"};
    for (const QString& address : cases) {
        SCOPED_TRACE(address.toStdString());
        pf::ImageView view;
        pf::setImageWithURL(view, address, placeholder);
        ASSERT_TRUE(settled());
        EXPECT_EQ(view.image(), placeholder);
        EXPECT_EQ(loader().cachedImage(address), nullptr);
        EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(address)));
    }
}

TEST_F(RemoteImageLoaderTest, NewerLoadIntoAViewWinsOverAnOlderOneStillInFlight) {
    Answer slow = picture(Qt::red);
    slow.delaySeconds = 0.3;
    server.answer("GET", "/img/slow.png", slow);
    server.answer("GET", "/img/fast.png", picture(Qt::green));
    pf::ImageView view;
    pf::setImageWithURL(view, url("/img/slow.png"), placeholder);
    pf::setImageWithURL(view, url("/img/fast.png"), placeholder);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2 && pf::runloop::busyCount() == 0; }));
    EXPECT_EQ(centreOf(view.image().get()), QColor(Qt::green));
    // The older answer still fills the cache.
    EXPECT_NE(loader().cachedImage(url("/img/slow.png")), nullptr);
}

TEST_F(RemoteImageLoaderTest, PrefetchFillsTheCacheWithoutAViewAndAnswersOnMain) {
    server.answer("GET", "/img/next.png", picture(Qt::blue));
    loader().prefetch(url("/img/next.png"));
    ASSERT_TRUE(settled());
    EXPECT_EQ(centreOf(loader().cachedImage(url("/img/next.png")).get()), QColor(Qt::blue));

    loader().clearMemory();
    bool onMain = false;
    std::shared_ptr<pf::Image> got;
    loader().loadImage(url("/img/next.png"), [&](std::shared_ptr<pf::Image> image) {
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        got = std::move(image);
    });
    ASSERT_TRUE(waitFor([&] { return got != nullptr; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(server.requestsTo("/img/next.png").size(), 1u);
}

TEST_F(RemoteImageLoaderTest, AnswerForAViewThatIsGoneIsDropped) {
    server.answer("GET", "/img/red.png", picture(Qt::red));
    auto view = std::make_shared<pf::ImageView>();
    pf::setImageWithURL(*view, url("/img/red.png"), placeholder);
    view.reset();
    ASSERT_TRUE(settled());
    EXPECT_NE(loader().cachedImage(url("/img/red.png")), nullptr);
}

}  // namespace

namespace {

TEST_F(RemoteImageLoaderTest, LoadsOfAnAddressOnItsWayShareOneRequestAndAllAnswerOnMain) {
    server.answer("GET", "/img/shared.png", picture(Qt::magenta));
    server.answer("GET", "/img/gone.png", Answer::text("<html>gone</html>", "text/html", 404));
    struct Case {
        const char* path;
        bool loads;
    };
    for (const Case& c : {Case{"/img/shared.png", true}, Case{"/img/gone.png", false}}) {
        SCOPED_TRACE(c.path);
        pf::ImageView first, second;
        pf::setImageWithURL(first, url(c.path), placeholder);
        pf::setImageWithURL(second, url(c.path), placeholder);
        int answers = 0, onMain = 0;
        loader().loadImage(url(c.path), [&](std::shared_ptr<pf::Image> image) {
            ++answers;
            onMain += QThread::currentThread() == QCoreApplication::instance()->thread() ? 1 : 0;
            EXPECT_EQ(image != nullptr, c.loads);
        });
        ASSERT_TRUE(settled());
        EXPECT_EQ(server.requestsTo(c.path).size(), 1u);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(onMain, 1);
        for (pf::ImageView* view : {&first, &second}) {
            if (c.loads) {
                EXPECT_EQ(centreOf(view->image().get()), QColor(Qt::magenta));
            } else {
                EXPECT_EQ(view->image(), placeholder);
            }
        }
        EXPECT_EQ(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url(c.path))), c.loads);
    }
}

}  // namespace

namespace {

// A drain (at shutdown, between tests) drops the hand-backs of loads in flight; a later load of the
// same address must not wait for one of them forever.
TEST_F(RemoteImageLoaderTest, ALoadDroppedByADrainDoesNotHoldUpTheNextLoadOfItsAddress) {
    server.answer("GET", "/img/again.png", picture(Qt::cyan));
    bool firstAnswered = false;
    loader().loadImage(url("/img/again.png"), [&](std::shared_ptr<pf::Image>) { firstAnswered = true; });
    pf::runloop::drain();

    std::shared_ptr<pf::Image> got;
    bool answered = false;
    loader().loadImage(url("/img/again.png"), [&](std::shared_ptr<pf::Image> image) {
        answered = true;
        got = std::move(image);
    });
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_EQ(centreOf(got.get()), QColor(Qt::cyan));
    EXPECT_FALSE(firstAnswered);
}

// A picture that a small box and then a larger one ask for at once is decoded for the small box,
// then again for the larger. A drain while that second decode is on its way (the end of a test,
// the app's exit) does not leave the address unable to load again: in the next pair of loads the
// larger one still gets a picture of its own size.
TEST_F(RemoteImageLoaderTest, ASecondDecodeDroppedByADrainLeavesTheNextLargerLoadItsOwnSize) {
    server.answer("GET", "/img/twice.png", Answer::text(devserver::hostile::png(2400, 1600), "image/png"));
    const QString address = url("/img/twice.png");
    const QString cached = pf::RemoteImageLoader::diskCachePath(address);
    const QSize small(100, 80), large(1200, 800);
    bool fetched = false;
    loader().loadImage(address, [&](std::shared_ptr<pf::Image>) { fetched = true; });
    ASSERT_TRUE(waitFor([&] { return fetched; }));
    ASSERT_TRUE(settled());
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray picture = file.readAll();
    file.close();
    for (const bool drained : {true, false}) {
        SCOPED_TRACE(drained ? "the loads a drain cuts short" : "the next loads");
        // Both pairs start from the picture on disk, none in memory (a decode that the drain
        // stopped may have dropped the file: it is put back as it was).
        if (!QFileInfo::exists(cached)) {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(picture), picture.size());
            file.close();
        }
        loader().clearMemory();
        std::shared_ptr<pf::Image> smallImage, largeImage;
        bool smallIn = false, largeIn = false;
        loader().loadImage(address, small, pf::PictureFit::Fit, [&](std::shared_ptr<pf::Image> image) {
            smallIn = true;
            smallImage = std::move(image);
        });
        loader().loadImage(address, large, pf::PictureFit::Fit, [&](std::shared_ptr<pf::Image> image) {
            largeIn = true;
            largeImage = std::move(image);
        });
        ASSERT_TRUE(waitFor([&] { return smallIn; }));
        ASSERT_NE(smallImage, nullptr);
        ASSERT_FALSE(pf::picture::covers(*smallImage, large, pf::PictureFit::Fit));
        if (drained) {
            EXPECT_FALSE(largeIn);  // decoded again, on its way
            pf::runloop::drain();
            ASSERT_TRUE(settled());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return largeIn; }));
        ASSERT_NE(largeImage, nullptr);
        EXPECT_TRUE(pf::picture::covers(*largeImage, large, pf::PictureFit::Fit));
    }
}

}  // namespace

namespace {

// A slideshow picture cut short must not be shown half grey, nor kept for every later start: the
// transfer's length tells a cut with Content-Length, the picture's own end marker one without.
TEST_F(RemoteImageLoaderTest, APictureCutShortIsNeitherShownNorKeptAndTheNextLoadFetchesItWhole) {
    const std::string whole = devserver::hostile::jpeg(600, 400);
    Answer closedEarly = Answer::text(whole, "image/jpeg");
    closedEarly.cutAfter = static_cast<long long>(whole.size() * 4 / 10);
    struct Case {
        const char* name;
        Answer answer;
    } cases[] = {
        {"connection closed at 40% of its Content-Length", closedEarly},
        {"a file that was cut before it was served", Answer::text(devserver::hostile::cut(whole, 0.4), "image/jpeg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loader().clearCache();
        server.clearRequests();
        server.answer("GET", "/slides/1.jpg", c.answer);
        pf::ImageView view;
        pf::setImageWithURL(view, url("/slides/1.jpg"), placeholder);
        ASSERT_TRUE(settled());
        EXPECT_EQ(view.image(), placeholder);
        EXPECT_EQ(loader().cachedImage(url("/slides/1.jpg")), nullptr);
        EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url("/slides/1.jpg"))));

        server.answer("GET", "/slides/1.jpg", Answer::text(whole, "image/jpeg"));
        pf::ImageView later;
        pf::setImageWithURL(later, url("/slides/1.jpg"), placeholder);
        ASSERT_TRUE(settled());
        ASSERT_NE(later.image(), placeholder);
        EXPECT_EQ(later.image()->size(), (pf::Size{600, 400}));
        EXPECT_EQ(server.requestsTo("/slides/1.jpg").size(), 2u);
    }
}

// A picture that an older build kept cut short in the disk cache is dropped and fetched again.
TEST_F(RemoteImageLoaderTest, ACachedPictureThatDoesNotDecodeIsDroppedAndFetchedAgain) {
    const std::string whole = devserver::hostile::jpeg(600, 400);
    server.answer("GET", "/slides/2.jpg", Answer::text(whole, "image/jpeg"));
    const QString cached = pf::RemoteImageLoader::diskCachePath(url("/slides/2.jpg"));
    QDir().mkpath(QFileInfo(cached).absolutePath());
    QFile file(cached);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string half = devserver::hostile::cut(whole, 0.4);
    file.write(half.data(), static_cast<qint64>(half.size()));
    file.close();

    pf::ImageView view;
    pf::setImageWithURL(view, url("/slides/2.jpg"), placeholder);
    ASSERT_TRUE(settled());
    ASSERT_NE(view.image(), placeholder);
    EXPECT_EQ(view.image()->size(), (pf::Size{600, 400}));
    EXPECT_EQ(server.requestsTo("/slides/2.jpg").size(), 1u);
    EXPECT_EQ(QFileInfo(cached).size(), static_cast<qint64>(whole.size()));
}

// A picture is decoded for the view that shows it (its size at two pixels per point, filled or
// fitted as its content mode says); a larger view decodes it again from the disk cache, and a
// picture over the pixel cap is refused.
TEST_F(RemoteImageLoaderTest, PicturesAreDecodedForTheViewThatShowsThemAndHugeOnesAreRefused) {
    server.answer("GET", "/img/big.png", Answer::text(devserver::hostile::png(2400, 1600), "image/png"));
    server.answer("GET", "/img/bomb.png", Answer::text(devserver::hostile::pngClaiming(60000, 60000), "image/png"));
    struct Case {
        const char* name;
        pf::Rect frame;
        pf::ContentMode mode;
        QSize bitmap;
    } cases[] = {
        {"a 100 x 80 row picture that fills its view", {0, 0, 100, 80}, pf::ContentMode::ScaleAspectFill, {240, 160}},
        {"a 300 x 300 picture fitted to its view", {0, 0, 300, 300}, pf::ContentMode::ScaleAspectFit, {600, 400}},
        {"a view without a size: the default box", {0, 0, 0, 0}, pf::ContentMode::ScaleToFill, {2048, 1366}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::ImageView view(c.frame);
        view.setContentMode(c.mode);
        pf::setImageWithURL(view, url("/img/big.png"), placeholder);
        ASSERT_TRUE(settled());
        ASSERT_NE(view.image(), placeholder);
        EXPECT_EQ(view.image()->bitmap().size(), c.bitmap);
        EXPECT_NEAR(view.image()->size().width, 2400, 1);
        EXPECT_NEAR(view.image()->size().height, 1600, 2);
    }
    EXPECT_EQ(server.requestsTo("/img/big.png").size(), 1u);

    pf::ImageView bomb({0, 0, 100, 80});
    pf::setImageWithURL(bomb, url("/img/bomb.png"), placeholder);
    ASSERT_TRUE(settled());
    EXPECT_EQ(bomb.image(), placeholder);
    EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url("/img/bomb.png"))));
}

// Rows of a list load many pictures at once: their decodes run together on the background queue
// within one byte budget (each waits its turn and none is lost), a picture whose decode needs more
// than the whole budget shows as missing, and stays so on a later load (it would never fit), and
// kinds the app does not show are refused from the network whatever they hold.
TEST_F(RemoteImageLoaderTest, ManyLoadsAtOnceShareTheDecodeBudgetAndWhatDoesNotFitShowsAsMissing) {
    constexpr int kRows = 24;
    for (int i = 0; i < kRows; ++i) {
        // Interlaced pictures are read whole: about 4 MB each, distinct by colour.
        server.answer("GET", "/img/row" + std::to_string(i) + ".png",
                      Answer::text(devserver::hostile::pngRows(1000, 1000, 8, true, 0x203040u + unsigned(i) * 0x050505u), "image/png"));
    }
    server.answer("GET", "/img/deep.png", Answer::text(devserver::hostile::pngRows(1300, 1300, 16, false), "image/png"));
    server.answer("GET", "/img/drawing.bmp", Answer::text(devserver::hostile::rleBmp(64, 64), "image/bmp"));
    server.answer("GET", "/img/drawing.svg", Answer::text(devserver::hostile::svg(64, 64), "image/svg+xml"));
    server.answer("GET", "/img/bomb.svgz", Answer::text(devserver::hostile::svgz(16LL << 20), "image/svg+xml"));

    // Room for two and a half such decodes; the 16-bit picture alone needs 13 MB.
    const qint64 limit = 10LL * 1024 * 1024;
    pf::picture::budget::setLimit(limit);
    pf::picture::budget::resetPeak();
    std::vector<std::unique_ptr<pf::ImageView>> rows;
    for (int i = 0; i < kRows; ++i) {
        rows.push_back(std::make_unique<pf::ImageView>(pf::Rect{0, 0, 100, 80}));
        rows.back()->setContentMode(pf::ContentMode::ScaleAspectFill);
        pf::setImageWithURL(*rows.back(), url("/img/row" + std::to_string(i) + ".png"), placeholder);
    }
    const std::string refused[] = {"/img/deep.png", "/img/drawing.bmp", "/img/drawing.svg", "/img/bomb.svgz"};
    std::vector<std::unique_ptr<pf::ImageView>> others;
    for (const std::string& path : refused) {
        others.push_back(std::make_unique<pf::ImageView>(pf::Rect{0, 0, 100, 80}));
        pf::setImageWithURL(*others.back(), url(path), placeholder);
    }
    const bool ended = settled();
    const qint64 peak = pf::picture::budget::peak();
    // Loaded again: still missing.
    pf::ImageView again({0, 0, 100, 80});
    pf::setImageWithURL(again, url("/img/deep.png"), placeholder);
    const bool endedAgain = settled();
    pf::picture::budget::setLimit(0);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(endedAgain);

    for (int i = 0; i < kRows; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(rows[size_t(i)]->image(), placeholder);
        EXPECT_EQ(rows[size_t(i)]->image()->bitmap().size(), QSize(200, 200));
        // Off the drawing's lines (every 40th row and the diagonal).
        const QImage& bitmap = rows[size_t(i)]->image()->bitmap();
        EXPECT_EQ(bitmap.pixelColor(150, 21).rgb() & 0xffffff, (0x203040u + unsigned(i) * 0x050505u) & 0xffffff);
    }
    EXPECT_LE(peak, limit);
    EXPECT_GT(peak, 4LL * 1024 * 1024) << "decodes ran together";
    for (size_t i = 0; i < others.size(); ++i) {
        SCOPED_TRACE(refused[i]);
        EXPECT_EQ(others[i]->image(), placeholder);
        EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url(refused[i]))));
    }
    EXPECT_EQ(again.image(), placeholder);
    EXPECT_EQ(pf::picture::budget::inUse(), 0);
}

}  // namespace

namespace {

// The disk cache is bounded in bytes: what an earlier run left beyond the bound goes, the oldest
// files first, and the picture just fetched stays.
TEST_F(RemoteImageLoaderTest, TheDiskCacheKeepsWithinItsBoundInBytesTheOldestGoingFirst) {
    const QDir folder(pf::RemoteImageLoader::diskCacheFolder());
    QDir().mkpath(folder.path());
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 5; ++i) {
        QFile old(folder.filePath(QStringLiteral("left-%1").arg(i)));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_TRUE(old.resize(40LL * 1024 * 1024));  // sparse: no disk is used
        old.setFileTime(now.addDays(-10 + i), QFileDevice::FileModificationTime);
    }
    server.answer("GET", "/img/new.png", picture(Qt::blue));
    pf::ImageView view;
    pf::setImageWithURL(view, url("/img/new.png"), placeholder);
    ASSERT_TRUE(settled());
    ASSERT_TRUE(waitFor([&] {
        qint64 total = 0;
        for (const QFileInfo& f : folder.entryInfoList(QDir::Files)) total += f.size();
        return total <= 128LL * 1024 * 1024;
    }));
    const QStringList left = folder.entryList(QDir::Files);
    EXPECT_FALSE(left.contains("left-0")) << "the oldest went first";
    EXPECT_FALSE(left.contains("left-1"));
    EXPECT_TRUE(left.contains("left-4"));
    EXPECT_TRUE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(url("/img/new.png"))));
}

}  // namespace

namespace {

// A picture of noise (it does not compress): its body runs over several of the transfer's pieces.
QByteArray noisePng(int w, int h, quint32 seed = 7) {
    QImage image(w, h, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.setPixel(x, y, random.generate());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A server that answers one picture in two goes: the head with the whole length and the first
// part of the body at once, the rest only when the test says.
class HeldBody {
public:
    HeldBody(QByteArray body, qint64 firstBytes) : body_(std::move(body)), first_(firstBytes) {
        listening_ = server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            if (!socket || socket_) return;
            socket_ = socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request_ += socket->readAll();
                if (answered_ || !request_.contains("\r\n\r\n")) return;
                answered_ = true;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                              QByteArray::number(body_.size()) + "\r\n\r\n");
                socket->write(body_.left(first_));
            });
        });
    }
    bool listening() const { return listening_; }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/held.png").arg(server_.serverPort()); }
    void sendRest() {
        if (socket_) socket_->write(body_.mid(first_));
    }

private:
    QByteArray body_;
    qint64 first_;
    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QByteArray request_;
    bool answered_ = false;
    bool listening_ = false;
};

class RemoteImageDiskCacheTest : public RemoteImageLoaderTest {
protected:
    static QStringList cacheFiles() {
        return QDir(pf::RemoteImageLoader::diskCacheFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    static QByteArray cached(const QString& address) {
        QFile file(pf::RemoteImageLoader::diskCachePath(address));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The disk as a meter of what the loader has written (room enough for anything).
constexpr qint64 kRoom = 1LL << 40;
qint64 bytesOnDisk() { return kRoom - pf::disk::spaceLeft().value_or(kRoom); }

// A body reaches its file as it arrives, so a picture on its way holds a piece of it, not all of
// it; the file becomes the cache entry only once the body is whole and decodes.
TEST_F(RemoteImageDiskCacheTest, ABodyGoesToDiskAsItArrivesAndIsCachedOnlyOnceWholeAndDecoded) {
    const QByteArray body = noisePng(600, 500);
    ASSERT_GT(body.size(), 3 * 256 * 1024) << "several pieces of the transfer";
    HeldBody server(body, body.size() / 2);
    ASSERT_TRUE(server.listening());
    pf::disk::setSpaceLeft(kRoom);
    pf::ImageView view({0, 0, 100, 80});
    view.setContentMode(pf::ContentMode::ScaleAspectFill);
    pf::setImageWithURL(view, server.url(), placeholder);

    // Half the body has come: it is on the disk, though the picture is neither shown nor cached.
    EXPECT_TRUE(waitFor([&] { return bytesOnDisk() == body.size() / 2; }))
        << bytesOnDisk() << " of the " << body.size() / 2 << " bytes that came are on the disk";
    EXPECT_EQ(view.image(), placeholder);
    EXPECT_FALSE(QFileInfo::exists(pf::RemoteImageLoader::diskCachePath(server.url())));

    server.sendRest();
    ASSERT_TRUE(settled());
    ASSERT_NE(view.image(), placeholder);
    EXPECT_EQ(view.image()->bitmap().width(), 200) << "decoded for the view";
    EXPECT_EQ(bytesOnDisk(), body.size());
    EXPECT_TRUE(cached(server.url()) == body);
    EXPECT_EQ(cacheFiles(), QStringList{QFileInfo(pf::RemoteImageLoader::diskCachePath(server.url())).fileName()});

    // The entry answers the next load once memory is cleared.
    loader().clearMemory();
    pf::ImageView again({0, 0, 100, 80});
    pf::setImageWithURL(again, server.url(), placeholder);
    ASSERT_TRUE(settled());
    EXPECT_NE(again.image(), placeholder);
}

// Whatever does not arrive whole as a picture leaves nothing in the cache folder, not even a part;
// a disk that cannot hold the body keeps nothing either, yet the picture is shown.
TEST_F(RemoteImageDiskCacheTest, WhatIsCutOverTheCapNotAPictureOrMoreThanTheDiskHoldsLeavesNoEntry) {
    const QByteArray whole = noisePng(600, 500, 11);
    Answer cut = Answer::text(whole.toStdString(), "image/png");
    cut.cutAfter = whole.size() * 6 / 10;
    Answer endless = Answer::text(std::string(256 * 1024, 'x'), "image/png");
    endless.endless = true;
    endless.bytesPerSecond = 128.0 * 1024 * 1024;
    struct Case {
        const char* name;
        Answer answer;
        std::optional<qint64> room;  // the disk's room, when it is short
        bool shown;
    };
    const Case cases[] = {
        {"cut short after a few pieces", cut, {}, false},
        {"a picture without its end, served whole", Answer::text(devserver::hostile::cut(whole.toStdString(), 0.6), "image/png"), {}, false},
        {"over the picture cap, without a length", endless, {}, false},
        {"not a picture, over a few pieces", Answer::text(std::string(900 * 1024, 'w'), "image/png"), {}, false},
        {"a full disk", Answer::text(whole.toStdString(), "image/png"), 0, true},
        {"a disk that fills after a piece", Answer::text(whole.toStdString(), "image/png"), 300 * 1024, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/img/case" + std::to_string(++n) + ".png";
        server.answer("GET", path, c.answer);
        if (c.room) pf::disk::setSpaceLeft(*c.room);
        pf::ImageView view({0, 0, 100, 80});
        pf::setImageWithURL(view, url(path), placeholder);
        ASSERT_TRUE(settled());
        pf::disk::reset();
        EXPECT_EQ(view.image() != placeholder, c.shown);
        EXPECT_EQ(loader().cachedImage(url(path)) != nullptr, c.shown);
        EXPECT_EQ(cacheFiles(), QStringList());
    }
}

// A picture that trickles in for ever still ends when the request's time-out has passed since it
// began, and keeps nothing.
TEST_F(RemoteImageDiskCacheTest, APictureThatTricklesOnEndsAtTheRequestTimeOutAndKeepsNothing) {
    Answer trickle = Answer::text(std::string(4 * 1024, 't'), "image/png");
    trickle.endless = true;
    trickle.bytesPerSecond = 1024.0 * 1024;
    server.answer("GET", "/img/trickle.png", trickle);
    bool answered = false;
    std::shared_ptr<pf::Image> got;
    loader().loadImage(url("/img/trickle.png"), [&](std::shared_ptr<pf::Image> image) {
        answered = true;
        got = std::move(image);
    });
    // A second of the clock at a time, each with more of the body in between.
    double elapsed = 0;
    while (!answered && elapsed < 2 * pf::URLRequest::defaultTimeoutInterval) {
        const long long before = server.endlessBytesSent();
        ASSERT_TRUE(waitFor([&] { return answered || server.endlessBytesSent() > before; })) << "at " << elapsed << " s";
        if (answered) break;
        advance(1.0);
        elapsed += 1.0;
        waitFor([&] { return answered; }, 0);
    }
    EXPECT_TRUE(answered);
    EXPECT_LE(elapsed, pf::URLRequest::defaultTimeoutInterval + 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(waitFor([&] { return server.endlessAnswersInFlight() == 0; }));
    EXPECT_EQ(cacheFiles(), QStringList());
}

}  // namespace
