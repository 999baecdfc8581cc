// Every transfer kind cuts a body at its cap as the bytes arrive, whatever the server says of its
// length: a body that never ends (chunked, without a length) fails as too large, the server can
// send no more than the cap and what the sockets between them hold, and nothing of the body is
// kept. A large body within the cap still arrives whole.
#include "platform/foundation/FileWriter.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/net/SynchronousRequest.h"

#include "devserver/DevServer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ServerFixture.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

using devserver::Answer;
using Kind = pf::HttpError::Kind;

constexpr qint64 kCap = 1 << 20;
// Faster than any network the app meets; a loopback server unpaced outruns Qt's transfer thread,
// which then reads on without a breath between its reads.
constexpr double kPace = 128.0 * 1024 * 1024;
// What the sockets of one transfer may hold beyond what the client has read: the kernel's send
// and receive buffers, which grow to tens of megabytes on loopback.
constexpr long long kInTheSockets = 48LL << 20;

class BodyCapTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        Answer endless = Answer::text(std::string(256 * 1024, 'x'), "application/octet-stream");
        endless.endless = true;
        endless.bytesPerSecond = kPace;
        server.answer("*", "/endless", endless);
        QDir().mkpath(folder());
    }
    void TearDown() override {
        server.stop();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        ServerFixture::TearDown();
    }
    pf::URLRequest request(const char* method, const char* path, std::optional<qint64> cap = kCap) const {
        pf::URLRequest r;
        r.url = QUrl(QString::fromStdString(server.origin()) + path);
        r.httpMethod = QString::fromLatin1(method);
        r.maximumBodyBytes = cap;
        return r;
    }
    static QString folder() { return pf::home::documents() + QStringLiteral("/into"); }
    static QStringList filesLeft() { return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }
    // What the server sent of its endless answers while `run` ran, once it has noticed the end.
    long long sentDuring(const std::function<void()>& run) {
        const long long before = server.endlessBytesSent();
        run();
        EXPECT_TRUE(waitFor([&] { return server.endlessAnswersInFlight() == 0; })) << "the server still sends";
        return server.endlessBytesSent() - before;
    }
    // Runs a blocking transfer on the background queue and waits for it on main.
    pf::HttpResponse inBackground(const std::function<pf::HttpResponse()>& send) {
        auto out = std::make_shared<pf::HttpResponse>();
        bool done = false;
        pf::runloop::background([out, send] { *out = send(); }, [&done] { done = true; });
        EXPECT_TRUE(waitFor([&] { return done; }));
        return *out;
    }
};

TEST_F(BodyCapTest, ABodyThatNeverEndsFailsAtTheCapOfEveryTransferKind) {
    struct Case {
        const char* name;
        // Starts the transfer and waits for its outcome.
        std::function<pf::HttpResponse()> transfer;
    };
    const auto completed = [this](const std::function<void(pf::HttpClient::Completion)>& start) {
        std::optional<pf::HttpResponse> out;
        start([&out](const pf::HttpResponse& r) { out = r; });
        EXPECT_TRUE(waitFor([&] { return out.has_value(); }));
        return out.value_or(pf::HttpResponse{});
    };
    const std::vector<Case> cases = {
        {"an answer to a POST",
         [&] {
             return completed([&](pf::HttpClient::Completion c) {
                 pf::HttpClient client;
                 client.setAcceptableContentTypes(std::nullopt);
                 client.send(request("POST", "/endless"), c);
             });
         }},
        {"an answer taken without checks",
         [&] {
             return completed(
                 [&](pf::HttpClient::Completion c) { pf::HttpClient::sendAsynchronousRequest(request("GET", "/endless"), c); });
         }},
        {"a download into a file",
         [&] {
             return completed([&](pf::HttpClient::Completion c) {
                 pf::HttpClient client;
                 client.setAcceptableContentTypes(std::nullopt);
                 client.download(request("GET", "/endless"), folder() + QStringLiteral("/a.bin"), {}, c);
             });
         }},
        {"a blocking transfer",
         [&] {
             const pf::URLRequest r = request("GET", "/endless");
             return inBackground([r] { return pf::sendSynchronousRequest(r); });
         }},
        {"a blocking transfer into a file",
         [&] {
             const pf::URLRequest r = request("GET", "/endless");
             const QString path = folder() + QStringLiteral("/b.bin");
             return inBackground([r, path] {
                 pf::FileWriter file(path);
                 if (!file.open()) return pf::HttpResponse{};
                 return pf::sendSynchronousRequest(r, &file);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::HttpResponse r;
        const long long sent = sentDuring([&] { r = c.transfer(); });
        EXPECT_EQ(r.error.kind, Kind::TooLarge) << r.error.text.toStdString();
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_GT(sent, kCap);
        EXPECT_LT(sent, kCap + kInTheSockets) << "the body was read far past its cap";
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(",").toStdString();
    }
}

// The picture loader caps with its own limit: an endless picture never arrives, and the view
// that waits for it hears so.
TEST_F(BodyCapTest, AnEndlessPictureIsRefusedAtThePictureCap) {
    const long long sent = sentDuring([&] {
        bool answered = false, gotImage = true;
        pf::RemoteImageLoader::shared().loadImage(QString::fromStdString(server.origin()) + "/endless",
                                                  [&](std::shared_ptr<pf::Image> got) {
                                                      gotImage = got != nullptr;
                                                      answered = true;
                                                  });
        ASSERT_TRUE(waitFor([&] { return answered; }));
        EXPECT_FALSE(gotImage);
    });
    EXPECT_GT(sent, pf::RemoteImageLoader::maximumBodyBytes);
    EXPECT_LT(sent, pf::RemoteImageLoader::maximumBodyBytes + kInTheSockets);
}

// Within the cap a large body arrives whole, in one go or in paced pieces: the pieces add up to it.
TEST_F(BodyCapTest, ALargeBodyWithinTheCapArrivesWholeInPieces) {
    std::string large(5 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) >> 7);
    Answer announced = Answer::text(large, "application/octet-stream");
    Answer paced = announced;
    paced.bytesPerSecond = 64LL * 1024 * 1024;  // sent in pieces, the length announced
    server.answer("POST", "/large", announced);
    server.answer("GET", "/paced", paced);
    pf::HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    std::optional<pf::HttpResponse> post, download;
    client.send(request("POST", "/large", 8LL << 20), [&](const pf::HttpResponse& r) { post = r; });
    client.download(request("GET", "/paced", 8LL << 20), folder() + QStringLiteral("/c.bin"), {},
                    [&](const pf::HttpResponse& r) { download = r; });
    ASSERT_TRUE(waitFor([&] { return post && download; }));
    EXPECT_FALSE(post->failed()) << post->error.text.toStdString();
    EXPECT_TRUE(post->body.toStdString() == large);
    EXPECT_FALSE(download->failed()) << download->error.text.toStdString();
    QFile file(folder() + QStringLiteral("/c.bin"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().toStdString() == large);
    const pf::URLRequest r = request("GET", "/paced", 8LL << 20);
    const pf::HttpResponse blocking = inBackground([r] { return pf::sendSynchronousRequest(r); });
    EXPECT_FALSE(blocking.failed()) << blocking.error.text.toStdString();
    EXPECT_TRUE(blocking.body.toStdString() == large);
}

}  // namespace
