/*
 * Runs a devserver::DevServer from lqtest::ServerFixture and talks to it with real httplib clients
 * over loopback, checking both what it answers and what it records. Fixtures set with answer,
 * answerSequence and answerWith are chosen by method and path, and "*" stands for any method.
 * setDataDir adds routes and static files from a folder, and a fixture still wins over those
 * routes. The tests read back the recorded requests or the JSON-lines log, and some run a client
 * on its own thread to check that stop releases held requests and resets the port to -1. The last
 * test runs the built program as a child process.
 */
#include "devserver/DevServer.h"

#include "tests/support/ServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <thread>

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Creates any missing parent folders first, so nested paths such as answers/171.json can be
// written into a fresh temporary folder. The unnamed stream is closed at the end of the statement,
// so the file is complete before the server reads it.
void writeFile(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Adds only a client factory; the running server object and waitFor come from ServerFixture.
class DevServerTest : public lqtest::ServerFixture {
protected:
    // Makes a new client on each call against the server's current port. URL encoding is off so
    // that percent escapes, '+' and raw characters reach the server unchanged, which the decoding
    // checks below rely on.
    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server.port());
        c.set_url_encode(false);  // the targets below are sent exactly as written
        return c;
    }
};

// Each case registers its answer on the same POST path, and the latest registration must be the
// one that answers. The wrapped-json case shows that Answer::text defaults to status 200 and
// text/html. A body is never checked against its declared type.
TEST_F(DevServerTest, FixtureAnswersWithItsStatusBodyAndType) {
    struct Case {
        const char* name;
        Answer answer;
        int status;
        std::string body;
        std::string contentType;
    };
    const std::vector<Case> cases = {
        {"json", Answer::json(R"({"a":1})"), 200, R"({"a":1})", "application/json"},
        {"server error page", Answer::text("<html>busy</html>", "text/html", 500), 500, "<html>busy</html>", "text/html"},
        {"wrong type", Answer::text("{}", "image/png"), 200, "{}", "image/png"},
        {"empty body", Answer::json(""), 200, "", "application/json"},
        {"wrapped json", Answer::text(R"(({"a":1}))"), 200, R"(({"a":1}))", "text/html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Registering again for the same method and path must replace the earlier case's answer;
        // otherwise every case after the first would get the json answer back.
        server.answer("POST", "/api/x.jspx", c.answer);
        auto res = client().Post("/api/x.jspx", "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->body, c.body);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.contentType);
    }
}

// A single "*" fixture answers the GET and both POSTs. The server must keep three records in
// arrival order, with query and form pairs decoded but left in sent order, not sorted: z comes
// before a.
TEST_F(DevServerTest, RecordsQueryFormAndMultipartPartsInOrder) {
    server.answer("*", "/api/x.jspx", Answer::json("{}"));
    auto c = client();
    // The value of a carries escaped '&', '=' and a space. They must be decoded only after the
    // target is split into pairs, so there are still three pairs. '+' in b becomes a space.
    ASSERT_TRUE(c.Get("/api/x.jspx?z=1&a=%E4%B8%AD%20%26%3D&b=x+y"));
    ASSERT_TRUE(c.Post("/api/x.jspx", "pageNo=2&channelId=171&q=%E5%B2%9A%E6%B8%A0", "application/x-www-form-urlencoded"));
    // Parts with no filename are expected back as form fields and the part with a filename as a
    // file. Its content is built with an explicit length of 7 because it contains an embedded zero
    // byte, which a plain C string would cut short.
    httplib::MultipartFormDataItems items = {
        {"memberId", "7", "", ""},
        {"image:photo", std::string("\xff\xd8\x00jpeg", 7), "upload.jpeg", "image/jpeg"},
        {"title", "标题", "", ""},
    };
    ASSERT_TRUE(c.Post("/api/x.jspx", items));

    const auto requests = server.requestsTo("/api/x.jspx");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, (Pairs{{"z", "1"}, {"a", "中 &="}, {"b", "x y"}}));
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].form, (Pairs{{"pageNo", "2"}, {"channelId", "171"}, {"q", "岚渠"}}));
    // The raw body is kept as it was sent, escapes included, next to the decoded form.
    EXPECT_EQ(requests[1].body, "pageNo=2&channelId=171&q=%E5%B2%9A%E6%B8%A0");
    EXPECT_EQ(requests[2].form, (Pairs{{"memberId", "7"}, {"title", "标题"}}));
    ASSERT_EQ(requests[2].files.size(), 1u);
    // file returns a pointer, so it is checked against null before the fields are read.
    const devserver::Part* part = requests[2].file("image:photo");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->filename, "upload.jpeg");
    EXPECT_EQ(part->contentType, "image/jpeg");
    EXPECT_EQ(part->content, std::string("\xff\xd8\x00jpeg", 7));

    server.clearRequests();
    EXPECT_TRUE(server.requests().empty());
}

// answerSequence gives out one answer per request and then keeps repeating the last, so three GETs
// give 1, 2, 2. answerWith calls the lambda with the recorded request, so formValue sees the form
// already decoded.
TEST_F(DevServerTest, SequencesRepeatTheirLastAnswerAndComputedAnswersSeeTheRequest) {
    server.answerSequence("GET", "/seq", {Answer::json("1"), Answer::json("2")});
    server.answerWith("POST", "/echo", [](const devserver::Request& r) { return Answer::json(r.formValue("word")); });
    auto c = client();
    std::vector<std::string> bodies;
    for (int i = 0; i < 3; ++i) bodies.push_back(c.Get("/seq")->body);
    EXPECT_EQ(bodies, (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(c.Post("/echo", "word=%E4%BD%A0", "application/x-www-form-urlencoded")->body, "你");
    // A fixture for another method does not answer.
    EXPECT_EQ(c.Post("/seq", "", "text/plain")->status, 404);
}

TEST_F(DevServerTest, DemoDataServesRoutesAndStaticFilesAndFixturesComeFirst) {
    QTemporaryDir dir;
    // Routes are tried in file order. The first list route takes only requests whose channelId is
    // 171, and the second takes the rest. A route with no method answers GET. body may be an
    // object, sent as JSON, or a string with its own contentType. status replaces 200.
    writeFile(dir.filePath("routes.json"), R"([
        {"method": "POST", "path": "/api/list.jspx", "match": {"channelId": 171}, "file": "answers/171.json"},
        {"method": "POST", "path": "/api/list.jspx", "file": "answers/all.json"},
        {"path": "/api/tags.jspx", "body": {"list": []}, "status": 201},
        {"path": "/api/page.jspx", "body": "<p>hi</p>", "contentType": "text/html"},
        {"path": "/api/missing.jspx", "file": "answers/none.json"}
    ])");
    writeFile(dir.filePath("answers/171.json"), R"({"list":[171]})");
    writeFile(dir.filePath("answers/all.json"), R"({"list":[]})");
    // Plain file targets are looked up under static/, so /upload/a.png is served from
    // static/upload/a.png with a type that follows its extension.
    writeFile(dir.filePath("static/upload/a.png"), "PNG");
    // Lies in the data folder but outside static/, and the ".." case checks that it cannot be
    // fetched.
    writeFile(dir.filePath("secret.txt"), "secret");
    server.setDataDir(dir.path().toStdString());

    struct Case {
        std::string method, target, body;
        int status;
        std::string answer, contentType;
    };
    // The match value 171 is a JSON number and still equals the form text "171". It is also found
    // in the query string (third case). A route whose file does not exist answers 404, the same as
    // no route at all.
    const std::vector<Case> cases = {
        {"POST", "/api/list.jspx", "pageNo=1&channelId=171", 200, R"({"list":[171]})", "application/json"},
        {"POST", "/api/list.jspx", "channelId=172", 200, R"({"list":[]})", "application/json"},
        {"POST", "/api/list.jspx?channelId=171", "", 200, R"({"list":[171]})", "application/json"},
        {"GET", "/api/tags.jspx", "", 201, R"({"list":[]})", "application/json"},
        {"GET", "/api/page.jspx", "", 200, "<p>hi</p>", "text/html"},
        {"GET", "/upload/a.png", "", 200, "PNG", "image/png"},
        {"GET", "/../secret.txt", "", 404, "", ""},
        {"GET", "/api/missing.jspx", "", 404, "", ""},
        {"GET", "/nothing/here", "", 404, "", ""},
    };
    auto c = client();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.method + " " + k.target + " " + k.body);
        auto res = k.method == "GET" ? c.Get(k.target.c_str())
                                     : c.Post(k.target.c_str(), k.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, k.status);
        // Every 404, whether from a missing file, an escape or no match, must have a body that
        // starts with "not found". rfind at position 0 checks only that prefix, and the
        // Content-Type is not compared.
        if (k.status == 404) {
            EXPECT_EQ(res->body.rfind("not found", 0), 0u);
            continue;
        }
        EXPECT_EQ(res->body, k.answer);
        EXPECT_EQ(res->get_header_value("Content-Type"), k.contentType);
    }

    // A fixture registered after the data folder still wins over the routes.json entry for the
    // same method and path.
    server.answer("POST", "/api/list.jspx", Answer::json(R"({"fixture":true})"));
    EXPECT_EQ(c.Post("/api/list.jspx", "channelId=171", "application/x-www-form-urlencoded")->body, R"({"fixture":true})");
}

// Each request becomes one JSON object per line with keys in the order method, path, query and
// form. Query and form hold decoded values in sent order and appear even when empty. ordered_json
// keeps that key order in dump, while plain json would sort the keys. The file is read as soon as
// both calls return, so each line must already be written by then.
TEST_F(DevServerTest, LogFileGetsOneJsonLinePerRequest) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    server.setLogFile(log);
    server.answer("*", "/api/x.jspx", Answer::json("{}"));
    auto c = client();
    c.Get("/api/x.jspx?b=2&a=%E4%B8%AD");
    c.Post("/api/x.jspx", "z=1&y=%26", "application/x-www-form-urlencoded");

    std::ifstream in(log);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].dump(), R"({"method":"GET","path":"/api/x.jspx","query":{"b":"2","a":"中"},"form":{}})");
    EXPECT_EQ(lines[1].dump(), R"({"method":"POST","path":"/api/x.jspx","query":{},"form":{"z":"1","y":"&"}})");
}

// An answer with never set keeps the connection open without replying. stop must still return and
// drop that connection, so the caller's Get fails instead of waiting out its 120-second read
// timeout, and port then reports -1.
TEST_F(DevServerTest, StopReleasesARequestThatIsNeverAnswered) {
    Answer never = Answer::json("{}");
    never.never = true;
    server.answer("GET", "/hang", never);
    // Starts true so that only a finished, successful reply could leave it true. The join before
    // the check makes the caller's write visible here.
    bool answered = true;
    // Read here: the caller's request reaches the server through a socket, which orders nothing
    // for ThreadSanitizer against `stop` clearing the port.
    const int port = server.port();
    std::thread caller([&answered, port] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(120);
        auto res = c.Get("/hang");
        answered = res && res->status == 200;
    });
    // Waits until the request is recorded, so stop runs while the request is known to be held and
    // not before it arrives.
    ASSERT_TRUE(waitFor([&] { return server.requestsTo("/hang").size() == 1; }));
    server.stop();
    // Joining after stop shows that stop released the request; joining first would block until the
    // read timeout.
    caller.join();
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.port(), -1);
}

// A picture taken while a download arrives shows the same progress every time: with held
// downloads, the first request of a path with a hold point gets that share of the body and no byte
// more until the path is asked again; the second asking gets the whole body, and the first the
// rest. Without them the hold point changes nothing; stopping the server ends a held download.
TEST_F(DevServerTest, AHeldDownloadStopsAtItsHoldPointUntilItsPathIsAskedAgain) {
    // 200000 bytes cycling through a to z, so any byte that is out of place or missing shows up in
    // the final comparison.
    std::string body(200000, ' ');
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    Answer guide = Answer::text(body, "audio/mpeg");
    guide.holdAt = 0.56;
    server.answer("GET", "/guide.mp3", guide);
    server.answer("GET", "/city.mbtiles", guide);
    // holdAt 0.56 of 200000 bytes gives 112000: the count the first client must reach and must not
    // pass until the path is asked again.
    const size_t hold = 112000;  // 56% of the body

    // Held downloads are still off here, so holdAt alone must neither slow nor cut the body.
    auto unheld = client().Get("/guide.mp3");
    ASSERT_TRUE(unheld);
    EXPECT_EQ(unheld->body, body);

    server.setHeldDownloads(true);
    // Shared between a download thread and the test thread. The counters and flags are atomic
    // because both threads read them during the transfer, and body and whole are read only after
    // join.
    struct Receiver {
        std::atomic<size_t> received{0};
        std::atomic<bool> askedAgain{false};
        std::atomic<bool> pastTheHoldTooSoon{false};
        std::string body;
        bool whole = false;
    };
    auto download = [port = server.port()](const char* path, Receiver& r) {
        return std::thread([&r, path, port] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(120);
            auto res = c.Get(path, [&r](const char* data, size_t n) {
                // Marks any chunk that would carry the count past 112000 before askedAgain is set,
                // so bytes released too early fail the test even if the body ends up complete.
                if (r.received + n > hold && !r.askedAgain) r.pastTheHoldTooSoon = true;
                r.body.append(data, n);
                r.received += n;
                return true;
            });
            // whole needs status 200 and exactly as many bytes as Content-Length promised, so a
            // download cut off by stop leaves it false.
            r.whole = res && res->status == 200 && r.body.size() == res->get_header_value<uint64_t>("Content-Length");
        });
    };
    Receiver first;
    std::thread caller = download("/guide.mp3", first);
    ASSERT_TRUE(waitFor([&] { return first.received >= hold; }));
    // Set before the second request goes out, so bytes released by that request are never counted
    // as too soon.
    first.askedAgain = true;
    auto again = client().Get("/guide.mp3");
    caller.join();
    EXPECT_FALSE(first.pastTheHoldTooSoon) << "bytes past the hold point came before the path was asked again";
    EXPECT_TRUE(first.whole);
    EXPECT_EQ(first.body, body);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, body);
    // Three records: the unheld download, the held one and the second asking.
    EXPECT_EQ(server.requestsTo("/guide.mp3").size(), 3u);

    // The same held answer on another path, with no second asking, so only stop can end it.
    Receiver stopped;
    caller = download("/city.mbtiles", stopped);
    ASSERT_TRUE(waitFor([&] { return stopped.received >= hold; }));
    server.stop();
    caller.join();
    EXPECT_FALSE(stopped.pastTheHoldTooSoon);
    // Exactly 112000 bytes arrived before stop closed the connection.
    EXPECT_EQ(stopped.received, hold);
    EXPECT_FALSE(stopped.whole);
}

// Runs the built program with port 0 and takes the real port from its first printed line, which
// must read "PORT <n>"; mid(5) skips those five characters. The demo folder must answer ping with
// result success. terminate sends SIGTERM, after which the program must exit normally with code 0
// and have logged the request as the first line.
TEST(DevServerProgram, PrintsItsPortServesTheDemoFolderAndStopsOnSigterm) {
    QTemporaryDir dir;
    const QString log = dir.filePath("log.jsonl");
    QProcess p;
    p.start(QStringLiteral(LQ_DEVSERVER_BIN),
            {"--port", "0", "--data", lqtest::sourcePath("resources/demo"), "--log", log});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForReadyRead(10000));
    const QString line = QString::fromUtf8(p.readLine()).trimmed();
    ASSERT_TRUE(line.startsWith("PORT ")) << line.toStdString();
    const int port = line.mid(5).toInt();
    ASSERT_GT(port, 0);

    httplib::Client c("127.0.0.1", port);
    auto res = c.Post("/api/ping.jspx", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(nlohmann::json::parse(res->body)["result"], "success");

    p.terminate();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    std::ifstream in(log.toStdString());
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, R"({"method":"POST","path":"/api/ping.jspx","query":{},"form":{"a":"1"}})");
}

}  // namespace
