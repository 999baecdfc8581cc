// A service's request sent for a caller that waits, on either request path: only an answer of the
// shape the service reads reaches its handler; any other shape is a failure, told once and later. Sent for a caller that
// does not wait, the same request hands its handler every answer as it came.
#include "src/net/ServiceRequest.h"
#include "tests/support/NetFixture.h"

#include <string>
#include <vector>

namespace {

using Expect = ServiceRequest::Expect;

class ServiceRequestTest : public NetFixture {};

// One answer body and the Expect shape it is read against; handled says whether the success
// handler rather than the failure handler must be called, once.
struct ShapeCase {
    const char* name;
    Expect expect;
    const char* body;
    bool handled;
};

TEST_F(ServiceRequestTest, AWaitingCallerGetsOnlyTheShapeItReadsAndElseOneFailure) {
    // Expect::list accepts any object, reading a missing or non-array list as empty, and fails for
    // anything that is not an object. Expect::filled needs the named key to hold a non-empty
    // value, so pager {} fails where {"pageNo":1} passes.
    const std::vector<ShapeCase> cases{
        {"an object, asked for one", Expect::object(), R"({"flag":1})", true},
        {"an array, asked for an object", Expect::object(), R"([1,2])", false},
        {"an array, asked for one", Expect::array(), R"([1,2])", true},
        {"an object, asked for an array", Expect::array(), R"({"list":[]})", false},
        {"a list", Expect::list(), R"({"list":[]})", true},
        {"a list that is an object, read as no list", Expect::list(), R"({"list":{"id":1}})", true},
        {"no list, read as the empty list", Expect::list(), R"({"pager":{}})", true},
        {"an object empty as a whole, asked for a list", Expect::list(), R"({})", true},
        {"an array, asked for a list", Expect::list(), R"([{"id":1}])", false},
        {"a bare text, asked for a list", Expect::list(), R"("ok")", false},
        {"a filled key", Expect::filled(QStringLiteral("pager")), R"({"pager":{"pageNo":1}})", true},
        {"an empty key", Expect::filled(QStringLiteral("pager")), R"({"pager":{}})", false},
        {"anything", Expect::anything(), R"([])", true},
    };
    struct Path {
        const char* name;
        ServiceRequest::Via via;
        std::string method, serverPath;
        QString path;
    };
    // Each case runs on both request paths. The content server path takes a relative name and
    // POSTs it under /api/; the public GET takes a full address built from origin().
    const std::vector<Path> paths{
        {"the content server's post", ServiceRequest::Via::ContentServer, "POST", "/api/shape.jspx", "shape.jspx"},
        {"a public service's GET", ServiceRequest::Via::PublicGet, "GET", "/shape", origin() + "/shape"},
    };
    for (const Path& p : paths) {
        for (const ShapeCase& c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            // Answers are cleared on each run so the single route registered next is the only one
            // served.
            server.clearAnswers();
            server.answer(p.method, p.serverPath, devserver::Answer::json(c.body));
            std::vector<pf::Value> handled;
            std::vector<pf::HttpError> failures;
            ServiceRequest{p.path, {{"id", 1}}, c.expect, p.via}.send(
                [&](const pf::Value& answer) { handled.push_back(answer); },
                [&](const pf::HttpError& error) { failures.push_back(error); });
            // Neither handler may run synchronously inside send; results are delivered later from
            // the run loop.
            EXPECT_TRUE(handled.empty() && failures.empty()) << "told inside the call";
            // The wait ends once one handler has fired and the run loop is idle. The extra
            // processEvents then gives any second, unwanted callback a chance to appear before the
            // counts are checked.
            ASSERT_TRUE(waitFor([&] { return handled.size() + failures.size() > 0 && pf::runloop::busyCount() == 0; }));
            pf::runloop::processEvents();
            EXPECT_EQ(handled.size(), c.handled ? 1u : 0u);
            EXPECT_EQ(failures.size(), c.handled ? 0u : 1u);
            if (!failures.empty()) {
                // A shape mismatch is reported as Undecodable, the same kind as a body that is not
                // JSON.
                EXPECT_EQ(failures.front().kind, pf::HttpError::Kind::Undecodable);
            }
        }
    }
}

TEST_F(ServiceRequestTest, ACallerThatDoesNotWaitGetsEveryAnswerAsItCame) {
    struct Case {
        const char* name;
        devserver::Answer answer;
        pf::Value handed;
    };
    const std::vector<Case> cases{
        {"an answer of another shape", devserver::Answer::json(R"([1])"), pf::Value(pf::Array{pf::Value(1)})},
        {"a failed post's raw text", devserver::Answer::text("<html>busy</html>", "text/html", 500),
         pf::Value(QStringLiteral("<html>busy</html>"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearAnswers();
        server.answer("POST", "/api/shape.jspx", c.answer);
        Answers got;
        const size_t before = server.requests().size();
        // With only a success handler no failure is reported: the handler gets the decoded array
        // as it is, and for the 500 answer the raw response text as a string.
        ServiceRequest{QStringLiteral("shape.jspx"), {{"id", 1}}, Expect::object()}.send(got.success());
        // The wait is for one request beyond those the server already counted in earlier cases.
        ASSERT_TRUE(settle(before + 1));
        ASSERT_EQ(got.values.size(), 1u);
        EXPECT_EQ(got.values.front(), c.handed);
    }
}

}  // namespace
