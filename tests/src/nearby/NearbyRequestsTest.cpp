// The nearby map's result sets under a finger and under failure: a new set started while the
// opening's places are out owns the spinner and is drawn; every failed request stops the spinner,
// says so and keeps the pins; the text search of the tab root finds the city's places by name.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "src/nearby/NearbyItem.h"
#include "src/nearby/SurroundingDataListViewController.h"
#include "src/store/BaseDao.h"
#include "src/store/HotspotAll.h"
#include "tests/src/nearby/NearbyFixture.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <set>

using namespace nearbytest;

namespace {

const QString kFailed = "网络异常，请稍后再试";

// A place answer as the place server wraps it.
std::string placeAnswer(const std::vector<std::tuple<std::string, std::string, int>>& places) {
    std::string out = "({\"results\": [";
    double lat = 30.24;
    for (size_t i = 0; i < places.size(); ++i) {
        const auto& [name, uid, kind] = places[i];
        if (i) out += ", ";
        out += "{\"name\": \"" + name + "\", \"uid\": \"" + uid + "\", \"category\": " + std::to_string(kind) +
               ", \"location\": {\"lat\": " + std::to_string(lat) + ", \"lng\": 120.15}}";
        lat += 0.005;
    }
    return out + "]})";
}

// The opening's request: every kind in the wider box.
bool isOpening(const devserver::Request& r) { return r.formValue("leftBottomLat") == "30.000000"; }

std::set<QString> pinTitles(const SurroundingViewController& screen) {
    std::set<QString> titles;
    for (const auto& a : screen.mapView()->annotations()) {
        if (auto* h = dynamic_cast<HotelAnnotation*>(a.get())) titles.insert(h->title());
    }
    return titles;
}

class NearbyRequestsTest : public NearbyFixture {
protected:
    // The hotel tags of the filter panel (the list's map reads this kind's file).
    static void writeHotelTags() {
        const pf::Dictionary tags{{"areaList", pf::Array{pf::Dictionary{{"name", "湖滨区"}, {"value", "101"}}}},
                                  {"tagList", pf::Array{pf::Dictionary{{"name", "经济型"}, {"value", "401"}}}},
                                  {"feaList", pf::Array{pf::Dictionary{{"name", "近景区"}, {"value", "501"}}}}};
        QDir().mkpath(pf::home::documents());
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(tags), pf::home::documents() + "/ZHTags.plist"));
    }
    // The category panel slid in with the bar's filter item, then a category tapped.
    void chooseCategory(SurroundingViewController& screen, int tag) {
        if (screen.isShow()) tapRightBarItem(screen, 1);
        advance(1.0);
        tap(screen.categoryButton(tag));
    }
    // The panel slid in, the text typed into its field and 搜索 tapped.
    void search(SurroundingViewController& screen, const QString& text) {
        if (screen.isShow()) tapRightBarItem(screen, 1);
        advance(1.0);
        screen.textName()->setText(QString());
        typeInto(screen.textName(), text);
        tap(screen.searchBtn());
    }
    // The list's filter panel slid in, then its first choice of a section tapped.
    void chooseFilter(SurroundingViewController& screen, int section) {
        if (screen.isShow()) tapRightBarItem(screen, 0);
        advance(1.0);
        screen.listFilterView()->layoutIfNeeded();
        tap(screen.listFilterView()->itemAtIndexPath({section, 0}));
    }
};

}  // namespace

TEST_F(NearbyRequestsTest, ASetStartedWhileThePlacesAreOutOwnsTheSpinnerAndTheirLateAnswerIsDropped) {
    writeHotelTags();
    struct Case {
        const char* name;
        bool fromHotelList;
        std::function<void(SurroundingViewController&)> start;
        std::set<QString> pins;  // afterwards
    };
    const Case cases[] = {
        {"a category", false, [this](SurroundingViewController& s) { chooseCategory(s, 105); },
         {"渠湖楼酒家"}},
        {"a search", false, [this](SurroundingViewController& s) { search(s, "渠湖"); },
         {"渠湖风景区", "渠湖楼酒家"}},
        {"a filter choice", true, [this](SurroundingViewController& s) { chooseFilter(s, 0); },
         {"渠湖国际大酒店", "湖滨雅舍精品酒店", "望渠楼宾馆", "翠屿湖景酒店"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearAnswers();
        // The opening's places come late; every other place request at once.
        server.answerWith("POST", kPlaces, [](const devserver::Request& r) {
            if (isOpening(r)) {
                devserver::Answer late = devserver::Answer::text(placeAnswer({{"迟到的地方", "late", 2}}), "text/javascript");
                late.delaySeconds = 1.5;
                return late;
            }
            if (r.formValue("meishiCheck") == "1" && !r.hasForm("jingdianCheck")) {
                return devserver::Answer::text(placeAnswer({{"渠湖楼酒家", "p105001", 105}}), "text/javascript");
            }
            return devserver::Answer::text(placeAnswer({{"渠湖风景区", "2001", 2}, {"渠湖楼酒家", "p105001", 105},
                                                         {"岚渠火车站", "p107001", 107}}),
                                           "text/javascript");
        });
        auto screen = c.fromHotelList ? hotelListMap() : std::make_shared<SurroundingViewController>();
        push(screen);
        ASSERT_TRUE(waitFor([&] { return requestsTo(kPlaces).size() == 1; }));
        EXPECT_TRUE(screen->mask()->isAnimating()) << "the opening's places are out";

        c.start(*screen);
        ASSERT_TRUE(waitFor([&] { return pinTitles(*screen) == c.pins; }));
        ASSERT_GT(pf::runloop::busyCount(), 0) << "the opening's places are still out";
        EXPECT_FALSE(screen->mask()->isAnimating()) << "the new set's answer stopped its spinner";

        // The late answer changes nothing.
        ASSERT_TRUE(settleAll());
        EXPECT_EQ(pinTitles(*screen), c.pins);
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_TRUE(toasts(*screen).empty());
        nav.reset();
        window.reset();
        server.clearRequests();
    }
}

TEST_F(NearbyRequestsTest, EveryFailedRequestStopsTheSpinnerSaysSoAndKeepsThePins) {
    writeHotelTags();
    // How a request fails: the server answers 500 or what is not JSON, or the content server cannot
    // be reached (refused while the probe succeeds; nothing there at all).
    enum class Kind { ServerError, Undecodable, Refused, NoServer };
    const struct {
        Kind kind;
        const char* name;
    } kinds[] = {{Kind::ServerError, "500"},
                 {Kind::Undecodable, "not JSON"},
                 {Kind::Refused, "refused"},
                 {Kind::NoServer, "no server"}};
    struct Action {
        const char* name;
        bool fromHotelList;
        std::string path;
        std::function<void(SurroundingViewController&)> start;
    };
    const Action actions[] = {
        {"places of a category", false, kPlaces,
         [this](SurroundingViewController& s) { chooseCategory(s, 105); }},
        {"ten pages of attractions", false, kAttractions,
         [this](SurroundingViewController& s) { chooseCategory(s, 102); }},
        {"the search of the tab root", false, kPlaces,
         [this](SurroundingViewController& s) { search(s, "渠湖"); }},
        {"a hotel's details", false, kDetail,
         [this](SurroundingViewController& s) { tap(buttonTitled(openCallout(s, "渠湖国际大酒店"), "详情")); }},
        {"a filter choice", true, kHotels, [this](SurroundingViewController& s) { chooseFilter(s, 0); }},
        // The list's search has no control on screen (its panel is the filter panel).
        {"the list's search", true, kHotels,
         [](SurroundingViewController& s) {
             s.textName()->setText("温泉");
             s.searchButton();
         }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        auto screen = show(a.fromHotelList ? hotelListMap() : nullptr);
        ASSERT_FALSE(screen->listHotelArray().empty());
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.name);
            const std::set<QString> pins = pinTitles(*screen);
            const size_t stored = BaseDao::selectByName("HotspotAll").size();
            switch (k.kind) {
            case Kind::ServerError:
                server.answer("POST", a.path, devserver::Answer::text("<html>busy</html>", "text/html", 500));
                break;
            case Kind::Undecodable:
                server.answer("POST", a.path, devserver::Answer::text("({\"results\": [{\"name\"", "application/json"));
                break;
            case Kind::Refused: pointAt(closedApi(), serverHost()); break;
            case Kind::NoServer: pointAt(closedApi(), "127.0.0.1"); break;
            }
            a.start(*screen);
            ASSERT_TRUE(answered());
            EXPECT_FALSE(screen->mask()->isAnimating());
            EXPECT_EQ(toasts(*screen), std::vector<QString>{kFailed});
            EXPECT_EQ(pinTitles(*screen), pins);
            EXPECT_EQ(nav->topViewController(), screen.get()) << "nothing opened";
            EXPECT_EQ(BaseDao::selectByName("HotspotAll").size(), stored) << "nothing stored";
            advance(2.0);
            server.clearAnswers();
            pointAt(api(), "127.0.0.1");
        }
    }
}

// The ten pages of the attractions end their wait whatever the pages answer: a page that is no page
// (HTML with status 200, an empty body, a bare JSON text, no pager) is a failure, said once for
// the set; a page with a pager but no page number is a page. The pages that did come are drawn.
TEST_F(NearbyRequestsTest, TheTenPagesOfAttractionsEndTheirWaitWhateverThePagesAnswer) {
    const std::string good = R"({"list":[{"id":2001,"title":"渠湖风景区","lat":"30.25","lng":"120.16"}],)"
                             R"("pager":{"pageNo":1,"totalPage":10}})";
    const struct {
        const char* name;
        devserver::Answer answer;
        std::vector<QString> said;
    } cases[] = {
        {"HTML with status 200", devserver::Answer::text("<html><body>维护中</body></html>", "text/html"), {kFailed}},
        {"an empty body", devserver::Answer::json(""), {kFailed}},
        {"a null page number", devserver::Answer::json(R"({"list":[],"pager":{"pageNo":null,"totalPage":10}})"), {}},
        {"the bare JSON text \"ok\"", devserver::Answer::json(R"("ok")"), {kFailed}},
        {"no pager", devserver::Answer::json(R"({"list":[]})"), {kFailed}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = show();
        // Page 1 answers; every other page answers this way.
        server.answerWith("POST", kAttractions, [&](const devserver::Request& r) {
            return r.formValue("pageNo") == "1" ? devserver::Answer::json(good) : c.answer;
        });
        server.clearRequests();
        chooseCategory(*screen, 102);
        ASSERT_TRUE(answered());
        EXPECT_EQ(server.requestsTo(kAttractions).size(), 10u);
        EXPECT_FALSE(screen->mask()->isAnimating());
        EXPECT_EQ(toasts(*screen), c.said);
        EXPECT_EQ(pinTitles(*screen), std::set<QString>{"渠湖风景区"}) << "the page that came is drawn";
        advance(2.0);
        server.clearAnswers();
    }
}

// The pages are sent at once and come back in any order; the items (and the result list made of
// them) keep the pages' order all the same, so the same answers always give the same list.
TEST_F(NearbyRequestsTest, TheTenPagesJoinTheItemsInPageOrderWhateverOrderTheyComeIn) {
    auto screen = show();
    // Page n answers later than page n + 1: the last page comes first. Page 4 fails.
    server.answerWith("POST", kAttractions, [&](const devserver::Request& r) {
        const int number = std::stoi(r.formValue("pageNo"));
        devserver::Answer a = number == 4 ? devserver::Answer::text("<html>维护中</html>", "text/html")
                                          : devserver::Answer::json(
                                                R"({"list":[{"id":)" + std::to_string(3000 + number) + R"(,"title":"第)" +
                                                std::to_string(number) + R"(页","lat":"30.25","lng":"120.16"}],)" +
                                                R"("pager":{"pageNo":)" + std::to_string(number) + R"(,"totalPage":10}})");
        a.delaySeconds = 0.04 * (10 - number);
        return a;
    });
    chooseCategory(*screen, 102);
    ASSERT_TRUE(answered());
    std::vector<QString> titles;
    for (const pf::Value& item : screen->array()) titles.push_back(NearbyItem::of(item).title);
    const std::vector<QString> inOrder{"第1页", "第2页", "第3页", "第5页", "第6页", "第7页", "第8页", "第9页", "第10页"};
    EXPECT_EQ(titles, inOrder);
    EXPECT_FALSE(screen->mask()->isAnimating());
    EXPECT_EQ(toasts(*screen), std::vector<QString>{kFailed}) << "the failed page is said once";
}

TEST_F(NearbyRequestsTest, TheSearchOfTheTabRootFindsTheCitysPlacesByName) {
    auto screen = show();
    server.clearRequests();
    search(*screen, "茶");
    ASSERT_TRUE(answered());
    const auto sent = requestsTo(kPlaces);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("leftBottomLat"), "30.160000") << "the city's box";
    EXPECT_EQ(sent[0].formValue("topRightLng"), "120.270000");
    for (const char* flag : {"jingdianCheck", "jiudianCheck", "meishiCheck", "xiuxianyuleCheck", "jiaotongCheck",
                             "shenghuofuwuCheck"}) {
        EXPECT_EQ(sent[0].formValue(flag), "1") << flag;
    }
    EXPECT_FALSE(sent[0].hasForm("search")) << "the place server is not asked for a name";
    const std::set<QString> tea{"岚坞茶村", "听雨茶馆", "岚坞茶香客栈"};
    EXPECT_EQ(pinTitles(*screen), tea);
    EXPECT_FALSE(screen->mask()->isAnimating());
    EXPECT_TRUE(toasts(*screen).empty());
    // The map shows every place found.
    advance(1.0);
    pf::MapView& map = *screen->mapView();
    for (const auto& pin : screen->listHotelArray()) {
        SCOPED_TRACE(pin->title().toStdString());
        const pf::Point p = map.convertCoordinateToPoint(pin->coordinate(), &map);
        EXPECT_TRUE(map.bounds().contains(p)) << p.x << ", " << p.y;
    }

    // The result list lists what was found.
    SurroundingDataListViewController* list = openResultList(*screen);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    list->back();
    advance(1.0);

    // Nothing of that name: "暂无数据", the pins stay.
    search(*screen, "没有这个地方");
    ASSERT_TRUE(answered());
    EXPECT_EQ(toasts(*screen), std::vector<QString>{"暂无数据"});
    EXPECT_EQ(pinTitles(*screen), tea);
    EXPECT_FALSE(screen->mask()->isAnimating());
}
