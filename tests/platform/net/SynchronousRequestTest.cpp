// The blocking transfer of background work: answers and statuses, transport failures, a time-out
// on the clock, and no need for the main run loop while it waits.
#include "platform/net/SynchronousRequest.h"

#include "devserver/DevServer.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/UntilIdle.h"

#include <chrono>
#include <future>

namespace {

using devserver::Answer;
using Kind = pf::HttpError::Kind;

// Builds on ServerFixture for `server`, `waitFor` and `advance`; each test below drives
// `pf::sendSynchronousRequest` from the background queue against that server.
class SynchronousRequestTest : public lqtest::ServerFixture {
protected:
    // The transfers that the stopped server leaves in flight end before the next test.
    void TearDown() override {
        // The server is stopped first so that transfers stalled on an answer that never comes can
        // end; only then can the busy count of the run loop reach zero.
        server.stop();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        ServerFixture::TearDown();
    }
    pf::URLRequest get(const std::string& path) const {
        pf::URLRequest r;
        // The URL is the fixture server's origin followed by the path, so every request built here
        // goes to the local server.
        r.url = QUrl(QString::fromStdString(server.origin() + path));
        return r;
    }
    // Runs the request on the background queue and waits for it on main.
    pf::HttpResponse sendInBackground(const pf::URLRequest& request) {
        pf::HttpResponse out;
        bool done = false;
        // The request is copied into the background closure, while `out` is captured by reference
        // and stays alive because this frame waits below; the second closure is the hand-back, run
        // on main once the work is done.
        pf::runloop::background([&out, request] { out = pf::sendSynchronousRequest(request); }, [&] { done = true; });
        // EXPECT rather than ASSERT, so that on a hang the test still returns `out` as it was
        // default-built and goes on to report its other checks.
        EXPECT_TRUE(waitFor([&] { return done; }));
        return out;
    }
};

TEST_F(SynchronousRequestTest, AnswersStatusHeadersAndBodyOfAnyStatus) {
    server.answer("GET", "/a.png", Answer::text("PNGDATA", "image/png; charset=binary"));
    server.answer("GET", "/gone", Answer::text("nope", "text/html", 404));
    const pf::HttpResponse ok = sendInBackground(get("/a.png"));
    EXPECT_FALSE(ok.failed());
    EXPECT_EQ(ok.statusCode, 200);
    EXPECT_EQ(ok.body, QByteArray("PNGDATA"));
    EXPECT_EQ(ok.mimeType, "image/png");
    const pf::HttpResponse gone = sendInBackground(get("/gone"));
    EXPECT_FALSE(gone.failed());
    EXPECT_EQ(gone.statusCode, 404);
    // A 404 is handed back as a normal answer rather than a failure, and each of the two sends
    // reaches the server exactly once.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(SynchronousRequestTest, TransportFailuresAndBadAddressesAreErrors) {
    pf::URLRequest refused;
    // Port 1 on the loopback address has no listener here, so the connection is refused, which is
    // a transport failure reported as Network.
    refused.url = QUrl("http://127.0.0.1:1/x");
    EXPECT_EQ(sendInBackground(refused).error.kind, Kind::Network);
    // A default-built request has no URL at all, which is reported as BadRequest without any
    // traffic.
    EXPECT_EQ(sendInBackground(pf::URLRequest{}).error.kind, Kind::BadRequest);
}

TEST_F(SynchronousRequestTest, StalledServerTimesOutOnTheClock) {
    Answer never;
    never.never = true;
    server.answer("GET", "/stall", never);
    pf::URLRequest request = get("/stall");
    request.timeoutInterval = 5;
    pf::HttpResponse out;
    bool done = false;
    pf::runloop::background([&out, request] { out = pf::sendSynchronousRequest(request); }, [&] { done = true; });
    // The clock must be advanced only once the request has reached the server and its time-out is
    // pending on the clock; advancing earlier would leave the deadline unset.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1 && pf::Clock::pendingCount() > 0; }));
    // 4.9 seconds is still under the 5-second time-out, so a turn of the run loop must leave the
    // transfer running.
    advance(4.9);
    pf::runloop::processEvents();
    EXPECT_FALSE(done);
    // 4.9 plus 0.2 makes 5.1 seconds, past the deadline, so the transfer ends as TimedOut.
    advance(0.2);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(out.error.kind, Kind::TimedOut);
}

TEST_F(SynchronousRequestTest, ADrainEndsAStalledTransferAndDropsItsHandBack) {
    Answer never;
    never.never = true;
    server.answer("GET", "/stall", never);
    const pf::URLRequest request = get("/stall");  // no time-out of its own
    // The result is held by a shared pointer so that the background closure owns it; `handedBack`
    // is a local that the hand-back closure may only touch if it actually runs.
    auto out = std::make_shared<pf::HttpResponse>();
    bool handedBack = false;
    pf::runloop::background([out, request] { *out = pf::sendSynchronousRequest(request); },
                            [&] { handedBack = true; });
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    // Draining ends the stalled transfer, so the call returns with a Network error and nothing is
    // left busy.
    pf::runloop::drain();  // returns although the server still holds the request
    EXPECT_EQ(out->error.kind, Kind::Network);
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    ASSERT_TRUE(lqtest::untilIdle());
    // Once the run loop is idle, the hand-back of a drained job has still not run: drain drops it.
    EXPECT_FALSE(handedBack);
}

TEST_F(SynchronousRequestTest, CompletesWhileTheMainRunLoopIsBlocked) {
    server.answer("GET", "/a.png", Answer::text("PNGDATA", "image/png"));
    std::promise<pf::HttpResponse> promise;
    auto future = promise.get_future();
    const pf::URLRequest request = get("/a.png");
    // No hand-back closure is given; the result travels through the promise instead, so main never
    // needs its run loop.
    pf::runloop::background([&promise, request] { promise.set_value(pf::sendSynchronousRequest(request)); });
    // Main waits without running its loop; a guard against hanging, not a timing assertion.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get().body, QByteArray("PNGDATA"));
}

}  // namespace

namespace {

TEST_F(SynchronousRequestTest, ACutBodyABodyOverTheLimitAndAnAddressThatIsNotTheWebAreErrors) {
    const std::string picture(5000, 'j');
    Answer cutShort = Answer::text(picture, "image/jpeg");
    // Cutting the 5000-byte body after 2000 bytes leaves 40% of it, which must be reported as
    // Incomplete.
    cutShort.cutAfter = 2000;
    server.answer("GET", "/img/cut.jpg", cutShort);
    server.answer("GET", "/img/whole.jpg", Answer::text(picture, "image/jpeg"));
    struct Case {
        const char* name;
        pf::URLRequest request;
        Kind kind;
    };
    pf::URLRequest limited = get("/img/whole.jpg");
    // The 5000-byte picture is over this 1000-byte cap, so the transfer ends as TooLarge.
    limited.maximumBodyBytes = 1000;
    pf::URLRequest file;
    // Addresses with a `file` scheme are refused as BadRequest, whether they name a regular file
    // or a device.
    file.url = QUrl(QStringLiteral("file:///etc/passwd"));
    pf::URLRequest device;
    device.url = QUrl(QStringLiteral("file:///dev/zero"));
    const std::vector<Case> cases = {
        {"a whole body", get("/img/whole.jpg"), Kind::None},
        {"a body cut at 40%", get("/img/cut.jpg"), Kind::Incomplete},
        {"a body over the limit", limited, Kind::TooLarge},
        {"a local file", file, Kind::BadRequest},
        {"a device", device, Kind::BadRequest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::HttpResponse r = sendInBackground(c.request);
        // The error text is streamed so that a failed case shows what the transfer reported.
        EXPECT_EQ(r.error.kind, c.kind) << r.error.text.toStdString();
        if (c.kind == Kind::None) {
            EXPECT_EQ(r.body.size(), static_cast<qsizetype>(picture.size()));
        }
    }
}

}  // namespace
