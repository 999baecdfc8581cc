// The hotel detail against the loopback server with the stand-in page engine: the stars of the
// list's rule, the blocks once the description has its height, a hotel without pictures, the
// favourite of the record's id, and what it opens.
#include "DetailFixture.h"

#include "platform/net/RemoteImageLoader.h"
#include "src/attractions/LiveWhereDetailViewController.h"
#include "src/screens/ContentModelRouting.h"
#include "src/routes/MapPointController.h"

namespace {

using namespace detailtest;

// Returns the detail's fields without the enclosing braces. The description number goes into the
// paragraph's data-h attribute; with 420, the layout test finds the description label exactly 420
// high, so this is the height the page engine measures. Any text in more lands inside attr right
// after hotelType, so it must open with a comma, as the orderUrl text does.
std::string hotel(const std::string& hotelType, int description, const std::string& more = "") {
    return R"("title":"渠湖酒店","txt":"<p data-h=\")" + std::to_string(description) +
           R"(\">临湖而建</p>","txtex":"<h4>设施</h4>","attr":{"addr":"湖滨路18号","orderPhone":"0571-86010001",)"
           R"("lat":"30.257","lng":"120.156","hotelType":")" + hotelType + "\"" + more + "}";
}

class HotelDetailTest : public DetailFixture {
protected:
    // Builds a fresh screen for the id and runs settleAll before returning, so the answer, the
    // description's measure and the layout have all happened before a test reads the screen.
    LiveWhereDetailViewController* open(const QString& id = "6001") {
        auto screen = std::make_shared<LiveWhereDetailViewController>();
        screen->setID(id);
        auto* shown = show(screen).get();
        settleAll();
        return shown;
    }
};

// Types 1 to 4 give 6 minus the type in stars, so "3" gives 3. Types 0 and 5 and an empty type
// give no star view at all. Every rated case sits in the same frame.
TEST_F(HotelDetailTest, StarsFollowTheHotelListsRule) {
    struct Case {
        std::string hotelType;
        int stars;  // -1: no rating
    };
    const std::vector<Case> cases = {{"1", 5}, {"2", 4}, {"3", 3}, {"4", 2}, {"0", -1}, {"5", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotelType);
        answerDetail("6001", hotel(c.hotelType, 80));
        LiveWhereDetailViewController* screen = open();
        if (c.stars < 0) {
            EXPECT_EQ(screen->stars(), nullptr);
        } else {
            ASSERT_NE(screen->stars(), nullptr);
            EXPECT_EQ(screen->stars()->star(), c.stars);
            EXPECT_EQ(screen->stars()->frame(), (pf::Rect{128, 145, 64, 30}));
        }
        // Popped without animation so each case leaves the navigation stack as it found it.
        nav->popViewController(false);
    }
}

// The blocks stack with 10 points between them. The pictures run from 0 to 177 and the base info
// from 187 to 343. The description block starts at 353 and is 40 points taller than its 420 text.
// The content height adds a last 10: 353 + 40 + 420 + 10 = 823.
TEST_F(HotelDetailTest, TheBlocksStackOnceTheDescriptionHasItsHeight) {
    answerDetail("6001", hotel("1", 420));
    LiveWhereDetailViewController* screen = open();
    EXPECT_EQ(screen->navigationItem()->title(), "渠湖酒店");
    EXPECT_EQ(screen->lbAddress()->text(), "湖滨路18号");
    EXPECT_EQ(screen->lbTel()->text(), "0571-86010001");
    // The answer carries lat and lng, so a distance is shown and fully opaque.
    EXPECT_TRUE(screen->lbDistance()->text().startsWith("距离"));
    EXPECT_EQ(screen->lbDistance()->alpha(), 1);
    EXPECT_TRUE(screen->descriptionMeasured());
    EXPECT_EQ(screen->hud(), nullptr);
    EXPECT_EQ(screen->tupianlunboView()->frame(), (pf::Rect{0, 0, 320, 177}));
    EXPECT_EQ(screen->baseinfoView()->frame(), (pf::Rect{0, 187, 320, 156}));
    EXPECT_EQ(screen->xiangqingjieshaoView()->frame(), (pf::Rect{0, 353, 320, 40 + 420}));
    EXPECT_EQ(screen->lbjingdianjieshao()->frame().height, 420);
    // Both texts make the page: the description and its further text.
    EXPECT_TRUE(HeightEngine::of(screen->lbjingdianjieshao())->html().endsWith("<h4>设施</h4>"));
    EXPECT_EQ(screen->scrollView()->contentSize(), (pf::Size{320, 353 + 40 + 420 + 10}));
}

TEST_F(HotelDetailTest, AHotelWithoutPicturesShowsThePlaceholder) {
    answerDetail("6001", hotel("2", 60));
    LiveWhereDetailViewController* screen = open();
    EXPECT_TRUE(screen->imageScrollView()->imgURLs().isEmpty());
    ASSERT_NE(screen->detailImage()->image(), nullptr);
    EXPECT_EQ(screen->detailImage()->image()->name(), "zanwu");
    // The favourite button stays on the picture scroller even while the placeholder shows.
    EXPECT_EQ(screen->favorBtn()->superview(), screen->imageScrollView());
}

TEST_F(HotelDetailTest, TheFavouriteNamesTheRecordAndBookingAndCallOpenTheirAddresses) {
    answerDetail("6001", hotel("1", 60, R"(,"orderUrl":"https://travel.example/hotel")"));
    server.answer("POST", kFavDone, devserver::Answer::json(R"({"result":"success"})"));
    // A login with the user id value 7 is stored before the first tap, which adds the favourite.
    LoginState::store("lin", pf::Value(7));
    LiveWhereDetailViewController* screen = open();
    tapCentre(screen->favorBtn());
    settleAll();
    EXPECT_TRUE(screen->favorBtn()->isSelected());
    EXPECT_EQ(topAlert(), "温馨提示|收藏成功");
    ASSERT_EQ(server.requestsTo(kFavDone).size(), 1u);
    EXPECT_EQ(server.requestsTo(kFavDone).front().formValue("cId"), "6001");
    pf::AlertView::dismissAll();
    // An empty answer to the removal: the button stays, the overlay goes, and the screen says so.
    server.answer("POST", kFavDone, devserver::Answer::json(""));
    tapCentre(screen->favorBtn());
    // The overlay is already up before settleAll, while the removal is unanswered.
    ASSERT_NE(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view())->labelText(), "正在加载...");
    settleAll();
    EXPECT_EQ(server.requestsTo(kFavDone).size(), 2u);
    EXPECT_TRUE(screen->favorBtn()->isSelected());
    EXPECT_EQ(topAlert(), "温馨提示|取消收藏失败");
    EXPECT_EQ(pf::ProgressHUD::HUDForView(screen->view()), nullptr);
    pf::AlertView::dismissAll();
    LoginState::clear();

    pf::urls::clearOpened();
    // The booking tap opens orderUrl at once. The call tap only asks first, and button 1 of that
    // alert dials, so both URLs appear in tap order.
    tapCentre(screen->bookingButton());
    tapCentre(screen->telButton());
    ASSERT_NE(pf::AlertView::topAlert(), nullptr);
    EXPECT_EQ(pf::AlertView::topAlert()->message(), "是否拨打 0571-86010001?");
    pf::AlertView::topAlert()->tapButton(1);
    EXPECT_EQ(pf::urls::opened(), (QStringList{"https://travel.example/hotel", "tel:0571-86010001"}));
}

// A plain screen goes first so the routing pushes onto a stack that already holds one. Model "11"
// with content "6001" opens the hotel detail, whose data is marked hotspot type 6. Its location
// button pushes a map point with the hotel's title and latitude.
TEST_F(HotelDetailTest, TheRoutingOpensItAndTheMapButtonShowsItsPoint) {
    answerDetail("6001", hotel("1", 60));
    ASSERT_NE(show(std::make_shared<pf::ViewController>()), nullptr);
    ASSERT_TRUE(ContentModelRouting::open(nav.get(), pf::Value("11"), pf::Value("6001")));
    settleAll();
    auto* screen = dynamic_cast<LiveWhereDetailViewController*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->ID(), "6001");
    EXPECT_EQ(screen->hotspotData()->value("hotspotType").toInt(), 6);
    tapCentre(screen->locationButton());
    settleAll();
    auto* point = dynamic_cast<MapPointController*>(nav->topViewController());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->titleText(), "渠湖酒店");
    EXPECT_DOUBLE_EQ(point->coordinate().latitude, 30.257);
}

}  // namespace
