// Every list screen of the app against the answers a server gives when it has no list to give: an
// empty list, an object empty as a whole, a refusal ({"result":"fail","msg":...}), a "list" that is
// no list, an HTML page and an empty body. An object is an answer: without its list (or with a list
// that is no list) it is the empty list, shown as the screen shows an empty list; only a body that
// does not decode or is not an object is a failure, told in the app's words. The attraction and
// hotel lists take a page only with its pager, so every answer here fails them. Every wait ends.
#include "platform/location/LocationSource.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "src/app/AppServices.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/gallery/BeautyDiagramViewController.h"
#include "src/guides/RaidersFoodViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersHumanViewController.h"
#include "src/guides/RaudersTipsViewController.h"
#include "src/media/AudioRootViewController.h"
#include "src/member/CollectionViewController.h"
#include "src/content/LoginState.h"
#include "src/member/MyMessageViewController.h"
#include "src/nearby/SurroundingViewController.h"
#include "src/news/NewsViewController.h"
#include "src/search/SearchResultViewController.h"
#include "src/search/SearchViewController.h"
#include "src/store/BaseDao.h"
#include "src/store/News.h"
#include "src/tools/EnterpriseViewController.h"
#include "src/tools/LongDistanceViewController.h"
#include "src/tools/WeatherViewController.h"
#include "src/topics/SpecialTopicViewController.h"
#include "src/tours/ToursViewController.h"
#include "tests/support/FailureKinds.h"
#include "tests/support/ScreenStackFixture.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString kFailed = QStringLiteral("网络异常，请稍后再试");

class ListAnswersTest : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
        const QString o = origin();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Search Server", o + "/"},
                   {"Weather Service", o + "/weather-data"},
                   {"Weather Key", "0123456789abcdef0123456789abcdef"},
                   {"Push Server", o + "/push"},
                   {"Map Tile URL", QString()},
                   {"Map Centre", "30.25 120.16"},
                   {"Nearby City Box", "30.16 120.05 30.34 120.27"},
                   {"Nearby Wider Box", "30.0 119.9 30.5 120.42"}});
        installAppServices();
    }
    // The attraction and hotel lists ask at once, from the fallback position.
    static void locationServicesOff() {
        pf::LocationSource::shared().reset();
        pf::LocationSource::shared().useServicesOff();
    }
    void TearDown() override {
        closeWindow();
        pf::LocationSource::shared().reset();
        ScreenStackFixture::TearDown();
    }

    static QString rows(pf::TableView* table) {
        if (!table) return QStringLiteral("no table");
        int n = 0;
        for (int section = 0; section < table->numberOfSections(); ++section) n += table->numberOfRowsInSection(section);
        return QStringLiteral("%1 rows").arg(n);
    }
    static QString items(pf::CollectionView* grid) {
        return grid ? QStringLiteral("%1 items").arg(grid->numberOfItemsInSection(0)) : QStringLiteral("no grid");
    }
};

// What a list screen shows of the answer to its list request; it is shown by `open`, which gives
// back how to read what it shows.
struct ListScreen {
    const char* name;
    std::string method, path;
    std::function<std::function<QString()>()> open;
    // For each answer of the table below, in its order.
    std::array<QString, 6> shows;
};

TEST_F(ListAnswersTest, AnObjectWithoutItsListIsTheEmptyListAndOnlyABodyThatIsNoObjectFails) {
    const std::vector<std::pair<const char*, devserver::Answer>> answers = {
        {R"({"list":[]})", devserver::Answer::json(R"({"list":[]})")},
        {"{}", devserver::Answer::json("{}")},
        {"a refusal", devserver::Answer::json(R"({"result":"fail","msg":"x"})")},
        {R"({"list":5})", devserver::Answer::json(R"({"list":5})")},
        {"an HTML page", devserver::Answer::text("<html><body>维护中</body></html>", "text/html")},
        {"an empty body", devserver::Answer::json("")},
    };
    const auto failed = [](const QString& shown) { return shown + " | " + kFailed; };
    const auto all = [&](const QString& empty, const QString& broken) {
        return std::array<QString, 6>{empty, empty, empty, empty, failed(broken), failed(broken)};
    };
    const QString none = QStringLiteral("0 rows");
    const QString noItems = QStringLiteral("0 items");
    const QString noFavourites = QStringLiteral("0 rows, 您未收藏、可以去景区 酒店");
    const QString noMessages = QStringLiteral("0 rows | 数据已加载完");
    const QString noHits = QStringLiteral("0 rows | 搜索关键字有误");
    const QString nothingHere = QStringLiteral(" | 暂无数据");

    const std::vector<ListScreen> screens = {
        {"the attraction list", "POST", "/api/hotspot/list.jspx",
         [this] {
             auto* s = show<GoWhereViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         {failed(none), failed(none), failed(none), failed(none), failed(none), failed(none)}},
        {"the hotel list", "POST", "/api/tools/yp/hotel_list.jspx",
         [this] {
             auto* s = show<LiveWhereViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         {failed(none), failed(none), failed(none), failed(none), failed(none), failed(none)}},
        {"an attraction's sub-attractions", "POST", "/api/content/detail.jspx",
         [this] {
             auto s = std::make_shared<GoWhereDetailViewController>();
             s->setID("2001");
             auto* shown = show(s).get();
             return [shown] { return QStringLiteral("%1 sub-attractions").arg(shown->childAttractionData().size()); };
         },
         all("0 sub-attractions", "0 sub-attractions")},
        {"the tour lines", "POST", "/api/content/list.jspx",
         [this] {
             auto* s = show<ToursViewController>().get();
             return [s] { return rows(s->table()); };
         },
         all(none, none)},
        // One news item is stored already: an answer with a list (even an empty one, or one that is
        // no list) shows the stored news, an answer without one leaves the table empty.
        {"the news", "POST", "/api/info/list.jspx",
         [this] {
             BaseDao::addOrUpdateEntity(News::initWithDictionary(
                 pf::Dictionary{{"id", "n1"}, {"title", "渠湖灯会"}, {"releaseDate", "2014-02-14"}}));
             BaseDao::save();
             auto* s = show<NewsViewController>().get();
             return [s] { return rows(s->table()); };
         },
         {"1 rows", none, none, "1 rows", failed(none), failed(none)}},
        {"the topics", "POST", "/api/topic/list.jspx",
         [this] {
             auto* s = show<SpecialTopicViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(none, none)},
        {"the food guides", "POST", "/api/raiders/fs/list.jspx",
         [this] {
             auto* s = show<RaidersFoodViewController>().get();
             return [s] { return items(s->collectionView()); };
         },
         all(noItems, noItems)},
        {"the shopping guides", "POST", "/api/raiders/fs/list.jspx",
         [this] {
             auto s = std::make_shared<RaudersCategoryViewController>();
             s->setIndex(4);
             auto* shown = show(s).get();
             return [shown] { return items(shown->collectionView()); };
         },
         all(noItems, noItems)},
        {"the humanities guides", "POST", "/api/raiders/humane_watch.jspx",
         [this] {
             auto* s = show<RaudersHumanViewController>().get();
             return [s] { return items(s->collectionView()); };
         },
         all(noItems, noItems)},
        {"the must-see guides", "POST", "/api/content/list.jspx",
         [this] {
             auto s = std::make_shared<RaudersTipsViewController>();
             s->setIndex(5);
             auto* shown = show(s).get();
             return [shown] { return items(shown->collectionView()); };
         },
         all(noItems, noItems)},
        {"the search", "GET", "/api/home/search.jspx",
         [this] {
             auto* s = show<SearchViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(noHits, none)},
        {"the search results", "GET", "/api/home/search.jspx",
         [this] {
             auto s = std::make_shared<SearchResultViewController>();
             s->setKeyword(QStringLiteral("茶"));
             auto* shown = show(s).get();
             return [shown] { return rows(shown->tableView()); };
         },
         all(noHits, none)},
        // The gallery builds its filter and an empty wall of page 1; an answer empty as a whole is
        // the server's "nothing here", and builds no wall.
        {"the gallery", "POST", "/api/member/meidu.jspx",
         [this] {
             auto* s = show<BeautyDiagramRootViewController>().get();
             return [s] {
                 return s->waterView() ? QStringLiteral("a wall of %1").arg(s->arrayImage().size())
                                       : QStringLiteral("no wall");
             };
         },
         {"a wall of 0", "no wall" + nothingHere, "a wall of 0", "a wall of 0", failed("no wall"), failed("no wall")}},
        {"the gallery list", "POST", "/api/member/meidu.jspx",
         [this] {
             auto* s = show<BeautyDiagramViewController>().get();
             return [s] { return rows(s->table()); };
         },
         {none, none + nothingHere, none, none, failed(none), failed(none)}},
        {"the videos", "POST", "/api/member/video.jspx",
         [this] {
             auto* s = show<AudioRootViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         {none, none + nothingHere, none, none, failed(none), failed(none)}},
        {"the favourites", "POST", "/api/member/favList.jspx",
         [this] {
             LoginState::store("lin", 7);
             auto* s = show<CollectionViewController>().get();
             return [s] {
                 pf::Label* label = s->alertLabel();
                 const bool said = label && !label->isHidden();
                 return rows(s->table()) + (said ? ", " + label->text() : QString());
             };
         },
         all(noFavourites, none)},
        {"the messages", "GET", "/push/api/appPush/list.jspx",
         [this] {
             auto* s = show<MyMessageViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(noMessages, none)},
        {"the weather", "GET", "/weather-data/weather/index",
         [this] {
             auto* s = show<WeatherViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(none, none)},
        {"the enterprise directory", "POST", "/api/content/list.jspx",
         [this] {
             auto* s = show<EnterpriseViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(none, none)},
        {"the coach stations", "POST", "/api/content/list.jspx",
         [this] {
             auto* s = show<LongDistanceViewController>().get();
             return [s] { return rows(s->tableView()); };
         },
         all(none, none)},
        // The places of the whole city, asked when the nearby map opens: none leave the map as it is.
        {"the nearby map's places", "POST", "/api/place/list.jspx",
         [this] {
             pf::LocationSource::shared().useFixed({30.25, 120.16});
             auto* s = show<SurroundingViewController>().get();
             return [s] { return QStringLiteral("%1 pins").arg(s->listHotelArray().size()); };
         },
         all("0 pins", "0 pins")},
    };

    for (const ListScreen& screen : screens) {
        for (size_t a = 0; a < answers.size(); ++a) {
            const auto& [answerName, answer] = answers[a];
            SCOPED_TRACE(std::string(screen.name) + ", " + answerName);
            server.clearAnswers();
            locationServicesOff();
            // The attraction detail asks for its sub-attractions once the attraction is in.
            const bool detail = screen.path == "/api/content/detail.jspx";
            if (detail) {
                // The attraction itself comes; its sub-attractions get the answer.
                server.answerWith("POST", screen.path, [answer = answer](const devserver::Request& r) {
                    if (r.formValue("type") == "jingqd") return answer;
                    return devserver::Answer::json(R"({"id":"2001","title":"渠湖风景区","attr":{"lat":"30.26","lng":"120.16"}})");
                });
            } else {
                server.answer(screen.method, screen.path, answer);
            }
            const size_t before = server.requestsTo(screen.path).size();
            const std::function<QString()> read = screen.open();
            ASSERT_TRUE(answered(screen.path, before + (detail ? 2 : 1)));
            drain();
            advance(0.5);
            drain();
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            const QStringList said = lqtest::messagesShown(*window);
            EXPECT_EQ(read() + (said.isEmpty() ? QString() : " | " + said.join("; ")), screen.shows[a]);
            advance(2);
            closeWindow();
            LoginState::clear();
        }
    }
}

}  // namespace
