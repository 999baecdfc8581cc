// The local copy of a gallery picture: made once under Documents from the address's host and
// path, never outside it, and nothing for a failed download. It runs on the background queue.
#include "ScreenFixture.h"

#include "devserver/DevServer.h"
#include "platform/foundation/AppHome.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using devserver::Answer;

// A small PNG picture of one colour.
QByteArray picture(int width = 4, int height = 3) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class SaveImageTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_GT(server.start(), 0);
    }
    void TearDown() override {
        server.stop();
        ScreenFixture::TearDown();
    }
    QString address(const QString& path) const { return QString::fromStdString(server.origin()) + path; }
    // saveImage on the background queue, as the gallery calls it.
    QString saveInBackground(const QString& url) {
        QString out = QStringLiteral("(not run)");
        bool done = false;
        pf::runloop::background([&out, url] { out = saveImage(url); }, [&done] { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return out;
    }
    // Every file below the home folder, relative to it.
    static QStringList filesUnderHome() {
        QStringList out;
        const QDir home(pf::home::path());
        QDirIterator it(home.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << home.relativeFilePath(it.next());
        out.sort();
        return out;
    }
    devserver::DevServer server;
};

TEST_F(SaveImageTest, DownloadsOnceIntoDocumentsByHostAndPath) {
    const QByteArray bytes = picture();
    server.answer("GET", "/gallery/2014/a.jpg", Answer::text(bytes.toStdString(), "image/png"));
    const QString expected = QDir(pf::home::documents()).filePath("127.0.0.1/gallery/2014/a.jpg");
    EXPECT_EQ(saveInBackground(address("/gallery/2014/a.jpg")), expected);
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);

    EXPECT_EQ(saveInBackground(address("/gallery/2014/a.jpg")), expected);
    EXPECT_EQ(server.requestsTo("/gallery/2014/a.jpg").size(), 1u) << "a file already there is not loaded again";
}

TEST_F(SaveImageTest, FailedDownloadAnswersEmptyAndWritesNothing) {
    server.answer("GET", "/gallery/missing.jpg", Answer::text("<html>404</html>", "text/html", 404));
    server.answer("GET", "/gallery/broken.jpg", Answer::text("oops", "text/html", 500));
    // 200 answers that are no picture: an error page, and a picture cut off after its header.
    server.answer("GET", "/gallery/page.jpg", Answer::text("<html>sorry</html>", "image/jpeg"));
    server.answer("GET", "/gallery/cut.jpg", Answer::text(picture(40, 30).left(20).toStdString(), "image/png"));
    const QString cases[] = {address("/gallery/missing.jpg"), address("/gallery/broken.jpg"),
                             address("/gallery/page.jpg"), address("/gallery/cut.jpg"),
                             "http://127.0.0.1:1/gallery/refused.jpg", "", "not an address",
                             address("/")};
    for (const QString& url : cases) EXPECT_EQ(saveInBackground(url), "") << url.toStdString();
    EXPECT_EQ(filesUnderHome().filter("Documents/"), QStringList{});
}

TEST_F(SaveImageTest, DotSegmentsNeverLeadOutOfDocuments) {
    struct Case {
        QString path;
        std::string served;  // where the request arrives (the network layer resolves dot segments)
        QString local;
    };
    const Case cases[] = {
        {"/gallery/../../../one.jpg", "/one.jpg", "127.0.0.1/gallery/one.jpg"},
        {"/gallery/%2E%2E/%2E%2E/two.jpg", "/two.jpg", "127.0.0.1/gallery/two.jpg"},
        {"/./gallery//.//three.jpg", "/gallery///three.jpg", "127.0.0.1/gallery/three.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        server.answer("GET", c.served, Answer::text(picture().toStdString(), "image/png"));
        const QString path = saveInBackground(address(c.path));
        EXPECT_EQ(path, QDir(pf::home::documents()).filePath(c.local));
        EXPECT_TRUE(QFileInfo(path).isFile());
    }
    for (const QString& f : filesUnderHome()) {
        if (f.endsWith(".jpg")) {
            EXPECT_TRUE(f.startsWith("Documents/127.0.0.1/gallery/")) << f.toStdString();
        }
    }
}

}  // namespace
