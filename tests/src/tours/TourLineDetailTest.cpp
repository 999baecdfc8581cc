// The tour-line detail: the tabs, the labels, the day table and its numbering, the driving route
// through the located stops with their way points, results of another variant ignored, and a
// stop opening its attraction.
#include "TourFixture.h"

#include "platform/map/AnnotationView.h"
#include "platform/map/Overlay.h"
#include "src/tours/TourLineCell.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/TourLineSectionView.h"

#include <nlohmann/json.hpp>

namespace {

using namespace tourstest;
using devserver::Answer;
using nlohmann::json;
using pf::IndexPath;

// Stops on the demo city's roads; their coordinates are exact in single precision.
json stop(const std::string& name, const std::string& lat, const std::string& lng, const std::string& id) {
    return {{"name", name}, {"note", name + "的说明"}, {"titleImg", "http://127.0.0.1:1/" + id + ".jpg"},
            {"lat", lat}, {"lng", lng}, {"vspotId", id}};
}

json day(const std::string& title, json stops) { return {{"title", title}, {"itemList", std::move(stops)}}; }

json variant(const std::string& name, const std::string& tip, json days) {
    return {{"name", name}, {"tip", tip}, {"subdata", std::move(days)}};
}

// Variant 1: two days of three and two located stops. Variant 2: no name, a day whose stops have
// one coordinate or none. Variant 3: one day of four located stops.
json threeVariants() {
    const json a = stop("甲", "30.25", "120.15625", "2001"), b = stop("乙", "30.265625", "120.15625", "2002"),
               c = stop("丙", "30.25", "120.171875", "2003"), d = stop("丁", "30.234375", "120.171875", "2004");
    json lines = json::array();
    lines.push_back(variant("经典版", "甲,乙,丙,丁,戊",
                            json::array({day("第一天", json::array({a, b, c})),
                                         day("第二天", json::array({d, stop("戊", "30.25", "120.1875", "2005")}))})));
    lines.push_back(variant("", "己,庚,",
                            json::array({day("第一天", json::array({stop("己", "30.25", "", "2006"),
                                                                    stop("庚", "", "", "2007")}))})));
    lines.push_back(variant("四站版", "甲,乙,丙,丁", json::array({day("第一天", json::array({a, b, c, d}))})));
    json answer = json::object();
    answer["desc"] = "湖山城三日。";
    answer["strokeLines"] = lines;
    return answer;
}

class TourLineDetailTest : public TourFixture {
protected:
    TourLineDetailController* showLine(const json& answer) {
        server.answer("POST", kDetail, Answer::json(answer.dump()));
        auto screen = std::make_shared<TourLineDetailController>();
        screen->setLineName("测试线路");
        screen->setID("7001");
        show(screen);
        EXPECT_TRUE(answered());
        window->layoutIfNeeded();
        return screen.get();
    }
    void tapTab(TourLineDetailController& screen, int index) {
        pf::Button* tab = screen.segControl()->buttons().at(static_cast<size_t>(index)).get();
        window->layoutIfNeeded();
        tab->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    }
    std::vector<std::string> routePaths() const {
        std::vector<std::string> out;
        for (const auto& r : server.requests()) {
            if (r.path.rfind("/map/osrm/", 0) == 0) out.push_back(r.path);
        }
        return out;
    }
    // The titles of the map's route points, in the order they were added.
    static QStringList pointTitles(TourLineDetailController& screen) {
        QStringList out;
        for (const auto& a : screen.mapView()->annotations()) out << a->title();
        return out;
    }
};

}  // namespace

TEST_F(TourLineDetailTest, TabsLabelsAndTheDayTableFollowTheVariantShown) {
    TourLineDetailController* screen = showLine(threeVariants());
    EXPECT_EQ(forms(kDetail), (std::vector<Form>{{{"id", "7001"}}}));
    EXPECT_EQ(screen->navigationItem()->title(), "测试线路");
    EXPECT_FALSE(screen->mask()->isAnimating());

    // Three tabs; the first selected and green.
    TourLineSegControl* tabs = screen->segControl();
    ASSERT_EQ(tabs->buttons().size(), 3u);
    QStringList titles;
    for (const auto& b : tabs->buttons()) titles << b->title();
    EXPECT_EQ(titles, (QStringList{"线路1", "线路2", "线路3"}));
    EXPECT_EQ(tabs->lastButton(), tabs->buttons()[0].get());
    EXPECT_TRUE(tabs->buttons()[0]->isSelected());
    EXPECT_EQ(tabs->buttons()[0]->backgroundColor(), pf::Color::rgb(114, 200, 81));
    EXPECT_EQ(tabs->buttons()[0]->currentTitleColor(), pf::Color::white());
    EXPECT_EQ(tabs->buttons()[1]->currentTitleColor(), pf::Color::black());
    EXPECT_EQ(tabs->buttons()[2]->frame(), (pf::Rect{200, 0, 100, 32}));

    // The description sets the height of the top block; the table follows it.
    const double descHeight = screen->jieshaoView()->frame().height;
    EXPECT_GT(descHeight, 10);
    EXPECT_EQ(screen->topView()->frame(), (pf::Rect{0, 0, 320, descHeight + 299}));
    EXPECT_EQ(screen->route()->text(), "经典版");
    EXPECT_EQ(screen->day()->text(), "2");
    EXPECT_EQ(screen->num()->text(), "5");

    // Two days of 3 and 2 stops: 5 × 260 + 2 × 23 points, numbered again each day.
    pf::TableView* table = screen->table();
    EXPECT_EQ(table->frame(), (pf::Rect{0, descHeight + 299, 320, 1346}));
    EXPECT_EQ(screen->scrollview()->contentSize(), (pf::Size{320, descHeight + 299 + 1346 - 50}));
    struct Row {
        IndexPath at;
        const char* title;
    };
    const Row rows[] = {{IndexPath::forRow(0, 0), "第一站：甲"}, {IndexPath::forRow(2, 0), "第三站：丙"},
                        {IndexPath::forRow(0, 1), "第一站：丁"}, {IndexPath::forRow(1, 1), "第二站：戊"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        auto* cell = dynamic_cast<TourLineCell*>(table->cellForRowAtIndexPath(r.at));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->title()->text(), r.title);
        EXPECT_EQ(cell->frame().height, 260);
    }
    auto* first = dynamic_cast<TourLineCell*>(table->cellForRowAtIndexPath(IndexPath::forRow(0, 0)));
    EXPECT_EQ(first->introduction()->text(), "甲的说明");
    EXPECT_EQ(first->contentBorderView()->layer().borderColor, pf::Color::rgb(211, 210, 210));
    auto* day1 = dynamic_cast<TourLineSectionView*>(table->headerViewForSection(0));
    auto* day2 = dynamic_cast<TourLineSectionView*>(table->headerViewForSection(1));
    ASSERT_NE(day1, nullptr);
    ASSERT_NE(day2, nullptr);
    EXPECT_EQ(day1->title(), "第一天");
    EXPECT_EQ(day1->frame().height, 23);
    EXPECT_EQ(day1->lineView()->frame(), (pf::Rect{20, 23.0 * 2 / 3, 2, 23.0 / 3}));
    EXPECT_EQ(day2->lineView()->frame(), (pf::Rect{20, 0, 2, 23}));

    // Tapping the selected tab does nothing; the second tab shows its variant, whose empty name
    // leaves the route name, and whose "tip" with a trailing comma counts three parts.
    tapTab(*screen, 0);
    EXPECT_EQ(screen->shownVariant(), 0);
    tapTab(*screen, 1);
    EXPECT_EQ(screen->shownVariant(), 1);
    EXPECT_FALSE(tabs->buttons()[0]->isSelected());
    EXPECT_EQ(tabs->buttons()[0]->backgroundColor(), pf::Color::white());
    EXPECT_TRUE(tabs->buttons()[1]->isSelected());
    EXPECT_EQ(screen->route()->text(), "经典版");
    EXPECT_EQ(screen->day()->text(), "1");
    EXPECT_EQ(screen->num()->text(), "3");
    EXPECT_EQ(screen->table()->frame().height, 2 * 260 + 23);
}

TEST_F(TourLineDetailTest, StopsPastTheSixthGoOnCountingAndEachDayStartsAgain) {
    json long_day = json::array();
    for (int i = 1; i <= 12; ++i) long_day.push_back(stop("站" + std::to_string(i), "30.25", "120.15625", "2001"));
    json answer = json::object();
    answer["desc"] = "一日十二站。";
    answer["strokeLines"] = json::array({variant("长线", "", json::array({day("第一天", long_day),
                                                                        day("第二天", json::array({stop("末站", "30.25", "120.15625", "2002")}))}))});
    TourLineDetailController* screen = showLine(answer);
    pf::TableView* table = screen->table();
    ASSERT_EQ(table->numberOfRowsInSection(0), 12);
    struct Row {
        IndexPath at;
        const char* title;
    };
    const Row rows[] = {{IndexPath::forRow(5, 0), "第六站：站6"},   {IndexPath::forRow(6, 0), "第七站：站7"},
                        {IndexPath::forRow(7, 0), "第八站：站8"},   {IndexPath::forRow(9, 0), "第十站：站10"},
                        {IndexPath::forRow(10, 0), "第十一站：站11"}, {IndexPath::forRow(11, 0), "第十二站：站12"},
                        {IndexPath::forRow(0, 1), "第一站：末站"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        auto* cell = dynamic_cast<TourLineCell*>(table->cellForRowAtIndexPath(r.at));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->title()->text(), r.title);
    }
}

TEST_F(TourLineDetailTest, FourStopsMakeADrivingRouteWithTheMiddleTwoAsWayPointsInOrder) {
    TourLineDetailController* screen = showLine(threeVariants());
    server.clearRequests();
    tapTab(*screen, 2);
    EXPECT_TRUE(screen->mask()->isAnimating());
    ASSERT_TRUE(answered());
    EXPECT_EQ(routePaths(), (std::vector<std::string>{
                                "/map/osrm/route/v1/driving/120.156250,30.250000;120.156250,30.265625;"
                                "120.171875,30.250000;120.171875,30.234375"}));
    EXPECT_FALSE(screen->mask()->isAnimating());
    // The start, the end, then the way points, each a route point with the stop marker.
    EXPECT_EQ(pointTitles(*screen), (QStringList{"甲", "丁", "乙", "丙"}));
    for (const auto& a : screen->mapView()->annotations()) {
        auto* view = screen->mapView()->viewForAnnotation(a.get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->reuseIdentifier(), "waypoint_node");
        EXPECT_EQ(view->image(), pf::Image::named("lineAnnotation"));
        EXPECT_TRUE(view->canShowCallout());
    }
    ASSERT_EQ(screen->gotoArray().size(), 2u);
    EXPECT_EQ(screen->gotoArray()[0]->title(), "乙");
    ASSERT_EQ(screen->mapView()->overlays().size(), 1u);
    auto* line = dynamic_cast<pf::Polyline*>(screen->mapView()->overlays()[0].get());
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->pointCount(), 4);
    EXPECT_EQ(screen->mapView()->viewForOverlay(line)->lineWidth(), 5);

    // Back to the first variant: the centre and zoom come from its own way points alone.
    tapTab(*screen, 0);
    ASSERT_TRUE(answered());
    EXPECT_EQ(pointTitles(*screen), (QStringList{"甲", "戊", "乙", "丙", "丁"}));
    ASSERT_EQ(screen->gotoArray().size(), 3u);
}

TEST_F(TourLineDetailTest, ARouteOfAnotherVariantIsIgnoredAndStopsWithOneCoordinateAreNoRoutePoints) {
    TourLineDetailController* screen = showLine(threeVariants());
    ASSERT_EQ(pointTitles(*screen).size(), 5);  // the first variant's route
    // The fourth-stop variant's search goes out; before its answer the second variant is shown,
    // whose stops have one coordinate or none: no search, and the late answer draws nothing.
    server.clearRequests();
    tapTab(*screen, 2);
    tapTab(*screen, 1);
    EXPECT_TRUE(screen->lineLocation().empty());
    EXPECT_FALSE(screen->mask()->isAnimating());
    ASSERT_TRUE(answered());
    EXPECT_EQ(routePaths().size(), 1u);
    EXPECT_EQ(pointTitles(*screen).size(), 5);  // still the first variant's
    EXPECT_FALSE(screen->mask()->isAnimating());
    // So does a result handed in directly, and one after the screen went away.
    pf::RouteResult late;
    late.routes.push_back(pf::RouteLine{});
    screen->onGetDrivingRouteResult(*screen->routeSearch(), &late, pf::SearchNoError);
    EXPECT_EQ(pointTitles(*screen).size(), 5);
    std::weak_ptr<pf::ViewController> gone = screen->shared();
    tapTab(*screen, 2);
    nav->popViewController(false);
    ASSERT_TRUE(answered());
    EXPECT_TRUE(gone.expired());
}

TEST_F(TourLineDetailTest, AnAnswerWithoutVariantsShowsOneTabAndNothingElse) {
    TourLineDetailController* screen = showLine(json{{"desc", "暂无路线信息"}});
    ASSERT_EQ(screen->segControl()->buttons().size(), 1u);
    EXPECT_EQ(screen->segControl()->buttons()[0]->title(), "线路1");
    EXPECT_EQ(screen->route()->text(), "");
    EXPECT_EQ(screen->day()->text(), "");
    EXPECT_EQ(screen->table()->frame().height, 0);
    EXPECT_TRUE(routePaths().empty());
    EXPECT_TRUE(screen->mapView()->annotations().empty());
    EXPECT_EQ(screen->jieshaoView()->text(), "暂无路线信息");
}

TEST_F(TourLineDetailTest, AStopOpensItsAttraction) {
    TourLineDetailController* screen = showLine(threeVariants());
    screen->table()->tapRowAtIndexPath(IndexPath::forRow(1, 1));
    auto* detail = dynamic_cast<StandInDetail*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->id, pf::Value("2005"));
}

TEST_F(TourLineDetailTest, ADayTitleSitsBesideItsRingAndALongOneStartsRightOfIt) {
    struct Case {
        const char* title;
        bool first;
        double ringCentreY;
    };
    const Case cases[] = {{"第一天", true, 23.0 / 2 + 7}, {"第二天", false, 23.0 / 2 + 5}, {"第三天：老城与渠江", false, 23.0 / 2 + 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        auto header = std::make_shared<TourLineSectionView>(pf::Rect{0, 0, 320, 23});
        header->setTitle(c.title);
        header->setIsTheFirstSection(c.first);
        header->layoutIfNeeded();
        const pf::Rect ring = header->imageView()->frame();
        EXPECT_EQ(ring.width, 13);
        EXPECT_EQ(header->imageView()->center(), (pf::Point{21, c.ringCentreY}));
        const pf::Rect title = header->titleLabel()->frame();
        EXPECT_NEAR(title.y + title.height / 2, c.ringCentreY, 0.01);
        // Never over the ring; a short title is centred 40 points right of the ring's centre.
        EXPECT_GE(title.x, ring.maxX() + 8 - 0.01);
        if (title.width < 60) {
            EXPECT_NEAR(title.x + title.width / 2, 61, 0.01);
        }
        EXPECT_LE(title.maxX(), 320);
    }
}
