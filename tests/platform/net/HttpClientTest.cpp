/*
 * Exercises HttpClient and Reachability against a local dev server that records what it received.
 * The server checks how form, multipart and GET parameters are encoded and whether the cache
 * policy arrives. It also checks how status and content type checks set the error kind, and how
 * timeouts, drains, unreachable servers, cut bodies, size limits and non-web schemes each end a
 * transfer with exactly one completion or, when drained, none. Outcome collects completions and
 * notes whether all of them ran on the main thread. Tests wait with waitFor and move the scripted
 * clock with advance. Reachability is checked for host and port parsing, its timed cache, and the
 * forced status that overrides probing.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

#include "devserver/DevServer.h"
#include "tests/support/ServerFixture.h"
#include "tests/support/UntilIdle.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>

namespace {

using devserver::Answer;
using Kind = pf::HttpError::Kind;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class HttpClientTest : public lqtest::ServerFixture {
protected:
    // The forced status is cleared so a later test probes for real.
    void TearDown() override {
        pf::Reachability::setForcedStatus(std::nullopt);
        ServerFixture::TearDown();
    }
    QString url(const char* path) const { return QString::fromStdString(server.origin()) + path; }

    // Collects every completion of one transfer, noting whether it ran on the main thread.
    struct Outcome {
        std::vector<pf::HttpResponse> responses;
        bool onMain = true;
        pf::HttpClient::Completion completion() {
            return [this](const pf::HttpResponse& r) {
                // Combined with AND, so a single completion off the main thread leaves onMain
                // false for good.
                onMain = onMain && QThread::currentThread() == QCoreApplication::instance()->thread();
                responses.push_back(r);
            };
        }
        bool done() const { return !responses.empty(); }
    };
};

TEST_F(HttpClientTest, FormPostSendsFieldsInOrderAsUtf8PercentEncodedText) {
    server.answer("POST", "/api/form.jspx", Answer::json("{}"));
    // Non-ASCII text, numbers, a boolean and reserved characters. The server decodes them back as
    // "2", "12.5", "1" and the unchanged tricky string, which shows &, =, +, % and # were
    // percent-encoded.
    pf::Dictionary params{{"keyword", "岚渠 古镇"}, {"pageNo", 2}, {"price", 12.5}, {"open", true},
                          {"tricky", "a&b=c+d%20#e"}};
    Outcome out;
    pf::HttpClient().POST(url("/api/form.jspx"), params, out.completion());
    ASSERT_TRUE(waitFor([&] { return out.done(); }));

    const auto sent = server.requestsTo("/api/form.jspx");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].form, (Pairs{{"keyword", "岚渠 古镇"}, {"pageNo", "2"}, {"price", "12.5"}, {"open", "1"},
                                   {"tricky", "a&b=c+d%20#e"}}));
    // The 35 characters are "keyword=" plus two Chinese characters at nine encoded characters
    // each, "%20" for the space, and the start of the next character. So the text is UTF-8
    // percent-encoded, with a space as %20 and not +.
    EXPECT_EQ(sent[0].body.substr(0, 35), "keyword=%E5%B2%9A%E6%B8%A0%20%E5%8F");
    // rfind at position 0 is a prefix check, which lets a charset parameter follow the type.
    EXPECT_EQ(sent[0].contentType.rfind("application/x-www-form-urlencoded", 0), 0u);
    EXPECT_FALSE(out.responses[0].failed());
    EXPECT_EQ(out.responses[0].statusCode, 200);
}

TEST_F(HttpClientTest, AnswerChecksDecideFailureAndFailuresCarryTheBody) {
    // When a set is given, a type outside it fails. "Text/HTML; charset=utf-8" passing shows the
    // comparison ignores case and parameters.
    const QSet<QString> jsonTypes{"application/json", "text/html"};
    struct Case {
        const char* name;
        Answer answer;
        std::optional<QSet<QString>> accepted;
        Kind kind;
        int status;
    };
    // A 500 status is BadStatus even with an accepted type. A 404 is BadStatus with any type
    // allowed (nullopt). A GIF fails only against the set. In every case the body and Content-Type
    // reach the completion.
    const std::vector<Case> cases = {
        {"accepted json", Answer::json(R"({"a":1})"), jsonTypes, Kind::None, 200},
        {"type with charset", Answer::text("<p>", "Text/HTML; charset=utf-8"), jsonTypes, Kind::None, 200},
        {"server error page", Answer::text("<html>busy</html>", "text/html", 500), jsonTypes, Kind::BadStatus, 500},
        {"not found", Answer::json(R"({"e":1})", 404), std::nullopt, Kind::BadStatus, 404},
        {"wrong type", Answer::text("GIF89a", "image/gif"), jsonTypes, Kind::UnacceptableContentType, 200},
        {"any type accepted", Answer::text("GIF89a", "image/gif"), std::nullopt, Kind::None, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("POST", "/api/x.jspx", c.answer);
        pf::HttpClient client;
        client.setAcceptableContentTypes(c.accepted);
        Outcome out;
        client.POST(url("/api/x.jspx"), {}, out.completion());
        ASSERT_TRUE(waitFor([&] { return out.done(); }));
        // Events are processed once more so a stray second completion posted to main would show in
        // the size check.
        pf::runloop::processEvents();
        ASSERT_EQ(out.responses.size(), 1u);
        const pf::HttpResponse& r = out.responses[0];
        EXPECT_TRUE(out.onMain);
        EXPECT_EQ(r.error.kind, c.kind);
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_EQ(r.body.toStdString(), c.answer.body);
        EXPECT_EQ(r.header("Content-Type").toStdString(), c.answer.contentType);
    }
}

TEST_F(HttpClientTest, TimeOutOnTheClockGivesExactlyOneCompletion) {
    Answer never = Answer::json("{}");
    // The server holds this request without answering, so only the timeout can end it.
    never.never = true;
    server.answer("POST", "/api/slow.jspx", never);
    pf::URLRequest request = pf::HTTPRequestSerializer().requestWithMethod("POST", url("/api/slow.jspx"), {}, nullptr);
    // Twenty seconds on the scripted clock: at 19.9 nothing has been reported, and at 20.1 there
    // is one TimedOut with status 0 and no body.
    request.timeoutInterval = 20.0;
    Outcome out;
    pf::HttpClient().send(request, out.completion());
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/api/slow.jspx").size() == 1; }));
    // A transfer in flight counts as busy on the run loop.
    EXPECT_GT(pf::runloop::busyCount(), 0);

    advance(19.9);
    EXPECT_TRUE(out.responses.empty());
    advance(0.2);
    ASSERT_EQ(out.responses.size(), 1u);
    EXPECT_EQ(out.responses[0].error.kind, Kind::TimedOut);
    EXPECT_EQ(out.responses[0].statusCode, 0);
    EXPECT_TRUE(out.responses[0].body.isEmpty());
    EXPECT_TRUE(out.onMain);

    server.stop();  // releases the held request: its late end must not report again
    ASSERT_TRUE(lqtest::untilIdle());
    // Sixty more seconds after going idle still show a single response, and nothing is left busy.
    advance(60);
    EXPECT_EQ(out.responses.size(), 1u);
    EXPECT_EQ(pf::runloop::busyCount(), 0);
}

TEST_F(HttpClientTest, ADrainEndsTransfersInFlightWithoutCallingThem) {
    Answer never = Answer::json("{}");
    never.never = true;
    server.answer("POST", "/api/slow.jspx", never);
    server.answer("POST", "/api/bad", Answer::json("{}"));
    Outcome held, invalid;
    pf::HttpClient().POST(url("/api/slow.jspx"), {}, held.completion());
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/api/slow.jspx").size() == 1; }));
    // An empty request fails at once, but its failure waits in the main queue, so both transfers
    // are pending when drain runs.
    pf::HttpClient().send(pf::URLRequest{}, invalid.completion());  // its failure is posted to main
    ASSERT_GT(pf::runloop::busyCount(), 0);

    // drain ends the held transfer and the queued failure without calling either completion, even
    // after two more minutes on the clock.
    pf::runloop::drain();
    EXPECT_EQ(pf::runloop::busyCount(), 0);
    server.stop();
    ASSERT_TRUE(lqtest::untilIdle());
    advance(120);
    EXPECT_TRUE(held.responses.empty());
    EXPECT_TRUE(invalid.responses.empty());

    // The client works as before afterwards.
    ASSERT_GT(server.start(), 0);
    // After the server restarts, a new transfer completes normally.
    Outcome after;
    pf::HttpClient().POST(url("/api/bad"), {}, after.completion());
    ASSERT_TRUE(waitFor([&] { return after.done(); }));
    EXPECT_FALSE(after.responses[0].failed());
}

TEST_F(HttpClientTest, NoAnswerIsANetworkFailureReportedOnce) {
    // Taken while the server still listens, so the address names its port.
    const QString address = url("/api/x.jspx");
    server.stop();
    Outcome out;
    pf::HttpClient().POST(address, {{"a", 1}}, out.completion());
    // A completion never runs inside the call that starts the transfer.
    EXPECT_TRUE(out.responses.empty());  // never inside the call
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    // Two more minutes on the clock show the failure is reported only once.
    advance(120);
    ASSERT_EQ(out.responses.size(), 1u);
    EXPECT_EQ(out.responses[0].error.kind, Kind::Network);
    EXPECT_EQ(out.responses[0].statusCode, 0);
}

TEST_F(HttpClientTest, MultipartPostSendsFieldsThenFileParts) {
    server.answer("POST", "/api/upload.jspx", Answer::json(R"({"result":"success"})"));
    // The length 10 is given because the bytes contain a zero, which would otherwise end the array
    // early.
    const QByteArray jpeg("\xff\xd8\xff\xe0\x00\x10JFIF", 10);
    Outcome out;
    pf::HttpClient().POST(
        url("/api/upload.jspx"), {{"memberId", 42}, {"title", "岚渠"}},
        [&](pf::MultipartFormData& form) {
            form.appendPartWithFileData(jpeg, "image:face", "upload.jpeg", "image/jpeg");
        },
        out.completion());
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    const auto sent = server.requestsTo("/api/upload.jspx");
    ASSERT_EQ(sent.size(), 1u);
    // Fields arrive as plain form pairs and the file arrives as a separate part. Its part name,
    // including the colon, its file name, its type and its bytes all arrive unchanged.
    EXPECT_EQ(sent[0].form, (Pairs{{"memberId", "42"}, {"title", "岚渠"}}));
    ASSERT_EQ(sent[0].files.size(), 1u);
    EXPECT_EQ(sent[0].files[0].name, "image:face");
    EXPECT_EQ(sent[0].files[0].filename, "upload.jpeg");
    EXPECT_EQ(sent[0].files[0].contentType, "image/jpeg");
    EXPECT_EQ(sent[0].files[0].content, jpeg.toStdString());
}

TEST_F(HttpClientTest, GetCarriesParametersAsQueryAndCachePolicyReachesTheServer) {
    server.answer("GET", "/search", Answer::json("[]"));
    pf::URLRequest request = pf::HTTPRequestSerializer().requestWithMethod(
        "GET", url("/search?channel=103"), {{"q", "a&b=c#d+e%"}, {"n", 1}}, nullptr);
    request.cachePolicy = pf::CachePolicy::ReloadIgnoringLocalCacheData;
    Outcome out;
    pf::HttpClient().send(request, out.completion());
    ASSERT_TRUE(waitFor([&] { return out.done(); }));
    const auto sent = server.requestsTo("/search");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].query, (Pairs{{"channel", "103"}, {"q", "a&b=c#d+e%"}, {"n", "1"}}));
    // ReloadIgnoringLocalCacheData reaches the server as Cache-Control: no-cache.
    EXPECT_EQ(sent[0].header("Cache-Control"), "no-cache");
}

TEST_F(HttpClientTest, ReachabilityConnectsToTheHostAndPortAndTheForcedStatusOverridesIt) {
    using S = pf::Reachability::Status;
    // Cleared so answers kept from earlier probes do not decide these cases.
    pf::Reachability::clearCache();
    const auto port = static_cast<uint16_t>(server.port());
    const QString open = QString::number(port);
    // A listener on the IPv6 loopback, where the machine has one.
    QTcpServer v6;
    // On a machine without an IPv6 loopback, the two IPv6 cases below are left out.
    const bool haveV6 = v6.listen(QHostAddress::LocalHostIPv6);
    struct Case {
        QString host;
        uint16_t defaultPort;
        S status;
        QString probedHost;
        uint16_t probedPort;
    };
    // Spaces are trimmed, a port in the host string overrides the default, and a bracketed IPv4
    // address is accepted. An unparsable port (empty, a name, or 70000) gives an empty host and
    // port 0. An unknown host keeps its name and default port but is NotReachable, and a reachable
    // port reads as ReachableViaWiFi.
    std::vector<Case> cases = {
        {"127.0.0.1", port, S::ReachableViaWiFi, "127.0.0.1", port},
        {" 127.0.0.1 ", port, S::ReachableViaWiFi, "127.0.0.1", port},
        {"localhost", port, S::ReachableViaWiFi, "localhost", port},
        {"127.0.0.1:" + open, 80, S::ReachableViaWiFi, "127.0.0.1", port},
        {"localhost:" + open, 80, S::ReachableViaWiFi, "localhost", port},
        {"[127.0.0.1]:" + open, 80, S::ReachableViaWiFi, "127.0.0.1", port},
        // Resolving is not enough: nothing listens on the port.
        {"127.0.0.1", 1, S::NotReachable, "127.0.0.1", 1},
        {"localhost:1", port, S::NotReachable, "localhost", 1},
        {"", port, S::NotReachable, "", 0},
        {"no-such-host.invalid", port, S::NotReachable, "no-such-host.invalid", port},
        {"127.0.0.1:", port, S::NotReachable, "", 0},
        {"127.0.0.1:http", port, S::NotReachable, "", 0},
        {"127.0.0.1:70000", port, S::NotReachable, "", 0},
        {"[::1", port, S::NotReachable, "", 0},
    };
    if (haveV6) {
        const QString v6Port = QString::number(v6.serverPort());
        cases.push_back({"::1", v6.serverPort(), S::ReachableViaWiFi, "::1", v6.serverPort()});
        cases.push_back({"[::1]:" + v6Port, 80, S::ReachableViaWiFi, "::1", v6.serverPort()});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host.toStdString() + " default " + std::to_string(c.defaultPort));
        auto probe = pf::Reachability::reachabilityWithHostName(c.host, c.defaultPort);
        EXPECT_EQ(probe->host(), c.probedHost);
        EXPECT_EQ(probe->port(), c.probedPort);
        EXPECT_EQ(probe->currentReachabilityStatus(), c.status);
    }
    // A forced status wins over a real probe, even for an empty host.
    pf::Reachability::setForcedStatus(S::NotReachable);
    EXPECT_EQ(pf::Reachability::reachabilityWithHostName("127.0.0.1", port)->currentReachabilityStatus(),
              S::NotReachable);
    pf::Reachability::setForcedStatus(S::ReachableViaWWAN);
    EXPECT_EQ(pf::Reachability::reachabilityWithHostName("", port)->currentReachabilityStatus(), S::ReachableViaWWAN);
}

TEST_F(HttpClientTest, ReachabilityKeepsItsAnswerForAFewSecondsOnTheClock) {
    using S = pf::Reachability::Status;
    pf::Reachability::clearCache();
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const uint16_t port = listener.serverPort();
    auto probe = pf::Reachability::reachabilityWithHostName("127.0.0.1", port);
    ASSERT_EQ(probe->currentReachabilityStatus(), S::ReachableViaWiFi);

    listener.close();
    // Within the kept time every probe of that host and port answers from memory, a new one too.
    advance(pf::Reachability::kCacheSeconds - 0.5);
    EXPECT_EQ(probe->currentReachabilityStatus(), S::ReachableViaWiFi);
    EXPECT_EQ(pf::Reachability::reachabilityWithHostName("127.0.0.1:" + QString::number(port))
                  ->currentReachabilityStatus(),
              S::ReachableViaWiFi);
    // Then it probes again and finds the port closed.
    advance(1.0);
    EXPECT_EQ(probe->currentReachabilityStatus(), S::NotReachable);

    // Setting the forced status (or clearing) forgets what was kept.
    auto content = pf::Reachability::reachabilityWithHostName("127.0.0.1", static_cast<uint16_t>(server.port()));
    ASSERT_EQ(content->currentReachabilityStatus(), S::ReachableViaWiFi);
    server.stop();
    // The server has stopped, but the kept answer still says reachable until setting the forced
    // status drops it.
    EXPECT_EQ(content->currentReachabilityStatus(), S::ReachableViaWiFi);
    pf::Reachability::setForcedStatus(std::nullopt);
    EXPECT_EQ(content->currentReachabilityStatus(), S::NotReachable);
}

}  // namespace

namespace {

// A body is whole only when the transfer ended without error and matched Content-Length; one over
// the request's limit is refused; addresses that are not http(s) are never sent. Every kind of
// transfer (checked, unchecked) says so.
TEST_F(HttpClientTest, ACutBodyIsAFailureNotAWholeAnswerAndOnlyWebAddressesAreSent) {
    const std::string picture(5000, 'j');
    Answer cutShort = Answer::text(picture, "image/jpeg");
    // The server closes after 2000 of the 5000 bytes.
    cutShort.cutAfter = 2000;  // 40%, then the connection closes
    server.answer("GET", "/img/cut.jpg", cutShort);
    server.answer("GET", "/img/whole.jpg", Answer::text(picture, "image/jpeg"));
    // 3000 bytes against a limit of 1000 gives TooLarge.
    server.answer("GET", "/img/large.jpg", Answer::text(std::string(3000, 'x'), "image/jpeg"));
    struct Case {
        const char* name;
        QString address;
        std::optional<qint64> limit;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"a whole body", url("/img/whole.jpg"), std::nullopt, Kind::None},
        {"a body cut at 40%", url("/img/cut.jpg"), std::nullopt, Kind::Incomplete},
        {"a body over the limit", url("/img/large.jpg"), 1000, Kind::TooLarge},
        {"a local file", QStringLiteral("file:///etc/passwd"), std::nullopt, Kind::BadRequest},
        {"a device", QStringLiteral("file:///dev/zero"), std::nullopt, Kind::BadRequest},
        {"another scheme", QStringLiteral("ftp://127.0.0.1/x"), std::nullopt, Kind::BadRequest},
    };
    for (const Case& c : cases) {
        // Each case runs twice: through a client that accepts any content type, and through the
        // static sendAsynchronousRequest without checks.
        for (const bool checked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (checked ? " (checked)" : " (unchecked)"));
            pf::URLRequest request;
            request.url = QUrl(c.address);
            request.maximumBodyBytes = c.limit;
            Outcome out;
            if (checked) {
                pf::HttpClient client;
                client.setAcceptableContentTypes(std::nullopt);
                client.send(request, out.completion());
            } else {
                pf::HttpClient::sendAsynchronousRequest(request, out.completion());
            }
            ASSERT_TRUE(waitFor([&] { return out.done(); }));
            // Processing events once more lets a duplicate completion show in the size check.
            pf::runloop::processEvents();
            ASSERT_EQ(out.responses.size(), 1u);
            EXPECT_EQ(out.responses[0].error.kind, c.kind) << out.responses[0].error.text.toStdString();
            if (c.kind == Kind::None) {
                // Only a whole answer is checked for its full 5000 bytes.
                EXPECT_EQ(out.responses[0].body.size(), static_cast<qsizetype>(picture.size()));
            }
        }
    }
}

}  // namespace
