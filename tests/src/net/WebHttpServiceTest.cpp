/*
 * Checks the content server POST of WebHttpService and the pieces it uses: how each kind of answer
 * reaches the callbacks, where the path and form fields go, and the reachability probe that gates
 * sending. It also covers the twenty-second time-out, the multipart upload triggered by an image:
 * key, the JSON body upload and LCHTTPRequestSerializer. responseData turns an array answer into
 * records of a DomainClass and can store them. A failing postTarget first gives success the raw
 * response text and then tells its failure callback; postWithUrl never passes a failure callback
 * on.
 */
#include "platform/foundation/Json.h"
#include "src/net/LCHTTPRequestSerializer.h"
#include "src/net/RequestCore.h"
#include "src/store/DomainClass.h"
#include "tests/support/NetFixture.h"

namespace {

using devserver::Answer;
using Pairs = std::vector<std::pair<std::string, std::string>>;

class WebHttpServiceTest : public NetFixture {};

TEST_F(WebHttpServiceTest, EachAnswerKindReachesTheCallbackInItsOwnWay) {
    struct Case {
        const char* name;
        Answer answer;
        int calls;             // 0 or 1
        pf::Value expected;    // the one answer, when there is a call
    };
    // Only an object or an array is decoded. Any other body reaches success as its raw text and a
    // bodyless error as an empty Value, while an empty or blank 200 body calls nothing. For
    // example, the bodyless 404 gives one call with an empty Value, and the single blank gives
    // none.
    const std::vector<Case> cases = {
        {"dictionary", Answer::json(R"({"list":[1],"pager":{"pageNo":1}})"), 1,
         pf::Dictionary{{"list", pf::Array{1}}, {"pager", pf::Dictionary{{"pageNo", 1}}}}},
        {"array", Answer::json(R"([{"id":1},"x"])"), 1, pf::Array{pf::Dictionary{{"id", 1}}, "x"}},
        {"wrapped in parentheses", Answer::text(R"(({"a":"岚"}))"), 1, R"(({"a":"岚"}))"},
        {"server error page", Answer::text("<html>服务器错误</html>", "text/html", 500), 1, "<html>服务器错误</html>"},
        {"wrong content type", Answer::text(R"({"a":1})", "image/png"), 1, R"({"a":1})"},
        {"error without body", Answer::json("", 404), 1, pf::Value()},
        {"empty body", Answer::json(""), 0, pf::Value()},
        {"one blank", Answer::text(" ", "text/plain"), 0, pf::Value()},
        // A post decodes only an object or an array: a bare value is a body that is not JSON.
        {"bare number", Answer::json("17"), 1, "17"},
        {"bare true", Answer::json("true"), 1, "true"},
        {"bare null", Answer::json("null"), 1, "null"},
        {"bare text", Answer::text(R"("busy")", "text/plain"), 1, R"("busy")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("POST", "/api/list.jspx", c.answer);
        Answers got;
        WebHttpService::postWithUrl("list.jspx", {{"pageNo", 1}}, got.success());
        ASSERT_TRUE(settle());
        // Thirty simulated seconds run past the time-out, so a case with no call also proves that
        // no late call comes.
        advance(30);
        ASSERT_EQ(got.values.size(), static_cast<size_t>(c.calls));
        if (c.calls) {
            EXPECT_EQ(got.values[0], c.expected) << got.values[0].description().toStdString();
        }
    }
}

TEST_F(WebHttpServiceTest, AFailedPostGivesTheRawTextFirstThenTheFailureCallback) {
    server.answer("POST", "/api/x.jspx", Answer::text("<html>busy</html>", "text/html", 500));
    std::vector<std::string> order;
    pf::HttpResponse failedWith;
    WebHttpService::postTarget(
        nullptr, "x.jspx", {}, nullptr, false,
        [&](const pf::Value& v) { order.push_back("success " + v.toString().toStdString()); },
        [&](const pf::HttpResponse& op, const pf::HttpError& error) {
            order.push_back("failure");
            failedWith = op;
            // A bad status is reported as BadStatus, with the response's status code and body
            // available to the callback.
            EXPECT_EQ(error.kind, pf::HttpError::Kind::BadStatus);
        });
    ASSERT_TRUE(settle());
    // The raw text goes to success before the failure callback hears of the same answer.
    EXPECT_EQ(order, (std::vector<std::string>{"success <html>busy</html>", "failure"}));
    EXPECT_EQ(failedWith.statusCode, 500);
    EXPECT_EQ(failedWith.body, "<html>busy</html>");

    // The four-argument call does not hand its failure callback on.
    bool failureCalled = false;
    Answers got;
    WebHttpService::postWithUrl("x.jspx", {}, got.success(),
                                [&](const pf::HttpResponse&, const pf::HttpError&) { failureCalled = true; });
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(got.values.size(), 1u);
    EXPECT_FALSE(failureCalled);
}

TEST_F(WebHttpServiceTest, ThePathIsAppendedToWebApiAsItIsAndFieldsGoInOrder) {
    struct Case {
        QString path;
        std::string sentTo;
    };
    // The path is appended to WebAPI with no slash handling: an empty or blank path posts to /api/
    // itself, and a leading slash gives a double slash.
    for (const Case& c : {Case{"", "/api/"}, Case{" ", "/api/"}, Case{"hotspot/list.jspx", "/api/hotspot/list.jspx"},
                          Case{"/twice.jspx", "/api//twice.jspx"}}) {
        SCOPED_TRACE(c.path.toStdString());
        server.clearRequests();
        WebHttpService::postWithUrl(c.path, {{"channelId", 171}, {"title", "岚渠 & 古镇=1"}, {"pageNo", 2}}, {});
        ASSERT_TRUE(settle());
        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].path, c.sentTo);
        // Form fields keep the order given, and '&' and '=' inside a value arrive intact.
        EXPECT_EQ(sent[0].form, (Pairs{{"channelId", "171"}, {"title", "岚渠 & 古镇=1"}, {"pageNo", "2"}}));
        // Each post also sends a no-cache Cache-Control header.
        EXPECT_EQ(sent[0].header("Cache-Control"), "no-cache");
    }
}

TEST_F(WebHttpServiceTest, OnlyARequestWithoutParametersLogsItsAddress) {
    WebHttpService::postWithUrl("a.jspx", {}, {});
    WebHttpService::postWithUrl("b.jspx", {{"id", 1}}, {});
    ASSERT_TRUE(settle(2));
    // The line has a fixed layout of dashes and spaces around the full address; the post with
    // parameters writes no URL line at all.
    const QString line = "URL:---------        " + api() + "a.jspx       ----------";
    EXPECT_EQ(pf::logging::captured().filter("URL:"), QStringList{line});
}

TEST_F(WebHttpServiceTest, WithoutNetworkNothingIsSentAndOnlyAFailureCallbackIsTold) {
    struct Case {
        const char* name;
        std::optional<pf::Reachability::Status> forced;
        QString host;
    };
    // Four ways of being unreachable: a forced status, a probe host that does not resolve, a host
    // whose named port refuses connections, and no host at all. In each, nothing may be sent.
    for (const Case& c : {Case{"forced off", pf::Reachability::Status::NotReachable, "127.0.0.1"},
                          Case{"probe host cannot be resolved", std::nullopt, "no-such-host.invalid"},
                          Case{"nothing listens at the probe host's port", std::nullopt, "127.0.0.1:1"},
                          Case{"no probe host configured", std::nullopt, ""}}) {
        SCOPED_TRACE(c.name);
        pf::Reachability::setForcedStatus(c.forced);
        // Reconfigured for each case so the probe host under test replaces the fixture's.
        configure({{"WebAPI", api()}, {"Reachability Host", c.host}});
        Answers got;
        WebHttpService::postWithUrl("list.jspx", {{"pageNo", 1}}, got.success());
        WebHttpService::postTarget(nullptr, "up.jspx", {{"image:a", QByteArray("jpg")}}, nullptr, false,
                                   got.success(), [&](const pf::HttpResponse&, const pf::HttpError&) {
                                       got.values.push_back("failure");
                                   });
        // Reachability is decided before sending, so nothing is left pending on the run loop right
        // after the calls.
        EXPECT_EQ(pf::runloop::busyCount(), 0);
        EXPECT_TRUE(got.values.empty()) << "nothing inside the call";
        advance(30);
        pf::runloop::processEvents();
        // The success callbacks hear nothing; the caller that asked for failures hears of it once.
        EXPECT_EQ(got.values, (std::vector<pf::Value>{pf::Value("failure")}));
        got.values.clear();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebHttpServiceTest, TheProbeUsesTheContentServersPortUnlessTheHostNamesOne) {
    const auto port = static_cast<uint16_t>(server.port());
    struct Case {
        QString api;
        QString host;
        uint16_t probedPort;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {api(), "127.0.0.1", port, true},
        {api(), "localhost", port, true},
        {api(), "127.0.0.1:" + QString::number(port), port, true},
        {api(), "127.0.0.1:1", 1, false},
        {"http://127.0.0.1:1/api/", "127.0.0.1:" + QString::number(port), port, true},
        {"http://127.0.0.1:1/api/", "127.0.0.1", 1, false},
        {"http://content.invalid/api/", "content.invalid", 80, false},
        {"https://content.invalid/api/", "content.invalid", 443, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.api + " " + c.host).toStdString());
        // The cached reachability state is cleared before each configuration, so each case builds
        // its probe afresh.
        pf::Reachability::clearCache();
        configure({{"WebAPI", c.api}, {"Reachability Host", c.host}});
        EXPECT_EQ(RequestCore::reachability()->port(), c.probedPort);
        EXPECT_EQ(RequestCore::networkReachable(), c.reachable);
    }
}

TEST_F(WebHttpServiceTest, ATimeOutAfterTwentySecondsGivesOneCallbackWithNothing) {
    Answer never = Answer::json("{}");
    // never makes the server accept the request and leave it unanswered.
    never.never = true;
    server.answer("POST", "/api/slow.jspx", never);
    Answers got;
    WebHttpService::postWithUrl("slow.jspx", {{"a", 1}}, got.success());
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 1; }));
    // Just short of kTimeoutInterval nothing has arrived; 0.2 seconds later there is exactly one
    // call, carrying nothing.
    advance(LCHTTPRequestSerializer::kTimeoutInterval - 0.1);
    EXPECT_TRUE(got.values.empty());
    advance(0.2);
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_TRUE(got.values[0].isNothing());

    // Stopping the server and running a minute more shows that the timed-out request gives no
    // second callback.
    server.stop();
    pf::runloop::processEvents();
    advance(60);
    EXPECT_EQ(got.values.size(), 1u);
}

TEST_F(WebHttpServiceTest, AnImageKeyTurnsThePostIntoAMultipartUpload) {
    // The explicit length of 10 covers the four escaped bytes and "-photo", so the array keeps
    // every byte.
    const QByteArray jpeg("\xff\xd8\xff\xe0-photo", 10);
    struct Case {
        const char* name;
        Answer answer;
        std::vector<std::string> calls;  // what reached the callbacks
    };
    // For an upload, success gets the data of a result "success" answer and nothing for any other
    // result. An array, a bare value or a failed status goes to the failure callback alone.
    const std::vector<Case> cases = {
        {"success gives data", Answer::json(R"({"result":"success","data":{"url":"a.jpg"}})"),
         {R"(success {"url":"a.jpg"})"}},
        {"other result gives nothing", Answer::json(R"({"result":"fail","data":1})"), {"success nothing"}},
        {"an array reaches no success callback: the failure callback is told", Answer::json("[1]"), {"failure"}},
        {"a bare value is a failure", Answer::json("true"), {"failure"}},
        {"failure only reaches the failure callback", Answer::text("oops", "text/html", 500), {"failure"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.answer("POST", "/api/member/avatar.jspx", c.answer);
        std::vector<std::string> calls;
        WebHttpService::postTarget(
            nullptr, "member/avatar.jspx", {{"memberId", 7}, {"image:avatar", jpeg}, {"Image:second", "x"}}, nullptr,
            false,
            [&](const pf::Value& v) {
                calls.push_back(v.isNothing() ? "success nothing" : "success " + pf::json::encode(v).toStdString());
            },
            [&](const pf::HttpResponse&, const pf::HttpError&) { calls.push_back("failure"); });
        ASSERT_TRUE(settle());
        EXPECT_EQ(calls, c.calls);

        const auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        // The image key is also sent as an ordinary form field with the same bytes, next to its
        // file part.
        EXPECT_EQ(sent[0].form, (Pairs{{"memberId", "7"}, {"image:avatar", jpeg.toStdString()}, {"Image:second", "x"}}));
        ASSERT_EQ(sent[0].files.size(), 1u);
        EXPECT_EQ(sent[0].files[0].name, "image:avatar");
        // The file part is named by its key and sent as upload.jpeg with type image/jpeg.
        EXPECT_EQ(sent[0].files[0].filename, "upload.jpeg");
        EXPECT_EQ(sent[0].files[0].contentType, "image/jpeg");
        EXPECT_EQ(sent[0].files[0].content, jpeg.toStdString());
    }
}

TEST_F(WebHttpServiceTest, AnImageKeyInCapitalsIsAnOrdinaryField) {
    server.answer("POST", "/api/member/avatar.jspx", Answer::json(R"({"result":"success","data":1})"));
    Answers got;
    // Neither IMAGE: nor images matches, so the post stays a plain form and the whole answer
    // reaches success without the upload filtering.
    WebHttpService::postWithUrl("member/avatar.jspx", {{"IMAGE:avatar", "jpg"}, {"images", "x"}}, got.success());
    ASSERT_TRUE(settle());
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].files.empty());
    EXPECT_EQ(sent[0].form, (Pairs{{"IMAGE:avatar", "jpg"}, {"images", "x"}}));
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.values[0]["result"], pf::Value("success"));
}

TEST_F(WebHttpServiceTest, AResultClassLeavesArraysAloneInTheCoreAndSilencesDictionaries) {
    const DomainClass* area = DomainClass::named("Area");
    ASSERT_NE(area, nullptr);
    // The same path answers twice in sequence: first an array, then an object.
    server.answerSequence("POST", "/api/area.jspx", {Answer::json(R"([{"id":1}])"), Answer::json(R"({"list":[]})")});
    Answers got;
    // With a result class and true passed to postTarget, the array answer is handed on as it came
    // and nothing is stored; the object answer calls nothing.
    WebHttpService::postTarget(nullptr, "area.jspx", {}, area, true, got.success(), {});
    ASSERT_TRUE(settle(1));
    WebHttpService::postTarget(nullptr, "area.jspx", {}, area, true, got.success(), {});
    ASSERT_TRUE(settle(2));
    ASSERT_EQ(got.values.size(), 1u);
    EXPECT_EQ(got.values[0], pf::Value(pf::Array{pf::Dictionary{{"id", 1}}}));
    EXPECT_TRUE(BaseDao::selectByName("Area").empty());
}

TEST_F(WebHttpServiceTest, TheMappingStepMakesRecordsOfTheResultClass) {
    const DomainClass* area = DomainClass::named("Area");
    ASSERT_NE(area, nullptr);
    const pf::Value answer = pf::Array{pf::Dictionary{{"id", 5}, {"name", "东城区"}, {"latitude", 30.25}, {"nope", 1}},
                                       pf::Dictionary{{"id", "6"}, {"name", "西城区"}}};
    Answers got;
    // responseData maps each array element to a record of Area, with the answer's id read back as
    // sid; false means nothing is stored.
    WebHttpService::responseData(answer, area, false, got.success());
    ASSERT_EQ(got.values.size(), 1u);
    const pf::Array& records = got.values[0].toArray();
    ASSERT_EQ(records.size(), 2u);
    const auto first = records[0].as<BaseDomain>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->entity().name(), "Area");
    EXPECT_EQ(first->value("sid").toInt(), 5);
    EXPECT_EQ(first->value("name"), pf::Value("东城区"));
    EXPECT_EQ(first->value("latitude").toDouble(), 30.25);
    EXPECT_TRUE(BaseDao::selectByName("Area").empty());

    // Stored and saved when asked; a class's own maker makes the record.
    int made = 0;
    // The third function passed to DomainClass is called once per array element, so two elements
    // give made == 2, and true has the records stored and saved.
    const DomainClass withMaker(area->entity(), [area] { return area->make(); }, [&](const pf::Value&) {
        ++made;
        return area->make();
    });
    WebHttpService::responseData(answer, &withMaker, true, got.success());
    EXPECT_EQ(made, 2);
    // The store is reset before selecting, so only saved records are counted.
    BaseDao::reset();
    EXPECT_EQ(BaseDao::selectByName("Area").size(), 2u);

    // Any answer but an array calls nothing; no result class hands the answer on unchanged.
    WebHttpService::responseData(pf::Dictionary{{"list", pf::Array{}}}, area, false, got.success());
    EXPECT_EQ(got.values.size(), 2u);
    // With no result class, responseData hands the value on unchanged, whatever its type.
    WebHttpService::responseData("text", nullptr, false, got.success());
    ASSERT_EQ(got.values.size(), 3u);
    EXPECT_EQ(got.values[2], pf::Value("text"));
}

TEST_F(WebHttpServiceTest, TheSerializerGivesFormAndMultipartRequestsItsTimeOutAndCachePolicy) {
    LCHTTPRequestSerializer serializer;
    const pf::URLRequest form = serializer.requestWithMethod("POST", api() + "x.jspx", {{"a", 1}}, nullptr);
    const pf::URLRequest multipart =
        serializer.multipartFormRequestWithMethod("POST", api() + "x.jspx", {{"a", 1}}, {}, nullptr);
    for (const pf::URLRequest& r : {form, multipart}) {
        // Both kinds of request get the 20-second time-out and ignore any locally cached data.
        EXPECT_EQ(r.timeoutInterval, 20.0);
        EXPECT_EQ(r.cachePolicy, pf::CachePolicy::ReloadIgnoringLocalCacheData);
    }
    EXPECT_EQ(form.httpBody, "a=1");
    // A multipart request carries a generated boundary, so only the start of its Content-Type is
    // fixed.
    EXPECT_TRUE(multipart.value("Content-Type").startsWith("multipart/form-data; boundary="));
}

TEST_F(WebHttpServiceTest, TheJsonBodyUploadSendsOnePartAndAcceptsPlainTextAnswersOnly) {
    // Four answers in order: JSON as text/plain, JSON as application/json, an array as text/plain,
    // and the number 7 as text/plain.
    server.answerSequence("POST", "/feedback",
                          {Answer::text(R"({"ok":true})", "text/plain"), Answer::json(R"({"ok":true})"),
                           Answer::text("[1]", "text/plain"), Answer::text("7", "text/plain")});
    std::vector<std::string> calls;
    auto success = [&](const pf::Value& v) { calls.push_back("success " + pf::json::encode(v).toStdString()); };
    auto failure = [&](const pf::HttpResponse&, const pf::HttpError& e) {
        calls.push_back(e.kind == pf::HttpError::Kind::UnacceptableContentType ? "failure type" : "failure");
    };
    const pf::Dictionary body{{"content", "很好"}, {"memberId", 3}};
    // Each request is waited for before the next is sent, so each answer is matched to its own
    // request.
    for (size_t i = 1; i <= 4; ++i) {
        WebHttpService::postWithUrlBody(origin() + "/feedback", body, success, failure);
        ASSERT_TRUE(settle(i));
    }
    // The array reaches no success callback, so the failure callback hears of it.
    EXPECT_EQ(calls, (std::vector<std::string>{R"(success {"ok":true})", "failure type", "failure", "failure"}));
    const auto sent = server.requests();
    ASSERT_EQ(sent[0].form.size(), 1u);
    // The body arrives as one unnamed part holding the dictionary's encoding by pf::json::encode
    // with true as its second argument.
    EXPECT_EQ(sent[0].form[0].first, "");
    EXPECT_EQ(sent[0].form[0].second, pf::json::encode(body, true).toStdString());
}

}  // namespace
