// The editorial screens, the tour lines and the gallery, panoramas and videos when their requests
// fail: for each screen and each way a request can fail, every wait the screen showed ends and it
// says what failed; an answer empty as a whole says "暂无数据", an empty list shows an empty page.
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/guides/RaidersFoodViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/media/AudioRootViewController.h"
#include "src/news/NewsDetailViewController.h"
#include "src/news/NewsViewController.h"
#include "src/panorama/FullScreenRootViewController.h"
#include "src/search/SearchViewController.h"
#include "src/topics/SpecialTopicViewController.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/ToursViewController.h"
#include "tests/src/guides/EditorialFixture.h"
#include "tests/support/FailureKinds.h"

#include <functional>

namespace {

using namespace editorialtest;

const QString kFailed = QStringLiteral("网络异常，请稍后再试");

class EditorialFailureTest : public EditorialFixture {};

TEST_F(EditorialFailureTest, EachScreenEndsItsWaitAndSaysSoForEveryKindOfFailure) {
    struct Screen {
        const char* name;
        std::string method, path;
        std::function<void()> open;
    };
    const std::vector<Screen> screens = {
        {"the food guides", "POST", "/api/raiders/fs/list.jspx", [this] { show<RaidersFoodViewController>(); }},
        {"a guide category", "POST", "/api/raiders/fs/list.jspx",
         [this] {
             auto grid = std::make_shared<RaudersCategoryViewController>();
             grid->setIndex(4);
             show(grid);
         }},
        {"a guide article", "POST", "/api/raiders/fs/detail.jspx",
         [this] {
             auto article = std::make_shared<RaudersDetailsViewController>();
             article->setID(pf::Value(3001));
             show(article);
         }},
        {"the news", "POST", "/api/info/list.jspx", [this] { show<NewsViewController>(); }},
        {"a news article", "POST", "/api/info/detail.jspx",
         [this] {
             auto article = std::make_shared<NewsDetailViewController>();
             article->setSid(pf::Value(1));
             show(article);
         }},
        {"the topics", "POST", "/api/topic/list.jspx", [this] { show<SpecialTopicViewController>(); }},
        {"the search", "GET", "/api/home/search.jspx", [this] { show<SearchViewController>(); }},
        {"the tour lines", "POST", "/api/content/list.jspx", [this] { show<ToursViewController>(); }},
        {"a tour line", "POST", "/api/tourist_line/detail.jspx",
         [this] {
             auto line = std::make_shared<TourLineDetailController>();
             line->setID(QStringLiteral("7001"));
             show(line);
         }},
        {"the gallery", "POST", "/api/member/meidu.jspx", [this] { show<BeautyDiagramRootViewController>(); }},
        {"the panoramas", "POST", "/api/fv720/list.jspx", [this] { show<FullScreenRootViewController>(); }},
        {"the videos", "POST", "/api/member/video.jspx", [this] { show<AudioRootViewController>(); }},
    };
    for (const Screen& s : screens) {
        for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
            // The keyword search asks no network probe: with no network its transfer fails instead.
            if (kind.kind == lqtest::FailureKind::NoNetwork && s.method == "GET") continue;
            SCOPED_TRACE(std::string(s.name) + ", " + kind.name);
            pf::Reachability::setForcedStatus(std::nullopt);
            lqtest::failWith(server, kind.kind, s.method, s.path);
            s.open();
            lqtest::letFailureArrive(kind.kind);
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            const QStringList shown = lqtest::messagesShown(*window);
            EXPECT_TRUE(shown.contains(kFailed)) << shown.join("; ").toStdString();
            advance(2);
        }
    }
}

// What the gallery and the video list say of each answer that brings nothing to show: an empty list,
// an object without its list and a list that is no list are a page of nothing (no message; the
// gallery still builds its filter and wall), an answer empty as a whole is the server's "暂无数据",
// a list of records that are no records is a broken answer, and whatever is no answer at all (HTML
// with status 200, an empty body, a bare JSON text) is a failed request. Every wait ends.
TEST_F(EditorialFailureTest, EachAnswerWithNothingToShowEndsTheWaitAndSaysWhatItMeans) {
    const QString kEmpty = QStringLiteral("暂无数据");
    struct Case {
        const char* name;
        devserver::Answer answer;
        QStringList gallery, videos;  // the messages shown
    };
    const auto json = [](const char* text) { return devserver::Answer::json(text); };
    const std::vector<Case> answers = {
        {"an answer empty as a whole", json("{}"), {kEmpty}, {kEmpty}},
        {"an empty list", json(R"({"list":[],"pager":{"pageNo":1,"totalPage":1},"areaList":[]})"), {}, {}},
        {"a list of records of wrong kinds", json(R"({"list":[null,2,"x",{"name":"无图"}],"areaList":[]})"),
         {kFailed}, {}},
        {"a null page number", json(R"({"list":[],"pager":{"pageNo":null,"totalPage":3},"areaList":[]})"), {}, {}},
        {"an answer without its list", json(R"({"areaList":[],"pager":{"pageNo":1}})"), {}, {}},
        {"a list that is no list", json(R"({"list":5})"), {}, {}},
        {"HTML with status 200", devserver::Answer::text("<html><body>维护中</body></html>", "text/html"), {kFailed},
         {kFailed}},
        {"an empty body", json(""), {kFailed}, {kFailed}},
        {"the bare JSON text \"ok\"", json(R"("ok")"), {kFailed}, {kFailed}},
    };
    struct Screen {
        const char* name;
        std::string path;
        std::function<void()> open;
        QStringList Case::*said;
    };
    const std::vector<Screen> screens = {
        {"the gallery", "/api/member/meidu.jspx", [this] { show<BeautyDiagramRootViewController>(); }, &Case::gallery},
        {"the videos", "/api/member/video.jspx", [this] { show<AudioRootViewController>(); }, &Case::videos},
    };
    for (const Screen& s : screens) {
        for (const Case& a : answers) {
            SCOPED_TRACE(std::string(s.name) + ", " + a.name);
            server.answer("POST", s.path, a.answer);
            const size_t before = server.requestsTo(s.path).size();
            s.open();
            ASSERT_TRUE(answered(s.path.c_str(), before + 1));
            drain();
            advance(0.5);
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            EXPECT_EQ(lqtest::messagesShown(*window), a.*s.said);
            advance(2);
        }
    }
}

}  // namespace
