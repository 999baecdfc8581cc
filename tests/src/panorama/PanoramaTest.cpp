// The panoramas: the title panel's grid and slide, choosing a title, a title without a page, the
// panorama list and what it opens, the first page of an attraction's panoramas, the item the
// nearby map gets, and the virtual tour's page.
#include "PanoramaFixture.h"

#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/controllers/Storyboard.h"
#include "src/screens/ScreenRegistry.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/panorama/FullScreenDetailViewController.h"
#include "src/panorama/FullScreenRootViewController.h"
#include "src/panorama/FullScreenTagView.h"
#include "src/panorama/VirtualTourViewController.h"
#include "src/store/HotspotAll.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/UntilIdle.h"

namespace {

using namespace panoramatest;

// Helpers on top of PanoramaFixture, whose UrlEngine records each page load and whose answerList
// answers every list request.
class PanoramaTest : public PanoramaFixture {
protected:
    // Builds an area screen with a fixed title, the id, an optional list item and an optional
    // hotspot record. It shows the screen and settles all pending work, so the list answer and the
    // first page load have been handled before it returns.
    FullScreenDetailViewController* openArea(const pf::Value& id, const pf::Value& listItem = pf::Value(),
                                             std::shared_ptr<BaseDomain> record = nullptr) {
        auto screen = std::make_shared<FullScreenDetailViewController>();
        screen->setTitle("区域标题");
        screen->setID(id);
        screen->setScenicListDic(listItem);
        screen->setHotspotData(std::move(record));
        auto* shown = show(screen).get();
        settleAll();
        return shown;
    }
    // Opens the panel when it is down, then taps the title.
    void tapTitle(FullScreenDetailViewController* screen, int index) {
        ASSERT_NE(screen->tagView(), nullptr);
        // The open/shut button toggles the panel, so tapping it while the panel is up would shut
        // it. The 0.3 second advance lets the slide finish before the title is tapped.
        if (!screen->isXuanZeSelected()) {
            tapCentre(screen->xuanzeButton());
            advance(0.3);
        }
        // at() throws on an index past the last title instead of reading out of range.
        tapCentre(screen->tagView()->tagViews().at(static_cast<size_t>(index)).get());
        settleAll();
    }
};

TEST_F(PanoramaTest, TheTitlePanelLaysItsButtonsOutInThreeColumns) {
    struct Case {
        const char* name;
        int titles;
        std::vector<pf::Point> origins;
        pf::Size panel;
    };
    // Buttons are 73 x 27 in three columns at x 30, 123 and 216 (93 apart), with rows at y 17 and
    // 59 (42 apart). The panel is 61 high for one row and 103 for two (61 + 42); five titles make
    // a row of 3 and a row of 2.
    const std::vector<Case> cases = {
        {"five titles", 5, {{30, 17}, {123, 17}, {216, 17}, {30, 59}, {123, 59}}, {320, 103}},
        {"one title", 1, {{30, 17}}, {320, 61}},
        {"three titles, one row", 3, {{30, 17}, {123, 17}, {216, 17}}, {320, 61}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList titles;
        for (int i = 0; i < c.titles; ++i) titles << QStringLiteral("全景%1").arg(i + 1);
        auto panel = FullScreenTagView::initWIthTags(titles);
        // The panel's top is placed at y 568, and its frame keeps that origin.
        panel->fixPosition({0, 568});
        panel->layoutIfNeeded();
        ASSERT_EQ(panel->tagViews().size(), c.origins.size());
        for (size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_EQ(panel->tagViews()[i]->frame(), (pf::Rect{c.origins[i].x, c.origins[i].y, 73, 27}));
            EXPECT_EQ(panel->tagViews()[i]->titleLabel()->text(), titles[static_cast<int>(i)]);
        }
        EXPECT_EQ(panel->frame(), (pf::Rect{0, 568, c.panel.width, c.panel.height}));
        // The translucent back view fills the whole panel in the panel's own coordinates.
        EXPECT_EQ(panel->backAlphaView()->frame(), (pf::Rect{0, 0, c.panel.width, c.panel.height}));
    }
}

TEST_F(PanoramaTest, ThePanelSlidesUpByItsHeightAndTheBarAndBackDown) {
    struct Case {
        const char* name;
        bool fourInch;
        int titles;
        double distance;
    };
    // Up, the panel rests on the bar, on either size of screen.
    const std::vector<Case> cases = {
        {"one title, 640 x 1136", true, 1, 108},
        {"five titles, 640 x 1136", true, 5, 150},
        {"one title, 3.5-inch", false, 1, 108},
        {"five titles, 3.5-inch", false, 5, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Screen::main().setFourInch(c.fourInch);
        std::string items;
        // Joins the items with commas, ids counting up from 2001, each with its own page.
        for (int i = 0; i < c.titles; ++i) {
            if (i) items += ",";
            items += item(std::to_string(2001 + i), "全景" + std::to_string(i + 1), "http://pano.example/" + std::to_string(i) + ".html");
        }
        answerList(items);
        FullScreenDetailViewController* screen = openArea(pf::Value("2001"));
        ASSERT_NE(screen->tagView(), nullptr);
        // The panel's resting centre, used later to check that it comes back to exactly this spot.
        const double down = screen->tagView()->center().y;
        EXPECT_EQ(screen->tagView()->frame().y, screen->view()->bounds().height);  // just below the screen
        tapCentre(screen->xuanzeButton());
        advance(0.3);
        EXPECT_TRUE(screen->isXuanZeSelected());
        EXPECT_EQ(screen->tagView()->center().y, down - c.distance);
        const pf::Rect panel = screen->tagView()->convertRect(screen->tagView()->bounds(), nullptr);
        const pf::Rect bar = screen->barView()->convertRect(screen->barView()->bounds(), nullptr);
        EXPECT_EQ(panel.maxY(), bar.y) << "on the bar";
        EXPECT_EQ(bar.maxY(), window->bounds().height) << "the bar at the bottom of the screen";
        tapCentre(screen->xuanzeButton());
        advance(0.3);
        EXPECT_FALSE(screen->isXuanZeSelected());
        EXPECT_EQ(screen->tagView()->center().y, down);
        // Popping without animation leaves the next case an empty stack.
        nav->popViewController(false);
    }
}

TEST_F(PanoramaTest, ChoosingATitleShowsItsPageAndTheChosenTitleAgainReloadsNothing) {
    // The third item has an empty page, which the last part of the test uses.
    answerList(item("2001", "渠湖", "http://pano.example/a.html") + "," + item("2002", "望渠塔", "http://pano.example/b.html") +
               "," + item("2003", "云影桥", ""));
    FullScreenDetailViewController* screen = openArea(pf::Value("2001"), pf::Value(), nullptr);
    // The titles keep the order of the list answer.
    ASSERT_EQ(screen->titleArray(), (QStringList{"渠湖", "望渠塔", "云影桥"}));
    EXPECT_EQ(screen->locationLabel()->text(), "渠湖");
    tapCentre(screen->xuanzeButton());
    advance(0.3);
    const double up = screen->tagView()->center().y;

    tapCentre(screen->tagView()->tagViews()[1].get());
    settleAll();
    ASSERT_FALSE(UrlEngine::loads().empty());
    EXPECT_EQ(UrlEngine::loads().back(), QUrl("http://pano.example/b.html"));
    EXPECT_EQ(screen->locationLabel()->text(), "望渠塔");
    EXPECT_EQ(screen->locationControl()->tag(), 1);
    EXPECT_FALSE(screen->isXuanZeSelected());
    // Choosing a title also shuts the panel, moving it back down by the screen's slide distance.
    EXPECT_EQ(screen->tagView()->center().y, up + screen->slideDistance());  // slid down again
    EXPECT_TRUE(screen->tagView()->tagViews()[1]->isSelected());
    EXPECT_TRUE(screen->mask()->isHidden());

    // A baseline: choosing the already chosen title must add no load and show no alert.
    const size_t loads = UrlEngine::loads().size();
    tapTitle(screen, 1);
    EXPECT_TRUE(screen->tagView()->tagViews()[1]->isSelected());
    EXPECT_EQ(UrlEngine::loads().size(), loads);
    EXPECT_EQ(topAlert(), QString());

    // A title without a page: the alert, and the page, title and place stay.
    tapTitle(screen, 2);
    EXPECT_EQ(topAlert(), "温馨提示|无全景图");
    EXPECT_EQ(UrlEngine::loads().size(), loads);
    EXPECT_EQ(screen->locationLabel()->text(), "望渠塔");
    EXPECT_EQ(screen->locationControl()->tag(), 1);
    EXPECT_TRUE(screen->mask()->isHidden());
}

// A hotspot record with its own page wins, so only that page loads, even though the list's first
// item has another. The list request asks for the record's id.
TEST_F(PanoramaTest, TheFirstPageIsTheAttractionsOwnElseTheListItemsAndAnEmptyAnswerLeavesThePanelShut) {
    answerList(item("2001", "渠湖", "http://pano.example/area.html") + "," + item("2002", "望渠塔", "http://pano.example/tower.html"));
    pf::Dictionary values;
    values.set("sid", pf::Value("2002"));
    values.set("title", pf::Value("望渠塔"));
    values.set("fullSight", pf::Value("http://pano.example/tower.html"));
    FullScreenDetailViewController* screen = openArea(pf::Value("2002"), pf::Value(), HotspotAll::initWithDictionary(pf::Value(values)));
    ASSERT_EQ(UrlEngine::loads().size(), 1u);
    EXPECT_EQ(UrlEngine::loads().front(), QUrl("http://pano.example/tower.html"));
    ASSERT_EQ(server.requestsTo(kList).size(), 1u);
    EXPECT_EQ(server.requestsTo(kList).front().formValue("jingquIds"), "2002");
    nav->popViewController(false);

    // From the list: the list item's page; an answer that is not an array is no panoramas.
    UrlEngine::loads().clear();
    // An object instead of an array is read as no panoramas, so the panel has no titles.
    server.answer("POST", kList, devserver::Answer::json(R"({"list":[]})"));
    // The list item has the number 7 as its id and its page under "attr".
    pf::Value listItem = pf::Value(pf::Dictionary{{"id", pf::Value(7)}, {"attr", pf::Value(pf::Dictionary{{"fullSight", "http://pano.example/seven.html"}})}});
    screen = openArea(pf::Value(7), listItem);
    ASSERT_EQ(UrlEngine::loads().size(), 1u);
    EXPECT_EQ(UrlEngine::loads().front(), QUrl("http://pano.example/seven.html"));
    // The number 7 is sent as "7".
    EXPECT_EQ(server.requestsTo(kList).back().formValue("jingquIds"), "7");  // the id as it was given
    // With no titles, the label keeps the title openArea gave the screen.
    EXPECT_EQ(screen->locationLabel()->text(), "区域标题");
    tapCentre(screen->xuanzeButton());
    advance(0.3);
    // With no titles, tapping the button leaves the panel shut.
    EXPECT_FALSE(screen->isXuanZeSelected());
    EXPECT_TRUE(screen->mask()->isHidden());
}

// The spinner ends with every page it waits on, whatever becomes of it: a page that fails is said
// once, a failure of a page already shown says nothing, and a screen popped while its page loads
// leaves nothing turning.
TEST_F(PanoramaTest, EveryPageWaitedOnEndsTheSpinnerAndOnlyAFailureOfOneWaitedOnIsSaid) {
    const QStringList failed{QStringLiteral("网络异常，请稍后再试")};
    // The first item's page is named fail.html, so UrlEngine fails its load two main-queue turns
    // later.
    answerList(item("2001", "渠湖", "http://pano.example/fail.html") + "," + item("2002", "望渠塔", "http://pano.example/b.html"));
    const pf::Value listItem(pf::Dictionary{{"id", pf::Value(2001)},
                                            {"attr", pf::Value(pf::Dictionary{{"fullSight", "http://pano.example/fail.html"}})}});
    // What shows once the page asked for last has loaded or failed, before the toast's second is up.
    const auto pageEnded = [&](FullScreenDetailViewController* screen) {
        // Waits until a load is recorded, the web view has stopped loading and the list has built
        // the panel. It then runs until idle and expects no spinner left.
        EXPECT_TRUE(waitFor([&] { return UrlEngine::loads().size() > 0 && !screen->webView()->isLoading() && screen->tagView(); }));
        ASSERT_TRUE(lqtest::untilIdle());
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
    };
    auto screen = std::make_shared<FullScreenDetailViewController>();
    screen->setID(pf::Value("2001"));
    screen->setScenicListDic(listItem);
    show(screen);
    EXPECT_FALSE(screen->mask()->isHidden()) << "the list and its page are on their way";
    pageEnded(screen.get());
    EXPECT_EQ(lqtest::messagesShown(*window), failed);
    // Lets the toast pass, so later message checks start from none.
    advance(2);

    tapTitle(screen.get(), 1);
    EXPECT_EQ(UrlEngine::loads().back(), QUrl("http://pano.example/b.html"));
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
    // A failure reported straight to the web view, for a page that has already finished and is no
    // longer waited on.
    screen->webView()->engineDidFail(QStringLiteral("a part of the page"));
    EXPECT_EQ(lqtest::messagesShown(*window), QStringList()) << "the page shown says nothing of its parts";

    tapCentre(screen->xuanzeButton());
    advance(0.3);
    // Choosing the first title reloads fail.html, so the spinner must end again and the failure be
    // said once more.
    tapCentre(screen->tagView()->tagViews().at(0).get());
    pageEnded(screen.get());
    EXPECT_EQ(UrlEngine::loads().back(), QUrl("http://pano.example/fail.html"));
    EXPECT_EQ(lqtest::messagesShown(*window), failed);
    advance(2);

    // Popped while its list and page are on their way: nothing turns or is said after it.
    auto again = std::make_shared<FullScreenDetailViewController>();
    again->setID(pf::Value("2002"));
    again->setScenicListDic(listItem);
    show(again);
    // Popped at once and the last reference dropped. UrlEngine's callbacks hold only weak
    // pointers, so any that run afterwards do nothing.
    nav->popViewController(false);
    again.reset();
    settleAll();
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
    EXPECT_EQ(lqtest::messagesShown(*window), QStringList());
}

TEST_F(PanoramaTest, TheListShowsOnlyItemsWithAPageAndATapOpensThatItemsArea) {
    // The item with an empty page (2009) and the one without "attr" (2010) are dropped, leaving
    // 2001 and 2011.
    answerList(item("2001", "渠湖", "http://pano.example/a.html") + "," + item("2009", "博物馆", "") + "," +
               R"({"id":"2010","title":"无属性"})" + "," + item("2011", "湿地", "http://pano.example/c.html"));
    auto list = std::make_shared<FullScreenRootViewController>();
    show(list);
    settleAll();
    ASSERT_EQ(server.requestsTo(kList).size(), 1u);
    // The list screen asks by channel, the area screen by attraction id (jingquIds).
    EXPECT_EQ(server.requestsTo(kList).front().formValue("channelIds"), "232");
    ASSERT_EQ(list->dataList().size(), 2u);
    EXPECT_EQ(list->dataList()[0]["title"].toString(), "渠湖");
    EXPECT_EQ(list->dataList()[1]["title"].toString(), "湿地");
    EXPECT_EQ(list->collectionImageView()->numberOfItemsInSection(0), 2);
    EXPECT_TRUE(list->mask()->isHidden());

    // Calls the selection handler directly. Item 1 of the filtered list is id 2011, not the fourth
    // item of the answer.
    list->collectionViewDidSelectItemAtIndexPath(*list->collectionImageView(), pf::IndexPath::forItem(1, 0));
    settleAll();
    auto* area = dynamic_cast<FullScreenDetailViewController*>(nav->topViewController());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->screenTitle(), "湿地");
    EXPECT_EQ(area->ID().toString(), "2011");
    EXPECT_EQ(server.requestsTo(kList).back().formValue("jingquIds"), "2011");
    EXPECT_EQ(UrlEngine::loads().back(), QUrl("http://pano.example/c.html"));
    // The area screen hides the navigation bar, and popping it shows the bar again.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    nav->popViewController(false);
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

// What the nearby map is given: the current item, its coordinates lifted from "attr".
class MapInputProbe : public pf::ViewController, public HotSpotMapInput {
public:
    // Static, so the test can read what the map was given through the class.
    static inline pf::Array array;
    static inline pf::Array images;
    static inline QString titleName;
    void setArray(const pf::Array& records) override { array = records; }
    void setImageList(const pf::Array& pictures) override { images = pictures; }
    // The indexes are ignored; only the records, pictures and title are checked.
    void setPhotoIndex(int) override {}
    void setDistinguishIndex(int) override {}
    void setTitleName(const QString& name) override { titleName = name; }
};

TEST_F(PanoramaTest, TheLocateControlGivesTheMapTheCurrentItemWithItsCoordinates) {
    // Makes the locate control's map scene build the probe instead of the real map.
    pf::Storyboard::registerScene("Main", "SurroundingViewController", [](pf::Storyboard&) {
        return std::make_shared<MapInputProbe>();
    });
    answerList(item("2001", "渠湖", "http://pano.example/a.html") + "," + item("2002", "望渠塔", "http://pano.example/b.html"));
    FullScreenDetailViewController* screen = openArea(pf::Value("2001"));
    tapTitle(screen, 1);
    tapCentre(screen->locationControl());
    settleAll();
    ASSERT_NE(dynamic_cast<MapInputProbe*>(nav->topViewController()), nullptr);
    // One record: the currently chosen item (index 1), with lat and lng lifted from its "attr".
    ASSERT_EQ(MapInputProbe::array.size(), 1u);
    EXPECT_EQ(MapInputProbe::array[0]["title"].toString(), "望渠塔");
    EXPECT_EQ(MapInputProbe::array[0]["lat"].toString(), "30.25");
    EXPECT_EQ(MapInputProbe::array[0]["lng"].toString(), "120.15");
    ASSERT_EQ(MapInputProbe::images.size(), 1u);
    EXPECT_EQ(MapInputProbe::titleName, "地图");

    // An item's own coordinates stay.
    const pf::Value own = panoramaMapItem(pf::Value(pf::Dictionary{{"lat", "31"}, {"lng", "121"},
                                                                   {"attr", pf::Value(pf::Dictionary{{"lat", "30"}, {"lng", "120"}})}}));
    EXPECT_EQ(own["lat"].toString(), "31");
    EXPECT_EQ(own["lng"].toString(), "121");
}

TEST_F(PanoramaTest, BackFromTheMapThePageCoversTheScreenAsBefore) {
    pf::Storyboard::registerScene("Main", "SurroundingViewController", [](pf::Storyboard&) {
        return std::make_shared<MapInputProbe>();
    });
    answerList(item("2001", "渠湖", "http://pano.example/a.html"));
    FullScreenDetailViewController* screen = openArea(pf::Value("2001"));
    const pf::Rect screenBounds = window->bounds();
    const auto shown = [&] { return screen->webView()->convertRect(screen->webView()->bounds(), nullptr); };
    EXPECT_EQ(shown(), screenBounds);
    // Two rounds, so a second visit to the map must also leave the page covering the window.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        tapCentre(screen->locationControl());
        settleAll();
        ASSERT_NE(dynamic_cast<MapInputProbe*>(nav->topViewController()), nullptr);
        ASSERT_NE(nav->navigationBar()->backButton(), nullptr);
        tapCentre(nav->navigationBar()->backButton());
        settleAll();
        ASSERT_EQ(nav->topViewController(), screen);
        EXPECT_EQ(shown(), screenBounds) << "no band above the page";
    }
}

TEST_F(PanoramaTest, TheVirtualTourShowsTheCampaignPageOfTheConfiguredHostFromTheHomeButton) {
    // The host ends in "/", and the expected address joins it to the page path with a single
    // slash.
    configure({{"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}, {"Data File", "Net.sqlite"},
               {"Virtual Tour Host", "http://tour.example:8080/"}});
    // The registry's VirtualTour target must build a VirtualTourViewController; the cast checks
    // that.
    auto screen = screens::make(screens::Target::VirtualTour);
    auto* tour = dynamic_cast<VirtualTourViewController*>(screen.get());
    ASSERT_NE(tour, nullptr);
    show(screen);
    settleAll();
    EXPECT_EQ(tour->navigationItem()->title(), "虚拟游");
    ASSERT_NE(tour->virtualTourWebView(), nullptr);
    EXPECT_EQ(tour->virtualTourWebView()->frame(), (pf::Rect{0, 0, 320, 568}));
    // Exactly one page load, the campaign page under the configured host.
    ASSERT_EQ(UrlEngine::loads().size(), 1u);
    EXPECT_EQ(UrlEngine::loads().front(), QUrl("http://tour.example:8080/Templates/weixin/wxproj/lq_xny/index.html"));
}

}  // namespace
