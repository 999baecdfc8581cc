// The attraction and hotel details, new and older, when their requests fail: the detail's spinner
// ends with the request, whatever becomes of it, and the screen says what failed; a sub-attraction
// list that fails after the detail came says so once and the page is laid out without it.
#include "src/attractions/GoToWhereController.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/attractions/LiveWhereDetailViewController.h"
#include "tests/src/attractions/DetailFixture.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/UntilIdle.h"

#include <functional>

namespace {

using namespace detailtest;

const QString kFailed = QStringLiteral("网络异常，请稍后再试");

class DetailFailureTest : public DetailFixture {
protected:
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    std::vector<Screen> screens() {
        return {
            {"the attraction detail",
             [this] {
                 auto s = std::make_shared<GoWhereDetailViewController>();
                 s->setID("2001");
                 show(s);
             }},
            {"the hotel detail",
             [this] {
                 auto s = std::make_shared<LiveWhereDetailViewController>();
                 s->setID("6001");
                 show(s);
             }},
            {"the older attraction detail",
             [this] {
                 auto s = std::make_shared<GoToWhereController>();
                 s->setID("2001");
                 show(s);
             }},
        };
    }
};

TEST_F(DetailFailureTest, EachDetailEndsItsSpinnerAndSaysSoForEveryKindOfFailure) {
    for (const Screen& s : screens()) {
        for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
            SCOPED_TRACE(std::string(s.name) + ", " + kind.name);
            pf::Reachability::setForcedStatus(std::nullopt);
            lqtest::failWith(server, kind.kind, "POST", kDetail);
            s.open();
            lqtest::letFailureArrive(kind.kind);
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            EXPECT_TRUE(lqtest::messagesShown(*window).contains(kFailed)) << lqtest::messagesShown(*window).join("; ").toStdString();
            advance(2);
        }
    }
}

TEST_F(DetailFailureTest, ASubAttractionListThatFailsEndsTheSpinnerSaysSoOnceAndThePageIsLaidOutWithoutIt) {
    struct Failure {
        const char* name;
        devserver::Answer answer;
    };
    const std::vector<Failure> failures = {
        {"an HTTP 500 page", devserver::Answer::text("<html>busy</html>", "text/html", 500)},
        {"an answer that is not JSON", devserver::Answer::text("<html><body>维护中</body></html>")},
    };
    answerDetail("2001", R"("title":"测试景区","txt":"<p data-h=\"120\">介绍</p>","attr":{"addr":"湖滨路1号"})");
    for (const Failure& f : failures) {
        children = [answer = f.answer](const std::string&) { return answer; };
        for (const Screen& s : screens()) {
            if (std::string(s.name) == "the hotel detail") continue;  // a hotel has no sub-attractions
            SCOPED_TRACE(std::string(s.name) + ", " + f.name);
            server.clearRequests();
            s.open();
            // The list is asked once the detail is in.
            ASSERT_TRUE(waitFor([&] {
                pf::runloop::processEvents();
                return server.requestsTo(kDetail).size() >= 2 && pf::runloop::busyCount() == 0;
            }));
            ASSERT_TRUE(lqtest::untilIdle());
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            EXPECT_EQ(lqtest::messagesShown(*window).count(kFailed), 1)
                << lqtest::messagesShown(*window).join("; ").toStdString();
            advance(1.5);  // the older detail lays its page out a second after its introduction
            ASSERT_TRUE(lqtest::untilIdle());
            // The page stands: the introduction below the facts, no sub-attraction section, and a
            // page as long as what is on it.
            auto* screen = dynamic_cast<AttractionDetailScreen*>(nav->topViewController());
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(screen->childAttractionData().empty());
            if (auto* detail = dynamic_cast<GoWhereDetailViewController*>(screen)) {
                EXPECT_TRUE(detail->introductionMeasured());
                EXPECT_EQ(detail->jingdianjieshaoView()->superview(), detail->scrollView());
                EXPECT_EQ(detail->tuijiejingdianView()->superview(), nullptr);
                EXPECT_EQ(detail->scrollView()->contentSize().height, detail->jingdianjieshaoView()->frame().maxY());
                EXPECT_EQ(detail->jingdianjieshaoView()->frame().height, 40 + 120);
                EXPECT_EQ(detail->childTable()->numberOfRowsInSection(0), 0);
            }
            EXPECT_GT(screen->scrollView()->contentSize().height, 177);
            advance(2);
            nav->popViewController(false);
        }
    }
}

}  // namespace
