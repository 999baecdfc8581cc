/*
 * These tests drive `pf::HttpClient::download` against the fixture's dev server and check what
 * ends up in a download folder under the caches home. Each test sets an answer for a path and
 * starts a download into `target()`. It then waits on the run loop with `waitFor` or steps time
 * with `advance` until the completion callback has run. `Outcome` collects every progress report
 * and completion, and notes whether any of them ran off the main thread. The checks cover the
 * error kind, the progress sequence, the target's bytes and the exact set of files left in the
 * folder, hidden temporary ones included.
 */
#include "platform/net/HttpClient.h"

#include "devserver/DevServer.h"
#include "tests/support/ServerFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

namespace {

using devserver::Answer;
using Kind = pf::HttpError::Kind;

class HttpDownloadTest : public lqtest::ServerFixture {
protected:
    // The folder is created for every test, and `mkpath` also succeeds when it already exists, so
    // a test that leaves a file behind would show up in `filesLeft()` in a later test.
    void SetUp() override {
        ServerFixture::SetUp();
        folder = pf::home::caches() + QStringLiteral("/dl");
        QDir().mkpath(folder);
    }

    // The path is appended as given, so it must begin with '/' to follow the origin.
    QString url(const char* path) const { return QString::fromStdString(server.origin()) + path; }
    // The default name "a.mp3" is the single entry that a successful download is expected to leave
    // in `filesLeft()`.
    QString target(const char* name = "a.mp3") const { return folder + QLatin1Char('/') + QLatin1String(name); }
    // Every file in the folder (temporary ones included).
    QStringList filesLeft() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    // Only the address is set, and every other request field keeps its default. An empty string
    // gives an empty `QUrl`, which the bad-address test uses.
    static pf::URLRequest get(const QString& address) {
        pf::URLRequest r;
        r.url = QUrl(address);
        return r;
    }

    // Both callbacks capture `this`, so an `Outcome` must stay alive until its download has ended.
    // `onMain` starts true and latches false the first time any callback runs on a thread other
    // than the application's.
    struct Outcome {
        std::vector<pf::HttpResponse> responses;
        std::vector<std::pair<qint64, qint64>> progress;
        bool onMain = true;
        pf::HttpClient::Progress progressFn() {
            return [this](qint64 received, qint64 expected) {
                onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
                progress.emplace_back(received, expected);
            };
        }
        pf::HttpClient::Completion completion() {
            return [this](const pf::HttpResponse& r) {
                onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
                responses.push_back(r);
            };
        }
        // This is true after the first completion; tests that require exactly one check the size
        // of `responses` separately.
        bool done() const { return !responses.empty(); }
    };

    // Byte i is i * 7 + 3 cut to a char, so `body(3)` is {3, 10, 17}. A body that is truncated,
    // shifted or zero-filled therefore fails the comparison with what was read back.
    static QByteArray body(int size) {
        QByteArray b(size, '\0');
        for (int i = 0; i < size; ++i) b[i] = static_cast<char>(i * 7 + 3);
        return b;
    }
    QString folder;
    // A target that cannot be opened reads as an empty array, so a missing file fails a comparison
    // with any non-empty body.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(HttpDownloadTest, CompleteBodyLandsAtTheTargetWithProgressOnMain) {
    const QByteArray bytes = body(300000);
    Answer a = Answer::text(bytes.toStdString(), "audio/mpeg");
    a.bytesPerSecond = 4e6;  // in pieces, so progress comes several times
    server.answer("GET", "/audio/12.mp3", a);
    Outcome out;
    auto task = pf::HttpClient().download(get(url("/audio/12.mp3")), target(), out.progressFn(), out.completion());
    ASSERT_TRUE(waitFor([&] { return out.done(); }));

    ASSERT_EQ(out.responses.size(), 1u);
    EXPECT_FALSE(out.responses[0].failed()) << out.responses[0].error.text.toStdString();
    EXPECT_EQ(out.responses[0].statusCode, 200);
    EXPECT_EQ(out.responses[0].mimeType, "audio/mpeg");
    EXPECT_EQ(read(target()), bytes);
    // Exactly one file remains, so no temporary file is left beside the target after a success.
    EXPECT_EQ(filesLeft(), QStringList{"a.mp3"});
    ASSERT_GE(out.progress.size(), 2u);
    qint64 last = 0;
    // Every report must carry the full 300000 as its expected size and a received count above the
    // previous one, and the last report must reach 300000.
    for (const auto& [received, expected] : out.progress) {
        EXPECT_GT(received, last);
        EXPECT_EQ(expected, 300000);
        last = received;
    }
    EXPECT_EQ(last, 300000);
    EXPECT_TRUE(out.onMain);
    EXPECT_TRUE(task->isFinished());
}

TEST_F(HttpDownloadTest, FailedDownloadsLeaveNothingAtTheTarget) {
    struct Case {
        const char* name;
        Answer answer;
        Kind kind;
    };
    // The server stops sending after 100000 of the 200000 bytes, which must end as `Incomplete`
    // rather than as a short success.
    Answer cut = Answer::text(body(200000).toStdString(), "audio/mpeg");
    cut.cutAfter = 100000;
    const std::vector<Case> cases = {
        {"cut half-way", cut, Kind::Incomplete},
        {"not found", Answer::text("not here", "text/plain", 404), Kind::BadStatus},
        {"server error", Answer::text(body(5000).toStdString(), "audio/mpeg", 500), Kind::BadStatus},
    };
    // Every case reuses the same path and target, so the empty-folder check after each case also
    // shows that no earlier case left a partial file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/audio/x.mp3", c.answer);
        Outcome out;
        pf::HttpClient().download(get(url("/audio/x.mp3")), target(), out.progressFn(), out.completion());
        ASSERT_TRUE(waitFor([&] { return out.done(); }));
        ASSERT_EQ(out.responses.size(), 1u);
        EXPECT_EQ(out.responses[0].error.kind, c.kind) << out.responses[0].error.text.toStdString();
        EXPECT_TRUE(filesLeft().isEmpty()) << filesLeft().join(",").toStdString();
    }
}

// A file already at the target must keep its contents when a later download of the same target is
// cut short.
TEST_F(HttpDownloadTest, FailureKeepsAnEarlierFileUntouched) {
    QFile old(target());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the earlier guide");
    old.close();
    Answer cut = Answer::text(body(50000).toStdString(), "audio/mpeg");
    cut.cutAfter = 20000;
    server.answer("GET", "/audio/x.mp3", cut);
    Outcome out;
    pf::HttpClient().download(get(url("/audio/x.mp3")), target(), out.progressFn(), out.completion());
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    EXPECT_TRUE(out.responses[0].failed());
    EXPECT_EQ(read(target()), "the earlier guide");
    EXPECT_EQ(filesLeft(), QStringList{"a.mp3"});
}

TEST_F(HttpDownloadTest, CancelAndTimeOutEndTheTransferOnceAndLeaveNoFile) {
    Answer slow = Answer::text(body(400000).toStdString(), "audio/mpeg");
    slow.bytesPerSecond = 100000;  // four seconds of real time: ended long before
    server.answer("GET", "/audio/slow.mp3", slow);

    Outcome cancelled;
    auto task = pf::HttpClient().download(get(url("/audio/slow.mp3")), target(), cancelled.progressFn(),
                                          cancelled.completion());
    // Cancelling only after the first progress report makes the cancel hit a transfer that is
    // already in flight.
    ASSERT_TRUE(waitFor([&] { return !cancelled.progress.empty(); }));
    task->cancel();
    // A second cancel must not produce a second completion, and the count is checked after one
    // more pass of the run loop.
    task->cancel();
    ASSERT_TRUE(waitFor([&] { return cancelled.done(); }));
    // This extra pass lets any late duplicate completion arrive before `responses.size()` is
    // checked.
    pf::runloop::processEvents();
    EXPECT_EQ(cancelled.responses.size(), 1u);
    EXPECT_EQ(cancelled.responses[0].error.kind, Kind::Cancelled);
    EXPECT_TRUE(filesLeft().isEmpty());

    server.answer("GET", "/audio/never.mp3", Answer{200, "", "audio/mpeg", 0.0, true});
    pf::URLRequest r = get(url("/audio/never.mp3"));
    r.timeoutInterval = 30;
    Outcome timedOut;
    pf::HttpClient().download(r, target(), timedOut.progressFn(), timedOut.completion());
    // Twenty-nine seconds is one short of the 30-second `timeoutInterval`, so nothing may have
    // completed yet; two more seconds take it past.
    advance(29);
    EXPECT_FALSE(timedOut.done());
    advance(2);
    ASSERT_TRUE(timedOut.done());
    EXPECT_EQ(timedOut.responses[0].error.kind, Kind::TimedOut);
    EXPECT_TRUE(filesLeft().isEmpty());
}

// Both requests must fail before anything is sent: `server.requests()` stays empty.
TEST_F(HttpDownloadTest, TargetWithoutFolderOrBadAddressFailsWithoutSending) {
    Outcome noFolder;
    pf::HttpClient().download(get(url("/audio/12.mp3")), folder + "/missing/12.mp3", noFolder.progressFn(),
                              noFolder.completion());
    Outcome badUrl;
    pf::HttpClient().download(get(QString()), target(), badUrl.progressFn(), badUrl.completion());
    ASSERT_TRUE(waitFor([&] { return noFolder.done() && badUrl.done(); }));
    EXPECT_EQ(noFolder.responses[0].error.kind, Kind::File);
    EXPECT_EQ(badUrl.responses[0].error.kind, Kind::BadRequest);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(filesLeft().isEmpty());
}

TEST_F(HttpDownloadTest, DrainDropsADownloadWithoutCallingIt) {
    Answer slow = Answer::text(body(400000).toStdString(), "audio/mpeg");
    slow.bytesPerSecond = 100000;
    server.answer("GET", "/audio/slow.mp3", slow);
    Outcome out;
    auto task = pf::HttpClient().download(get(url("/audio/slow.mp3")), target(), out.progressFn(), out.completion());
    ASSERT_TRUE(waitFor([&] { return !out.progress.empty(); }));
    // After a drain the completion is never called, yet the task reports finished and no file
    // remains.
    pf::runloop::drain();
    pf::runloop::processEvents();
    EXPECT_FALSE(out.done());
    EXPECT_TRUE(task->isFinished());
    EXPECT_TRUE(filesLeft().isEmpty());
}

}  // namespace

namespace {

// A server that trickles keeps the idle time-out from ever firing (each piece re-arms it): each
// rate window must bring its share, or the download ends as timed out.
TEST_F(HttpDownloadTest, ATrickleFailsWhenARateWindowBringsTooLittle) {
    Answer trickle = Answer::text(body(400000).toStdString(), "audio/mpeg");
    trickle.bytesPerSecond = 1;  // a first piece of 1 KB, then nothing for seventeen minutes
    server.answer("GET", "/audio/trickle.mp3", trickle);
    Outcome out;
    pf::HttpClient().download(get(url("/audio/trickle.mp3")), target(), out.progressFn(), out.completion());
    ASSERT_TRUE(waitFor([&] { return !out.progress.empty(); }));
    // One second short of the rate window the download must still be running; two seconds later it
    // must have ended as timed out.
    advance(pf::URLRequest::rateWindowSeconds - 1);
    EXPECT_FALSE(out.done());
    advance(2);
    ASSERT_TRUE(out.done());
    EXPECT_EQ(out.responses[0].error.kind, Kind::TimedOut);
    EXPECT_TRUE(filesLeft().isEmpty());
}

// What a download may be: at most its limit (announced or arriving), an address of the web, and a
// body that its check accepts (a web page is no sound file).
TEST_F(HttpDownloadTest, ADownloadOverItsLimitOfTheWrongKindOrFromOutsideTheWebLeavesNothing) {
    // The good body is "ID3" plus 3000 bytes, well under the 100000 limit. The big body of 300000
    // bytes exceeds that limit, and the page fails the body check.
    server.answer("GET", "/audio/big.mp3", Answer::text(body(300000).toStdString(), "audio/mpeg"));
    server.answer("GET", "/audio/page.mp3", Answer::text("<!DOCTYPE html><html>login</html>", "text/html"));
    server.answer("GET", "/audio/good.mp3", Answer::text("ID3" + body(3000).toStdString(), "audio/mpeg"));
    struct Case {
        const char* name;
        QString address;
        std::optional<qint64> limit;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"a sound file", url("/audio/good.mp3"), 100000, Kind::None},
        {"over the limit", url("/audio/big.mp3"), 100000, Kind::TooLarge},
        {"a web page", url("/audio/page.mp3"), std::nullopt, Kind::Undecodable},
        {"a local file", QStringLiteral("file:///etc/passwd"), std::nullopt, Kind::BadRequest},
        {"a device", QStringLiteral("file:///dev/zero"), std::nullopt, Kind::BadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::URLRequest request = get(c.address);
        request.maximumBodyBytes = c.limit;
        pf::HttpClient client;
        // The check receives the first bytes of the body and accepts only those starting with
        // "ID3", which is how the HTML page becomes `Undecodable`.
        client.setBodyCheck([](const QByteArray& first) { return first.startsWith("ID3"); });
        Outcome out;
        client.download(request, target(), out.progressFn(), out.completion());
        ASSERT_TRUE(waitFor([&] { return out.done(); }));
        EXPECT_EQ(out.responses[0].error.kind, c.kind) << out.responses[0].error.text.toStdString();
        // Only the successful case may leave a file, and the removal that follows gives the next
        // case an empty folder.
        EXPECT_EQ(filesLeft().isEmpty(), c.kind != Kind::None) << filesLeft().join(",").toStdString();
        QFile::remove(target());
    }
}

}  // namespace
