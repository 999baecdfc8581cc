// The editorial screens, the tour lines and the gallery, panoramas and videos when their requests
// fail: for each screen and each way a request can fail, every wait the screen showed ends and it
// says what failed; a real empty answer still says "暂无数据".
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

TEST_F(EditorialFailureTest, AnEmptyListSaysThereIsNothingAndAnAnswerWithoutOneIsAFailure) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> open;
        const char* answer;
        QString message;
    };
    const std::vector<Case> cases = {
        {"an empty gallery", "/api/member/meidu.jspx", [this] { show<BeautyDiagramRootViewController>(); },
         R"({"list":[],"areaList":[]})", QStringLiteral("暂无数据")},
        {"a gallery answer without its list", "/api/member/meidu.jspx",
         [this] { show<BeautyDiagramRootViewController>(); }, R"({"areaList":[]})", kFailed},
        {"no videos", "/api/member/video.jspx", [this] { show<AudioRootViewController>(); }, R"({"list":[]})",
         QStringLiteral("暂无数据")},
        {"a video answer without its list", "/api/member/video.jspx", [this] { show<AudioRootViewController>(); },
         R"({})", kFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("POST", c.path, devserver::Answer::json(c.answer));
        const size_t before = server.requestsTo(c.path).size();
        c.open();
        ASSERT_TRUE(answered(c.path.c_str(), before + 1));
        drain();
        advance(0.5);
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
        const QStringList shown = lqtest::messagesShown(*window);
        EXPECT_TRUE(shown.contains(c.message)) << shown.join("; ").toStdString();
        advance(2);
    }
}

}  // namespace
