// Every request path that a screen waits on tells its caller how it ended, exactly once, and never
// inside the call that started it: success with a decoded answer, or failure for no network, an
// HTTP error, an undecodable or empty answer, a body cut short and a time-out.
#include "src/net/HttpTool.h"
#include "src/net/RequestCore.h"
#include "src/net/WebHttpService.h"
#include "tests/support/NetFixture.h"
#include "tests/support/FailureKinds.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using lqtest::FailureKind;

// One request path as a screen would call it.
struct Path {
    const char* name;
    std::string method, path;
    bool probes;  // it asks the network probe first (the keyword search does not)
    std::function<void(const QString& origin, WebHttpService::Success, RequestFailed)> send;
};

class RequestFailureTest : public NetFixture {
protected:
    std::vector<Path> paths() const {
        return {
            {"the content server's post", "POST", "/api/content/list.jspx", true,
             [](const QString&, WebHttpService::Success success, RequestFailed failed) {
                 WebHttpService::post(QStringLiteral("content/list.jspx"), {{"channelIds", 1}}, success, failed);
             }},
            {"a public service's GET", "GET", "/weather-data/weather/index", true,
             [](const QString& origin, WebHttpService::Success success, RequestFailed failed) {
                 HttpTool::weatherPostWithUrl(origin + "/weather-data/weather/index", {{"cityname", "岚渠"}}, success,
                                              failed);
             }},
            {"the keyword search's GET", "GET", "/api/home/search.jspx", false,
             [](const QString& origin, WebHttpService::Success success, RequestFailed failed) {
                 WebHttpService::postAppleRequestWithUrl(origin + "/api/home/search.jspx?", nullptr, {{"q", "湖"}}, success,
                                                         RequestCore::failureOf(failed));
             }},
        };
    }
};

TEST_F(RequestFailureTest, EachPathTellsItsCallerOfEachFailureOnceAndLater) {
    for (const Path& p : paths()) {
        for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
            if (kind.kind == FailureKind::NoNetwork && !p.probes) continue;
            SCOPED_TRACE(std::string(p.name) + ", " + kind.name);
            pf::Reachability::setForcedStatus(std::nullopt);
            server.clearAnswers();
            lqtest::failWith(server, kind.kind, p.method, p.path);
            int answers = 0;
            std::vector<pf::HttpError> failures;
            p.send(origin(), [&](const pf::Value&) { ++answers; },
                   [&](const pf::HttpError& error) { failures.push_back(error); });
            EXPECT_TRUE(failures.empty()) << "told inside the call, before a spinner started after it could be";
            lqtest::letFailureArrive(kind.kind);
            EXPECT_EQ(answers, 0);
            ASSERT_EQ(failures.size(), 1u);
            EXPECT_NE(failures.front().kind, pf::HttpError::Kind::None);
            // Nothing more arrives later.
            lqtest::letFailureArrive(FailureKind::ServerError);
            EXPECT_EQ(failures.size(), 1u);
        }
    }
}

TEST_F(RequestFailureTest, ADecodedAnswerGoesToTheSuccessCallbackAloneAndOnce) {
    for (const Path& p : paths()) {
        SCOPED_TRACE(p.name);
        server.answer(p.method, p.path, devserver::Answer::json(R"({"list":[{"id":7}]})"));
        std::vector<pf::Value> answers;
        int failures = 0;
        p.send(origin(), [&](const pf::Value& v) { answers.push_back(v); }, [&](const pf::HttpError&) { ++failures; });
        lqtest::letFailureArrive(FailureKind::ServerError);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.front()["list"].at(0)["id"].toInt(), 7);
        EXPECT_EQ(failures, 0);
    }
}

TEST_F(RequestFailureTest, WithoutAFailureCallbackTheOldFormsStillCallNothingOnFailure) {
    // The forms the specified services use keep their answers as they were: a failed post hands its
    // raw text to the success callback, no network calls nothing.
    server.answer("POST", "/api/content/list.jspx", devserver::Answer::text("<html>busy</html>", "text/html", 500));
    std::vector<pf::Value> answers;
    WebHttpService::postWithUrl(QStringLiteral("content/list.jspx"), {}, [&](const pf::Value& v) { answers.push_back(v); });
    lqtest::letFailureArrive(FailureKind::ServerError);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers.front().toString(), "<html>busy</html>");

    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    WebHttpService::postWithUrl(QStringLiteral("content/list.jspx"), {}, [&](const pf::Value& v) { answers.push_back(v); });
    lqtest::letFailureArrive(FailureKind::NoNetwork);
    EXPECT_EQ(answers.size(), 1u);
}

}  // namespace
