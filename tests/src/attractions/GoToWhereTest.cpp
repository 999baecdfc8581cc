// The older attraction detail against the loopback server with the stand-in page engine: the page
// laid out once the introduction is measured a second after it loads, what it shows of a record,
// its sub-attraction rows opening the same screen, a list that comes after the page was laid
// out, an introduction that fails (the page laid out without measuring it), and the scenes of the screens that only the storyboard makes.
#include "DetailFixture.h"

#include "platform/ui/controllers/Storyboard.h"
#include "src/app/MainStoryboard.h"
#include "src/attractions/GoToWhereController.h"
#include "src/attractions/ZijingdianCell.h"
#include "tests/support/UntilIdle.h"

namespace {

using namespace detailtest;

std::string childList(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        if (i) list += ",";
        list += R"({"id":")" + std::to_string(3001 + i) + R"(","title":"子景点)" + std::to_string(i + 1) +
                R"(","attr":{"addr":"湖边)" + std::to_string(i + 1) + R"(号","lat":"30.26","lng":"120.16"}})";
    }
    return R"({"list":[)" + list + "]}";
}

// A whole record whose introduction is `intro` points high; it also holds tips, which this
// screen never shows.
std::string attraction(int intro) {
    return R"("title":"测试景区","txt":"<p data-h=\")" + std::to_string(intro) + R"(\">介绍</p>","txt1":"湖区免费",)"
           R"("attr":{"addr":"湖滨路1号","phone":"0571-87020001","lat":"30.26","lng":"120.16","ticket":"免费",)"
           R"("openTimeStart":"08:00","openTimeEnd":"17:00","selfTour":"<p data-h=\"80\">游览建议</p>"},)"
           R"("tags":[{"tagName":"山水风光"},{"tagName":"5A景区"}])";
}

class GoToWhereTest : public DetailFixture {
protected:
    GoToWhereController* open(const QString& id = "2001") {
        auto screen = std::make_shared<GoToWhereController>();
        screen->setID(id);
        auto* shown = show(screen).get();
        settleAll();
        return shown;
    }
    static pf::Rect frameOf(pf::View* v) { return v ? v->frame() : pf::Rect{-1, -1, -1, -1}; }
};

TEST_F(GoToWhereTest, ARecordIsShownAndThePageIsLaidOutOnlyOnceTheIntroductionIsMeasured) {
    children = [](const std::string&) { return devserver::Answer::json(childList(3)); };
    answerDetail("2001", attraction(500));
    auto screen = std::make_shared<GoToWhereController>();
    screen->setID("2001");
    show(screen);
    // The answers and the page are in, but the measuring waits a second.
    ASSERT_TRUE(waitFor([&] { return screen->zitableView()->numberOfRowsInSection(0) == 3; }));
    ASSERT_TRUE(lqtest::untilIdle());
    advance(0.5);
    EXPECT_FALSE(screen->laidOut());
    EXPECT_EQ(screen->photoShowView()->superview(), nullptr);
    settleAll();
    ASSERT_TRUE(screen->laidOut());

    EXPECT_EQ(screen->navigationItem()->title(), "测试景区");
    EXPECT_EQ(screen->levelLabel()->text(), "山水风光/5A景区");
    EXPECT_EQ(screen->priceLabel()->text(), "免费");
    EXPECT_EQ(screen->priceDetail()->text(), "湖区免费");
    EXPECT_EQ(screen->timeLabel()->text(), "08:00-17:00");
    EXPECT_EQ(screen->phoneLabel()->text(), "0571-87020001");
    EXPECT_EQ(screen->addressLabel()->text(), "湖滨路1号");
    EXPECT_TRUE(screen->distanceLabel()->text().startsWith("距离"));
    EXPECT_EQ(screen->distanceLabel()->alpha(), 1);
    EXPECT_EQ(screen->favorBtn()->superview(), screen->imageScrollView());
    // The introduction is read by its body's height and given 20 points more, its section 40.
    auto* engine = HeightEngine::of(screen->detailWebView());
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->scripts(), QStringList{"document.body.offsetHeight"});
    EXPECT_TRUE(engine->html().contains("<p data-h=\"500\">介绍</p>"));
    EXPECT_EQ(screen->detailWebView()->frame().height, 520);
    EXPECT_EQ(screen->detailWebView()->delegate(), nullptr);
    // Strip 177, category 36, price 58, time 36, telephone 36, address 62, the strip below 8;
    // then the introduction 540 and three sub-attractions 374. The tips never show.
    EXPECT_EQ(frameOf(screen->photoShowView()), (pf::Rect{0, 0, 320, 177}));
    EXPECT_EQ(frameOf(screen->addressView()).y, 177 + 36 + 58 + 36 + 36);
    EXPECT_EQ(frameOf(screen->detailView()), (pf::Rect{0, 413, 320, 540}));
    EXPECT_EQ(frameOf(screen->zijingdianView()), (pf::Rect{0, 953, 320, 374}));
    EXPECT_EQ(screen->zitableView()->frame().height, 300);
    EXPECT_EQ(screen->lvyoutieshiView(), nullptr);
    EXPECT_EQ(screen->scrollView()->contentSize(), (pf::Size{320, 1327}));
    EXPECT_EQ(screen->lastY(), 1327);
    EXPECT_TRUE(screen->mask()->isHidden());
    EXPECT_EQ(screen->hud(), nullptr);
    // Laid out once: a later finish of the page is not heard.
    screen->webViewDidFinishLoad(*screen->detailWebView());
    advance(2);
    EXPECT_EQ(engine->scripts().size(), 1);
}

// No audio plays on this screen, so once its page is laid out nothing of it waits on the clock:
// a settle there ends at once instead of waiting out its bound.
TEST_F(GoToWhereTest, ALaidOutPageLeavesNothingOnTheClock) {
    children = [](const std::string&) { return devserver::Answer::json(childList(2)); };
    answerDetail("2001", attraction(200));
    GoToWhereController* screen = open();
    ASSERT_TRUE(screen->laidOut());
    advance(1);
    EXPECT_TRUE(screen->mask()->isHidden());
    EXPECT_EQ(screen->hud(), nullptr);
    EXPECT_EQ(pf::Clock::pendingCount(), 0) << "no progress timer runs with nothing playing";
}

TEST_F(GoToWhereTest, ALongPriceNoteShowsWholeAndPushesTheRowsBelowDown) {
    const QString lake = QStringLiteral("湖区免费开放，游船、岛屿及部分园林另行购票");
    answerDetail("2001", R"("title":"景区","txt":"<p data-h=\"40\">x</p>","txt1":")" + lake.toStdString() +
                             R"(","attr":{"ticket":"免费","openTimeStart":"08:00"})");
    GoToWhereController* screen = open();
    ASSERT_TRUE(screen->laidOut());
    pf::Label* note = screen->priceDetail();
    EXPECT_EQ(note->text(), lake);
    EXPECT_GT(note->frame().height, 18);
    EXPECT_GE(note->frame().height, note->sizeThatFits({note->frame().width, 1000}).height);
    EXPECT_EQ(frameOf(screen->priceView()).height, note->frame().maxY() + 10);
    EXPECT_EQ(frameOf(screen->timeView()).y, frameOf(screen->priceView()).maxY());
}

TEST_F(GoToWhereTest, ASubAttractionRowOpensTheSameScreenForItWithTheParentsTags) {
    children = [](const std::string& id) {
        return devserver::Answer::json(id == "2001" ? childList(2) : R"({"list":[]})");
    };
    answerDetail("2001", attraction(60));
    GoToWhereController* screen = open();
    ASSERT_EQ(screen->zitableView()->numberOfRowsInSection(0), 2);
    auto cell = std::dynamic_pointer_cast<ZijingdianCell>(
        screen->tableViewCellForRowAtIndexPath(*screen->zitableView(), pf::IndexPath::forRow(1, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name()->text(), "子景点2");
    EXPECT_EQ(cell->address()->text(), "湖边2号");
    EXPECT_TRUE(cell->distance()->text().startsWith("距离"));

    screen->tableViewDidSelectRowAtIndexPath(*screen->zitableView(), pf::IndexPath::forRow(1, 0));
    settleAll();
    auto* child = dynamic_cast<GoToWhereController*>(nav->topViewController());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, screen);
    EXPECT_EQ(child->ID(), "3002");
    EXPECT_EQ(child->liebie(), "山水风光/5A景区");
    EXPECT_EQ(child->levelLabel()->text(), "山水风光/5A景区");
    EXPECT_TRUE(child->laidOut());
    // It has no sub-attractions: its section is dropped.
    EXPECT_EQ(child->zijingdianView(), nullptr);
}

TEST_F(GoToWhereTest, AListThatComesAfterThePageWasLaidOutFillsTheTableButNotThePage) {
    answerDetail("2001", attraction(100));
    GoToWhereController* screen = open();
    ASSERT_TRUE(screen->laidOut());
    EXPECT_EQ(screen->zijingdianView(), nullptr);  // empty when laid out: dropped for good
    const double height = screen->scrollView()->contentSize().height;

    children = [](const std::string&) { return devserver::Answer::json(childList(2)); };
    screen->loadChildData();
    settleAll();
    EXPECT_EQ(screen->childAttractionData().size(), 2u);
    EXPECT_EQ(screen->zijingdianView(), nullptr);
    EXPECT_EQ(screen->scrollView()->contentSize().height, height);
}

TEST_F(GoToWhereTest, AnIntroductionThatFailsIsNotMeasuredButThePageIsStillLaidOutWithoutAnOverlay) {
    children = [](const std::string&) { return devserver::Answer::json(childList(1)); };
    answerDetail("2001", attraction(0) + R"(,"txt":"<p>FAIL</p>")");
    GoToWhereController* screen = open();
    advance(2);
    ASSERT_NE(screen->hotspotData(), nullptr);
    EXPECT_EQ(screen->phoneLabel()->text(), "0571-87020001");
    EXPECT_EQ(screen->childAttractionData().size(), 1u);
    EXPECT_TRUE(HeightEngine::of(screen->detailWebView())->scripts().isEmpty());
    // The facts and the sub-attraction still show; nothing waits for the page.
    ASSERT_TRUE(screen->laidOut());
    EXPECT_EQ(frameOf(screen->photoShowView()), (pf::Rect{0, 0, 320, 177}));
    ASSERT_NE(screen->zijingdianView(), nullptr);
    EXPECT_EQ(screen->zijingdianView()->superview(), screen->scrollView());
    EXPECT_EQ(screen->scrollView()->contentSize().height, screen->lastY());
    EXPECT_EQ(screen->detailWebView()->delegate(), nullptr);
    EXPECT_EQ(screen->hud(), nullptr);
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
}

TEST_F(GoToWhereTest, TheScreensThatOnlyTheStoryboardMakesAreItsScenes) {
    MainStoryboard::registerScenes();
    auto board = pf::Storyboard::named("Main");
    ASSERT_NE(board, nullptr);
    for (const char* scene : {"GoToWhereController", "LongDistanceInfoViewController", "TravelingViewController"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(board->hasScene(scene));
        EXPECT_NE(board->instantiateViewController(scene), nullptr);
    }
}

}  // namespace
