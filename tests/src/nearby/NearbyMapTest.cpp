// The nearby map against the demo data set: its requests and pins per category, the filter and the
// search, stale answers, the callouts and their buttons, the audio panel and the result list.
#include "platform/photos/PhotoBrowser.h"
#include "src/store/BaseDao.h"
#include "src/config/AppCache.h"
#include "src/nearby/HotspotAnnotationView.h"
#include "src/nearby/NearbyItem.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/content/HotspotService.h"
#include "platform/data/Predicate.h"
#include "src/nearby/SurroundingDataListViewController.h"
#include "src/routes/MapPointController.h"
#include "src/store/HotspotAll.h"
#include "tests/src/nearby/NearbyFixture.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>

using namespace nearbytest;

namespace {


// The six flags a place request may carry; a request's category is read from which of these appear
// in its form.
const char* const kFlags[] = {"jingdianCheck",    "jiudianCheck",  "meishiCheck",
                              "xiuxianyuleCheck", "jiaotongCheck", "shenghuofuwuCheck"};

// Looks only at whether each flag is present, not at its value; a request that sends none of them
// gives an empty set.
std::set<std::string> flagsOf(const devserver::Request& r) {
    std::set<std::string> out;
    for (const char* f : kFlags) {
        if (r.hasForm(f)) out.insert(f);
    }
    return out;
}

// Adds a way to pick a category through the on-screen panel, the way a user does.
class NearbyMapTest : public NearbyFixture {
protected:
    // Opens the category panel and taps a category button.
    void chooseCategory(SurroundingViewController& screen, int tag) {
        // The test expects isShow() to be true once the panel has slid away, so the filter item is
        // tapped only then; otherwise the panel is taken to be in place already.
        if (screen.isShow()) tapRightBarItem(screen, 1);  // the filter item slides the panel in
        // Lets the slide finish before the button is looked up and tapped.
        advance(1.0);
        pf::Button* button = screen.categoryButton(tag);
        ASSERT_NE(button, nullptr);
        tap(button);
    }
};

}  // namespace

// The map as a tab root sends one place request with all six flags set to "1", page size 100 and
// the wider box, each corner formatted with six decimals: 30.0 gives "30.000000" and 120.42 gives
// "120.420000".
TEST_F(NearbyMapTest, AsTabRootItAsksOnceForEveryPlaceAndPinsThemByKind) {
    auto screen = show();
    EXPECT_EQ(screen->navigationItem()->title(), "我的周边");
    const auto places = requestsTo(kPlaces);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(flagsOf(places[0]).size(), 6u);
    for (const char* f : kFlags) EXPECT_EQ(places[0].formValue(f), "1") << f;
    EXPECT_EQ(places[0].formValue("pageSize"), "100");
    EXPECT_EQ(places[0].formValue("pageNo"), "1");
    EXPECT_EQ(places[0].formValue("leftBottomLat"), "30.000000");
    EXPECT_EQ(places[0].formValue("topRightLng"), "120.420000");

    // Every item is pinned with its kind's image; place ids stay text.
    EXPECT_EQ(screen->listHotelArray().size(), 58u);
    // Of the 58 items, 24 pins are kind 2, 12 are kind 6 and 3 are kind 103; the rest fall under
    // other kinds.
    const std::multiset<int> kinds = pinKinds(*screen);
    EXPECT_EQ(kinds.count(2), 24u);
    EXPECT_EQ(kinds.count(6), 12u);
    EXPECT_EQ(kinds.count(103), 3u);
    HotelAnnotation* food = pinTitled(*screen, "渠湖楼酒家");
    ASSERT_NE(food, nullptr);
    // The place's id stays the text "p105001" and is never read as a number.
    EXPECT_EQ(food->hotelId.toString(), "p105001");
    EXPECT_FALSE(screen->mask()->isAnimating());
}

// A pinch changes the zoom by the base-2 logarithm of its scale, keeping the coordinate under the
// fingers fixed to within 1e-7 degrees.
TEST_F(NearbyMapTest, APinchZoomsTheMapAboutItsCentre) {
    auto screen = show();
    pf::MapView* map = screen->mapView();
    ASSERT_NE(map, nullptr);
    const double zoom = map->zoomLevel();
    // Scale 2.0 zooms in one level and 0.25 zooms out two, so the net change over both pinches is
    // one level out.
    for (const auto& [scale, levels] : {std::pair{2.0, 1.0}, std::pair{0.25, -2.0}}) {
        SCOPED_TRACE(scale);
        const double before = map->zoomLevel();
        const pf::Point at{120, 330};
        const pf::LocationCoordinate2D under = map->convertPointToCoordinate(at, nullptr);
        window->pinch(at, scale);
        EXPECT_NEAR(map->zoomLevel(), before + levels, 1e-9);
        EXPECT_NEAR(map->convertPointToCoordinate(at, nullptr).latitude, under.latitude, 1e-7);
        EXPECT_NEAR(map->convertPointToCoordinate(at, nullptr).longitude, under.longitude, 1e-7);
    }
    EXPECT_NEAR(map->zoomLevel(), zoom - 1, 1e-9);
}

// Each kind must give the named pin image; an empty name means the view has no image of its own,
// and the comparison then uses an empty QString.
TEST_F(NearbyMapTest, PinImagesFollowTheKind) {
    struct Case {
        int kind;
        const char* image;  // "" : the map kit's own pin
    } cases[] = {{1, "ScenicspotsAnnotation"}, {2, "ScenicspotsAnnotation"}, {104, "ScenicspotsAnnotation"},
                 {3, "HotelAnnotation"},       {6, "HotelAnnotation"},       {102, "HotelAnnotation"},
                 {103, "ShoppingAnnotation"},  {13, "FoodAnnotation"},       {105, "FoodAnnotation"},
                 {106, "EntertainmentAnnotation"}, {107, "TrafficAnnotation"}, {108, "LifeAnnotation"},
                 {10, "LifeAnnotation"},       {7, ""},                      {0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto a = HotelAnnotation::initWithTitle("x", pf::Value("1"), 30.25, 120.16, pf::Value(c.kind));
        HotspotAnnotationView view(a, "jdPop");
        EXPECT_EQ(view.image() ? view.image()->name() : QString(), QString::fromLatin1(c.image));
        // Only kinds 1, 2 and 4 count as attractions, so kind 104 shares the attraction image
        // without being an attraction type.
        EXPECT_EQ(HotspotAnnotationView::isAttractionType(c.kind), c.kind == 1 || c.kind == 2 || c.kind == 4);
    }
}

// For each category tag: the flags of its place request, the content list it pages through
// instead, and the pin kinds it leaves on the map.
TEST_F(NearbyMapTest, EachCategoryAsksForItsItemsAndPinsThem) {
    struct Case {
        int tag;
        std::set<std::string> flags;   // of the place request; empty: none is sent
        std::string listPath;          // the content list asked in ten pages, or ""
        std::multiset<int> kindsSeen;  // the kinds of the pins afterwards (as a set of kinds)
    } cases[] = {
        {101, {kFlags[0], kFlags[1], kFlags[2], kFlags[3], kFlags[4], kFlags[5]}, "", {}},
        {102, {}, kAttractions, {2}},
        {104, {}, kHotels, {6}},
        {105, {"meishiCheck"}, "", {105}},
        {106, {"xiuxianyuleCheck"}, "", {103, 106}},
        {107, {"jiaotongCheck"}, "", {107}},
        {108, {"shenghuofuwuCheck"}, "", {108}},
    };
    // A single screen serves every case, so each case starts from the pins the previous one left;
    // only the server's request log is cleared between cases.
    auto screen = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        server.clearRequests();
        chooseCategory(*screen, c.tag);
        ASSERT_TRUE(settleAll());
        EXPECT_TRUE(screen->categoryButton(c.tag)->isSelected());
        // Checks one other button to confirm the choice is exclusive: 102 for tag 101, and 101 for
        // every other tag.
        EXPECT_FALSE(screen->categoryButton(c.tag == 101 ? 102 : 101)->isSelected());
        const auto places = requestsTo(kPlaces);
        if (!c.flags.empty()) {
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(flagsOf(places[0]), c.flags);
            // A chosen category asks for pages of 50 inside the city box, so its left edge becomes
            // "120.050000", where the tab-root request used 100 and the wider box.
            EXPECT_EQ(places[0].formValue("pageSize"), "50");
            EXPECT_EQ(places[0].formValue("leftBottomLng"), "120.050000");
        } else {
            EXPECT_TRUE(places.empty());
        }
        if (!c.listPath.empty()) {
            const auto pages = requestsTo(c.listPath);
            // List categories send ten page requests; collecting their pageNo values into a set
            // shows that all ten pages are different.
            ASSERT_EQ(pages.size(), 10u);
            std::set<std::string> numbers;
            for (const auto& p : pages) numbers.insert(p.formValue("pageNo"));
            EXPECT_EQ(numbers.size(), 10u);
        }
        const std::multiset<int> kinds = pinKinds(*screen);
        std::set<int> distinct(kinds.begin(), kinds.end());
        // Tag 101 gives no kinds, so the kind check is skipped for it.
        if (!c.kindsSeen.empty()) {
            EXPECT_EQ(distinct, std::set<int>(c.kindsSeen.begin(), c.kindsSeen.end()));
        }
        // The pins, the list of pins and the screen's item array must all have the same length
        // after every choice.
        EXPECT_EQ(screen->listHotelArray().size(), kinds.size());
        EXPECT_EQ(screen->listHotelArray().size(), screen->array().size());
        EXPECT_FALSE(screen->mask()->isAnimating()) << "every answer is in";
        EXPECT_TRUE(screen->isShow()) << "the panel slid away";
    }
    // The attraction pages come in as they answer: 24 attractions in three pages, seven empty ones.
    server.clearRequests();
    // Choosing attractions again with the log cleared: only three pages hold items, and together
    // they give 24 pins of kind 2.
    chooseCategory(*screen, 102);
    ASSERT_TRUE(settleAll());
    EXPECT_EQ(pinKinds(*screen).count(2), 24u);

    // Shops (103) send nothing and leave the pins.
    server.clearRequests();
    const size_t before = screen->listHotelArray().size();
    // Tag 103 sends no request, keeps the pins that were there and empties the item array.
    chooseCategory(*screen, 103);
    ASSERT_TRUE(settleAll());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(screen->listHotelArray().size(), before);
    EXPECT_TRUE(screen->array().empty());
}

// Checks that a late answer for a category that is no longer chosen cannot replace the pins of the
// current category.
TEST_F(NearbyMapTest, AnswersOfACategoryNoLongerChosenAreDropped) {
    auto screen = show();
    // Food answers late, transport at once: the food places must not replace the transport pins.
    const std::string food = [] {
        QFile f(LQ_SOURCE_DIR "/resources/demo/answers/place/meishi.js");
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }();
    // A request with the food flag gets the demo answer 0.6 s late; any other place request gets a
    // single place of kind 107 at once.
    server.answerWith("POST", kPlaces, [food](const devserver::Request& r) {
        if (r.formValue("meishiCheck") == "1") {
            devserver::Answer a = devserver::Answer::text(food, "text/javascript");
            a.delaySeconds = 0.6;
            return a;
        }
        return devserver::Answer::text("({\"results\": [{\"name\": \"岚渠火车站\", \"uid\": \"t1\", \"category\": 107, "
                                       "\"location\": {\"lat\": 30.27, \"lng\": 120.18}}]})",
                                       "text/javascript");
    });
    // The two categories are chosen back to back, so the food answer is still on its way when
    // transport is chosen.
    chooseCategory(*screen, 105);
    chooseCategory(*screen, 107);
    // Three place requests: the first one from show(), whose log was not cleared, then food, then
    // transport.
    ASSERT_TRUE(waitFor([&] { return requestsTo(kPlaces).size() >= 3; }));
    ASSERT_TRUE(settleAll());
    // Only the kind 107 pin remains, so the food answer that came last was dropped.
    EXPECT_EQ(pinKinds(*screen), (std::multiset<int>{107}));
    EXPECT_EQ(screen->array().size(), 1u);

    // Of the ten pages of a list, a failed one still counts: the spinner stops once all are in.
    server.answerWith("POST", kAttractions, [](const devserver::Request& r) {
        if (r.formValue("pageNo") == "2") return devserver::Answer::text("<html>busy</html>", "text/html", 500);
        return devserver::Answer::json(R"({"list": [{"id": "2001", "title": "渠湖风景区", "attr": {"lat": "30.246", "lng": "120.142"}}],)"
                                       R"( "pager": {"pageNo": 1, "totalPage": 1}})");
    });
    chooseCategory(*screen, 102);
    ASSERT_TRUE(settleAll());
    EXPECT_FALSE(screen->mask()->isAnimating());
    // The nine pages that succeeded give one item each, so the array holds 9, and the failed page
    // still let the spinner stop.
    EXPECT_EQ(screen->array().size(), 9u);
}

TEST_F(NearbyMapTest, FromAListTheFilterAndTheSearchStartNewSets) {
    // The hotel tag file: the panel reads this kind's file, never the attractions'.
    pf::Dictionary hotelTags{{"areaList", pf::Array{pf::Dictionary{{"name", "湖滨区"}, {"value", "101"}}}},
                             {"tagList", pf::Array{pf::Dictionary{{"name", "经济型"}, {"value", "401"}}}},
                             {"feaList", pf::Array{pf::Dictionary{{"name", "近景区"}, {"value", "501"}}}}};
    // A file with a different area name: if the panel read this file, the area check below would
    // fail.
    pf::Dictionary attractionTags{{"areaList", pf::Array{pf::Dictionary{{"name", "错的文件"}, {"value", "999"}}}}};
    // Makes sure the documents folder exists before the two tag files are written into it.
    QDir().mkpath(pf::home::documents());
    ASSERT_TRUE(pf::plist::writeFile(pf::Value(hotelTags), pf::home::documents() + "/ZHTags.plist"));
    ASSERT_TRUE(pf::plist::writeFile(pf::Value(attractionTags), pf::home::documents() + "/JDTags.plist"));

    // The map as a hotel list opens it: one hotel, and the filter panel in place of the result
    // list.
    auto screen = show(hotelListMap());
    ASSERT_NE(screen->listFilterView(), nullptr);
    FilterView& panel = *screen->listFilterView();
    panel.layoutIfNeeded();
    ASSERT_NE(panel.sectionTitleAt(0), nullptr);
    // The three sections are in this order, taken from areaList, tagList and feaList in the hotel
    // file.
    EXPECT_EQ(panel.sectionTitleAt(0)->title(), "区域");
    EXPECT_EQ(panel.sectionTitleAt(1)->title(), "类型");
    EXPECT_EQ(panel.sectionTitleAt(2)->title(), "周边");
    ASSERT_NE(panel.itemAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(panel.itemAtIndexPath({0, 0})->titleLabel()->text(), "湖滨区");

    server.clearRequests();
    // From a list the right bar item 0 opens the filter panel, not the result list.
    tapRightBarItem(*screen, 0);
    advance(1.0);
    tap(panel.itemAtIndexPath({0, 0}));
    ASSERT_TRUE(settleAll());
    auto hotels = requestsTo(kHotels);
    ASSERT_EQ(hotels.size(), 1u);
    // The tapped area's "value" from the file, "101", is what the hotel request sends as areaIds.
    EXPECT_EQ(hotels[0].formValue("areaIds"), "101");
    EXPECT_FALSE(screen->listHotelArray().empty());
    for (const auto& pin : screen->listHotelArray()) EXPECT_EQ(pin->hotspotType.toInt(), 6);

    // A choice with no hotels: "暂无数据", the pins stay.
    const size_t pins = screen->listHotelArray().size();
    // Any later hotel request now gets an empty list.
    server.answer("POST", kHotels, devserver::Answer::json(R"({"list": [], "pager": {"pageNo": 1, "totalPage": 1}})"));
    tap(panel.itemAtIndexPath({2, 0}));
    advance(0.1);
    // The tap on the first item of the third section sends a second hotel request.
    ASSERT_TRUE(waitFor([&] { return requestsTo(kHotels).size() == 2; }));
    // Waits for the run loop to go idle so the toast is up; the wait's result is not checked.
    waitFor([] { return pf::runloop::busyCount() == 0; });
    // toasts() leaves out the loading overlay, so "暂无数据" must be the only toast showing.
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无数据"});
    EXPECT_EQ(screen->listHotelArray().size(), pins);
    // Clears the fixed answer, so later hotel requests get the demo data again.
    server.clearAnswers();

    // The search: its text and page 1, then the next page when the text stays empty. (From a list
    // the bar's item opens the filter panel, so no control on screen sends the search.)
    server.clearRequests();
    // The search is sent by calling searchButton() directly, since from a list no control on
    // screen sends it.
    screen->textName()->setText("温泉");
    screen->searchButton();
    ASSERT_TRUE(settleAll());
    // With empty text the next request leaves out "search" and asks for the next page, "2".
    screen->textName()->setText("");
    screen->searchButton();
    ASSERT_TRUE(settleAll());
    hotels = requestsTo(kHotels);
    ASSERT_EQ(hotels.size(), 2u);
    EXPECT_EQ(hotels[0].formValue("search"), "温泉");
    EXPECT_EQ(hotels[0].formValue("pageNo"), "1");
    EXPECT_FALSE(hotels[1].hasForm("search"));
    EXPECT_EQ(hotels[1].formValue("pageNo"), "2");
    // The search results go into searchAnnotations and the list's pins are removed.
    EXPECT_TRUE(screen->listHotelArray().empty()) << "the search took the list's pins away";
    EXPECT_FALSE(screen->searchAnnotations().empty());
    EXPECT_FALSE(screen->mask()->isAnimating());
}

// Each kind's callout has its own buttons; the callout is opened again before each button so every
// tap starts from a freshly selected pin.
TEST_F(NearbyMapTest, CalloutsFollowTheKindAndTheirButtonsOpenTheirScreens) {
    auto screen = show();
    // An attraction: navigate, pictures, audio guide, details.
    auto* pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->title()->text(), "渠湖风景区");
    EXPECT_EQ(pop->uid, "2001");
    // An attraction callout is 208 by 105 points.
    EXPECT_EQ(screen->mapView()->visibleCallout()->frame().size(), (pf::Size{208, 105}));

    // Navigate pushes a map point screen at the attraction's own coordinate, 30.246012 to within
    // 1e-6.
    tap(pop->nav());
    advance(1.0);
    auto* point = dynamic_cast<MapPointController*>(nav->topViewController());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->titleText(), "渠湖风景区");
    EXPECT_NEAR(point->coordinate().latitude, 30.246012, 1e-6);
    nav->popViewController(false);

    pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    tap(pop->icon());
    advance(1.0);
    auto* browser = dynamic_cast<pf::PhotoBrowser*>(screen->presentedViewController());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->numberOfPhotos(), 3);
    // Photo addresses are the server origin plus the upload path of the item's pictures.
    EXPECT_EQ(browser->photoUrls().front(), origin() + "/upload/jd/2001_1.jpg");
    screen->dismissViewController(false);
    advance(1.0);

    pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    tap(pop->voiceBut());
    advance(1.0);
    auto* detail = dynamic_cast<DetailStandIn*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->model, "10");
    EXPECT_EQ(detail->id.toString(), "2001");
    nav->popViewController(false);

    // A hotel: three buttons; details ask for the record first.
    auto* paopao = dynamic_cast<CustomPaopaoView*>(openCallout(*screen, "渠湖国际大酒店"));
    ASSERT_NE(paopao, nullptr);
    EXPECT_EQ(paopao->name()->text(), "渠湖国际大酒店");
    server.clearRequests();
    // For a hotel, the detail screen is pushed only after one detail request for id 6001 has been
    // answered.
    tap(buttonTitled(paopao, "详情"));
    ASSERT_TRUE(settleAll());
    ASSERT_EQ(requestsTo(kDetail).size(), 1u);
    EXPECT_EQ(requestsTo(kDetail)[0].formValue("id"), "6001");
    detail = dynamic_cast<DetailStandIn*>(nav->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->model, "11");
    EXPECT_EQ(detail->id.toString(), "6001");
    nav->popViewController(false);

    // Every kind of place of the demo city has its detail: shopping, food, leisure, transport and
    // service.
    const std::pair<QString, QString> places[] = {{"湖滨步行街", "p103001"}, {"渠湖楼酒家", "p105001"},
                                                 {"听雨茶馆", "p106001"},   {"岚渠火车站", "p107001"},
                                                 {"湖滨邮政局", "p108002"}};
    for (const auto& [title, uid] : places) {
        SCOPED_TRACE(title.toStdString());
        paopao = dynamic_cast<CustomPaopaoView*>(openCallout(*screen, title));
        ASSERT_NE(paopao, nullptr);
        tap(buttonTitled(paopao, "详情"));
        ASSERT_TRUE(settleAll());
        EXPECT_TRUE(toasts(*screen).empty());
        detail = dynamic_cast<DetailStandIn*>(nav->topViewController());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->model, "11");
        EXPECT_EQ(detail->id.toString(), uid);
        nav->popViewController(false);
        advance(1.0);
    }

    // A place without a detail record: "暂无详情"; without pictures of its title: "暂无图片".
    paopao = dynamic_cast<CustomPaopaoView*>(openCallout(*screen, "渠湖楼酒家"));
    ASSERT_NE(paopao, nullptr);
    // An empty object as the detail answer gives "暂无详情" and pushes nothing.
    server.answer("POST", kDetail, devserver::Answer::json("{}"));
    tap(buttonTitled(paopao, "详情"));
    ASSERT_TRUE(waitFor([&] { return !toasts(*screen).empty(); }));
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无详情"});
    EXPECT_EQ(nav->topViewController(), screen.get());
    // Gives the first toast time to go, so the next check sees only the new one.
    advance(2.0);
    // Emptying the HotspotPic store leaves no pictures for any title.
    BaseDao::deleteEntityByName("HotspotPic");
    tap(buttonTitled(paopao, "图片"));
    // No time is advanced: the toast is already up right after the tap.
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无图片"});
}

TEST_F(NearbyMapTest, FromADetailScreenTheOnePinHasNoIdUntilThePlacesReplaceIt) {
    auto screen = std::make_shared<SurroundingViewController>();
    // An item as a dictionary whose coordinate is only in its "attr" (as the panorama screen hands one).
    screen->setArray({pf::Dictionary{{"title", "慈岚寺"}, {"attr", pf::Dictionary{{"lat", "30.2301"}, {"lng", "120.1102"}}}}});
    screen->setIndex(2);
    screen->setPhotoIndex(2);
    // The demo's places, a moment late.
    QFile places(LQ_SOURCE_DIR "/resources/demo/answers/place/all.js");
    ASSERT_TRUE(places.open(QIODevice::ReadOnly));
    devserver::Answer late = devserver::Answer::text(places.readAll().toStdString(), "text/javascript");
    // The places answer comes a second late, so the single pin can be checked before the places
    // replace it.
    late.delaySeconds = 1.0;
    server.answer("POST", kPlaces, late);
    push(screen);
    advance(1.0);
    ASSERT_NE(screen->surroundHotelAnnotation(), nullptr);
    EXPECT_NEAR(screen->surroundHotelAnnotation()->coordinate().latitude, 30.2301, 1e-9);
    // The map centres on the item's own longitude to within 1e-3.
    EXPECT_NEAR(screen->mapView()->centerCoordinate().longitude, 120.1102, 1e-3);
    auto* pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "慈岚寺"));
    ASSERT_NE(pop, nullptr);
    tap(pop->voiceBut());
    // The single pin has no id, so its guide button can only say "暂无详情".
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无详情"});
    advance(2.0);

    // The places come: they replace the one pin.
    ASSERT_TRUE(settleAll());
    EXPECT_EQ(screen->listHotelArray().size(), 58u);
    // After the places come, the pin with the same title carries the store's id "2006".
    EXPECT_EQ(pinTitled(*screen, "慈岚寺")->hotelId.toString(), "2006");
}

TEST_F(NearbyMapTest, FromADetailOnlyTheOpenersOwnPlaceHasPicturesAndAGuide) {
    // 望渠塔's detail: its record and its pictures as the detail screen holds them.
    pf::Value record;
    // Fetches 望渠塔's record (id 2002) the same way a detail screen would, keeping the "HotspotAll"
    // object of the answer.
    HotspotService::requestHotspotDetailById(pf::Value("2002"), HotspotService::kAttractionType,
                                             [&](const pf::Value& answer) { record = answer["HotspotAll"]; });
    ASSERT_TRUE(settle());
    ASSERT_NE(record.as<BaseDomain>(), nullptr);
    std::vector<std::shared_ptr<BaseDomain>> pictures;
    // The store's pictures whose title matches exactly; 望渠塔 has two.
    for (const auto& p : BaseDao::selectByNameAndPredicate("HotspotPic", pf::Predicate::withFormat("title==%@", {pf::Value("望渠塔")}))) {
        pictures.push_back(p);
    }
    ASSERT_EQ(pictures.size(), 2u);
    auto screen = std::make_shared<SurroundingViewController>();
    setDetailItem(*screen, record.as<BaseDomain>(), pictures);
    server.clearRequests();
    show(screen);
    // Opening from a detail still sends one place request, whose 58 places replace the one pin.
    ASSERT_EQ(requestsTo(kPlaces).size(), 1u);
    ASSERT_EQ(screen->listHotelArray().size(), 58u) << "the demo's places replaced the one pin";
    ASSERT_NE(screen->array().front().as<BaseDomain>(), nullptr);
    // The first item is another place, so picking the first item cannot stand in for picking the
    // opener's own place.
    ASSERT_EQ(NearbyItem::of(screen->array().front()).title, "渠湖风景区") << "another place came first";

    const QString o = origin();
    // Both guides are registered with the engine, so a guide that is never loaded shows the
    // screen's choice, not a file the engine lacks.
    for (const char* guide : {"/audio/2001.mp3", "/audio/2002.mp3"}) pf::StandInAudioEngine::addFile(QUrl(o + guide), 60.0, 0.1);
    // The opener's own place has the opener's pictures and guide; every other place, even one
    // with pictures and a guide of its own in the store, has none: 图片 says "暂无图片" and 语音
    // does nothing.
    struct Case {
        QString title;
        QStringList photos;  // of 图片; empty: "暂无图片"
        QString guide;       // loaded by 语音; empty: nothing happens
    };
    // Only the opener's place gets pictures and a guide; the two other places, one of them with
    // its own pictures and guide in the store, get none.
    const Case cases[] = {
        {"渠湖风景区", {}, QString()},
        {"望渠塔", {o + "/upload/jd/2002_1.jpg", o + "/upload/jd/2002_2.jpg"}, o + "/audio/2002.mp3"},
        {"翠屿洲", {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto* pop = dynamic_cast<HotelPopView*>(openCallout(*screen, c.title));
        ASSERT_NE(pop, nullptr);
        tap(pop->icon());
        advance(0.2);
        auto* browser = dynamic_cast<pf::PhotoBrowser*>(screen->presentedViewController());
        if (c.photos.isEmpty()) {
            EXPECT_EQ(browser, nullptr);
            EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无图片"});
            // Gives the "暂无图片" toast time to go before the guide button is tried.
            advance(2.0);
        } else {
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->photoUrls(), c.photos);
            screen->dismissViewController(false);
            advance(1.0);
        }

        pop = dynamic_cast<HotelPopView*>(openCallout(*screen, c.title));
        ASSERT_NE(pop, nullptr);
        // The engine's load count before the tap, so each case counts only its own loads.
        const int loads = pf::StandInAudioEngine::loadCount();
        tap(pop->sound());
        if (c.guide.isEmpty()) {
            EXPECT_TRUE(toasts(*screen).empty());
            EXPECT_EQ(pf::StandInAudioEngine::loadCount(), loads);
        } else {
            EXPECT_TRUE(toasts(*screen).empty());
            EXPECT_EQ(pf::StandInAudioEngine::loadCount(), loads + 1) << "one guide, the tapped place's";
            EXPECT_EQ(pf::StandInAudioEngine::lastLoaded(), QUrl(c.guide));
        }
        advance(2.0);
        // Closes the panel so the next case starts with it hidden.
        screen->closeAudioView();
        advance(1.0);
    }
}

// The second argument of addFile is the guide's length in seconds: 65 s appears as "01:05".
TEST_F(NearbyMapTest, TheAudioPanelLoadsPlaysPausesEndsAndFails) {
    auto screen = show();
    const QUrl guide(origin() + "/audio/2001.mp3");
    pf::StandInAudioEngine::addFile(guide, 65.0, 0.5);
    pf::View* panel = screen->audioView();
    ASSERT_NE(panel, nullptr);
    // The panel starts just below the map's view, its top at the view's height.
    EXPECT_EQ(panel->frame().y, screen->view()->bounds().height) << "hidden below the map";

    auto* pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    ASSERT_NE(pop, nullptr);
    tap(pop->sound());
    ASSERT_NE(screen->hud(), nullptr);
    // Loading shows the "正在加载..." overlay, which toasts() leaves out.
    EXPECT_EQ(screen->hud()->labelText(), "正在加载...");
    EXPECT_EQ(pf::StandInAudioEngine::lastLoaded(), guide);
    advance(0.3);
    // By 0.3 s the panel has moved up by exactly its own height.
    EXPECT_EQ(panel->transform(), pf::AffineTransform::translation(0, -panel->frame().height));
    advance(0.3);
    EXPECT_EQ(screen->hud(), nullptr);
    EXPECT_EQ(screen->times()->text(), "01:05");

    tap(screen->playAndStopBtn());
    EXPECT_TRUE(screen->playAndStopBtn()->isSelected());
    advance(13.0);
    // 13 s of a 65 s guide is 13 / 65 = 0.2.
    EXPECT_NEAR(screen->progressBar()->progress(), 0.2, 0.01);
    tap(screen->playAndStopBtn());
    EXPECT_FALSE(screen->playAndStopBtn()->isSelected());
    advance(10.0);
    // Ten more seconds while paused leave the progress at 0.2.
    EXPECT_NEAR(screen->progressBar()->progress(), 0.2, 0.01) << "paused";
    tap(screen->playAndStopBtn());
    // 60 s is more than the 52 s left, so the guide ends: progress back to 0 and the button
    // unselected.
    advance(60.0);
    EXPECT_DOUBLE_EQ(screen->progressBar()->progress(), 0.0) << "the end";
    EXPECT_FALSE(screen->playAndStopBtn()->isSelected());

    // A failed load: the overlay goes, the panel slides down, a toast says so.
    pf::StandInAudioEngine::addFailure(guide);
    // Playback is started again before the failing load, to show below that a new load resets the
    // button.
    tap(screen->playAndStopBtn());
    advance(1.0);
    pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    ASSERT_NE(pop, nullptr);
    tap(pop->sound());
    EXPECT_FALSE(screen->playAndStopBtn()->isSelected()) << "a new load resets the button";
    EXPECT_DOUBLE_EQ(screen->progressBar()->progress(), 0.0);
    advance(0.6);
    EXPECT_EQ(screen->hud(), nullptr);
    // The identity transform means the panel has slid back below the map.
    EXPECT_EQ(panel->transform(), pf::AffineTransform::identity());
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"音频加载失败"});
    advance(2.0);

    // An attraction without a guide.
    pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "翠屿洲"));
    ASSERT_NE(pop, nullptr);
    tap(pop->sound());
    // An attraction without a guide gives "暂无音频" at once and no loading overlay.
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无音频"});
    EXPECT_EQ(screen->hud(), nullptr);
}

// The location follows the map while it is shown; the progress timer runs only while the map is
// shown and a guide plays, so an idle map lets the run loop rest.
TEST_F(NearbyMapTest, TheLocationRunsWhileTheMapIsShownAndTheProgressTimerOnlyWhileAGuidePlaysThere) {
    auto screen = show();
    EXPECT_FALSE(screen->isProgressTimerRunning()) << "nothing plays";
    EXPECT_EQ(screen->locService()->delegate(), screen.get());
    // Pushing another screen must stop the timer and detach the location delegate; popping must
    // restore the delegate and leave the timer as runningAfter says.
    const auto pushAndPop = [&](bool runningAfter) {
        nav->pushViewController(std::make_shared<pf::ViewController>(), false);
        advance(1.0);
        EXPECT_FALSE(screen->isProgressTimerRunning());
        EXPECT_EQ(screen->locService()->delegate(), nullptr);
        nav->popViewController(false);
        advance(1.0);
        EXPECT_EQ(screen->isProgressTimerRunning(), runningAfter);
        EXPECT_EQ(screen->locService()->delegate(), screen.get());
    };
    pushAndPop(false);

    const QUrl guide(origin() + "/audio/2001.mp3");
    pf::StandInAudioEngine::addFile(guide, 20.0, 0.1);
    auto* pop = dynamic_cast<HotelPopView*>(openCallout(*screen, "渠湖风景区"));
    ASSERT_NE(pop, nullptr);
    tap(pop->sound());
    advance(0.5);
    // A loaded guide that is not playing keeps the timer off.
    EXPECT_FALSE(screen->isProgressTimerRunning()) << "loaded, not playing";
    tap(screen->playAndStopBtn());
    EXPECT_TRUE(screen->isProgressTimerRunning());
    advance(5.0);
    // A guide that was playing resumes its timer when the map is shown again.
    pushAndPop(true);
    tap(screen->playAndStopBtn());
    EXPECT_FALSE(screen->isProgressTimerRunning()) << "paused";
    const double paused = screen->progressBar()->progress();
    // At least five of the guide's twenty seconds have played, which is 0.25.
    EXPECT_GT(paused, 0.2);
    pushAndPop(false);
    // A paused guide keeps its progress across the push and pop.
    EXPECT_DOUBLE_EQ(screen->progressBar()->progress(), paused);
    tap(screen->playAndStopBtn());
    EXPECT_TRUE(screen->isProgressTimerRunning());
    // Thirty seconds is more than what is left of the 20 s guide, so it ends, the timer stops and
    // the progress goes back to 0.
    advance(30.0);
    EXPECT_FALSE(screen->isProgressTimerRunning()) << "the guide ended";
    EXPECT_DOUBLE_EQ(screen->progressBar()->progress(), 0.0);
    tap(screen->playAndStopBtn());
    EXPECT_TRUE(screen->isProgressTimerRunning());
    advance(2.0);
    screen->closeAudioView();
    // Closing the panel stops the timer and clears the progress even during playback.
    EXPECT_FALSE(screen->isProgressTimerRunning()) << "closed";
    EXPECT_DOUBLE_EQ(screen->progressBar()->progress(), 0.0);
}

TEST_F(NearbyMapTest, LocatingBeforeAFixUsesTheStoredLocationOrSaysThereIsNone) {
    // With the location source off there is no fix, so only the stored location can be used.
    pf::LocationSource::shared().configure("off");
    auto screen = show();
    tap(screen->loctionBtn());
    // With no fix and nothing stored, the locate button only shows a toast.
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无当前位置信息"});
    advance(2.0);
    // Once a location is stored, the same button centres the map on it to within 1e-3.
    AppCache::setCurrentLocationLat(pf::Value(30.2601));
    AppCache::setCurrentLocationLng(pf::Value(120.1702));
    tap(screen->loctionBtn());
    advance(1.0);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().latitude, 30.2601, 1e-3);
    EXPECT_NEAR(screen->mapView()->centerCoordinate().longitude, 120.1702, 1e-3);
}

TEST_F(NearbyMapTest, TheResultListShowsDistancesAndItsButtonsNavigateAndCall) {
    AppCache::setCurrentLocationLat(pf::Value(30.25));
    AppCache::setCurrentLocationLng(pf::Value(120.16));
    auto screen = show();
    tapRightBarItem(*screen, 0);
    advance(1.0);
    auto* stack = dynamic_cast<pf::NavigationController*>(screen->presentedViewController());
    ASSERT_NE(stack, nullptr);
    // The result list comes in its own navigation stack, with a cross-dissolve.
    EXPECT_EQ(stack->modalTransitionStyle(), pf::ModalTransitionStyle::CrossDissolve);
    auto* list = dynamic_cast<SurroundingDataListViewController*>(stack->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->navigationItem()->title(), "周边列表");
    pf::TableView* table = list->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfRowsInSection(0), 58);
    window->layoutIfNeeded();

    // Asks the list's data source for a row's cell directly, whether or not that row is on screen.
    auto row = [&](int r) {
        return std::dynamic_pointer_cast<SurroundingDataListCell>(list->tableViewCellForRowAtIndexPath(*table, {r, 0}));
    };
    // Row 0 is 渠湖风景区 (30.246012, 120.142035), 1.8 km from the stored location.
    auto first = row(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name()->text(), "渠湖风景区");
    // From (30.25, 120.16) the attraction lies about 0.44 km north-south and 1.73 km east-west,
    // about 1.78 km in all, shown as 1.8.
    EXPECT_EQ(first->distance()->text(), "距离1.8km");
    EXPECT_EQ(first->address()->text(), "岚渠市湖滨区环湖北路1号");
    EXPECT_EQ(first->telString, "0571-87020001");

    // Call: asked first, then the number is opened.
    first->telChick();
    ASSERT_NE(pf::AlertView::topAlert(), nullptr);
    EXPECT_EQ(pf::AlertView::topAlert()->title(), "温馨提示");
    EXPECT_EQ(pf::AlertView::topAlert()->message(), "是否拨打 0571-87020001?");
    // Button 1 confirms, and the number is opened as a "tel:" address.
    pf::AlertView::topAlert()->tapButton(1);
    EXPECT_EQ(pf::urls::opened(), QStringList{"tel:0571-87020001"});

    // No number: "暂无电话".
    first->telString.clear();
    first->telChick();
    EXPECT_EQ(toasts(*list), std::vector<QString>{"暂无电话"});

    // Navigate pushes the map point onto the list's own stack.
    first->navChick();
    advance(1.0);
    auto* point = dynamic_cast<MapPointController*>(stack->topViewController());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->titleText(), "渠湖风景区");
    EXPECT_NEAR(point->coordinate().longitude, 120.142035, 1e-6);
}

TEST_F(NearbyMapTest, TheResultListReachesTheScreensBottomOnEitherScreen) {
    struct Case {
        bool fourInch;
        pf::Rect table;
        int wholeRows;  // 104 points each
    };
    // The table runs from y 64 to the screen's bottom: 64 + 504 = 568 on the taller screen and 64
    // + 416 = 480 on the other; 416 holds exactly four 104-point rows and 504 holds four with 88
    // points to spare.
    const Case cases[] = {{true, {0, 64, 320, 504}, 4}, {false, {0, 64, 320, 416}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fourInch);
        pf::Screen::main().setFourInch(c.fourInch);
        auto screen = show();
        SurroundingDataListViewController* list = openResultList(*screen);
        ASSERT_NE(list, nullptr);
        pf::TableView* table = list->tableView();
        EXPECT_EQ(table->frame(), c.table);
        EXPECT_EQ(table->frame().maxY(), pf::Screen::main().bounds().height) << "no band below";
        // The rows the table shows, and how many of them it shows whole.
        int whole = 0;
        for (pf::TableViewCell* cell : table->visibleCells()) {
            // A row counts as whole only when both its top and its bottom lie inside the table's
            // visible bounds.
            if (cell->frame().y >= table->bounds().y && cell->frame().maxY() <= table->bounds().maxY()) ++whole;
        }
        EXPECT_EQ(whole, c.wholeRows);
        // Dismisses the list so the next case can open its own on a new map.
        list->back();
        advance(1.0);
    }
}

TEST_F(NearbyMapTest, AReusedRowShowsNothingOfItsEarlierItemAndAnEmptyListSaysSo) {
    auto full = HotspotAll::initWithDictionary(pf::Dictionary{{"id", "1"}, {"title", "甲"}, {"addr", "甲路1号"},
                                                              {"lat", "30.25"}, {"lng", "120.16"}, {"hotline", ""},
                                                              {"orderPhone", "0571-1"}});
    auto bare = HotspotAll::initWithDictionary(pf::Dictionary{{"id", "2"}, {"lat", "30.25"}, {"lng", "120.16"}});
    auto list = std::make_shared<SurroundingDataListViewController>();
    list->setDataList({pf::Value(std::static_pointer_cast<pf::Object>(full))});
    // A window of its own with the list at its root, so the list is tested without a map.
    window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
    window->setRootViewController(std::make_shared<pf::NavigationController>(list));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    pf::TableView& table = *list->tableView();
    auto* cell = dynamic_cast<SurroundingDataListCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->telString, "0571-1") << "an empty hotline gives way to the booking number";
    EXPECT_EQ(cell->name()->text(), "甲");

    // The row is used again for an item without name, address or numbers.
    list->setDataList({pf::Value(std::static_pointer_cast<pf::Object>(bare))});
    table.reloadData();
    window->layoutIfNeeded();
    auto* again = dynamic_cast<SurroundingDataListCell*>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(again, nullptr);
    // The same cell object is handed out again, so anything it still showed from 甲 would stay
    // visible.
    EXPECT_EQ(again, cell) << "the same row view";
    EXPECT_EQ(again->name()->text(), "");
    EXPECT_EQ(again->address()->text(), "");
    EXPECT_EQ(again->telString, "");

    // A list that is given no data shows "暂无列表信息" as soon as its view loads.
    auto empty = std::make_shared<SurroundingDataListViewController>();
    empty->loadViewIfNeeded();
    EXPECT_EQ(toasts(*empty), std::vector<QString>{"暂无列表信息"});
}
