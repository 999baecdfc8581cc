// The attraction list's pages as a scroll asks for them, each answer stored through the list's own
// request: every record of a page is added or updated by its id as if one after another (a known
// id keeps its row and takes the new values, empty ones included; an id that comes twice in a page
// leaves one record with the later values), the pictures are added, and one save per page writes
// it whole or, on a full disk, leaves the file as it was until the next page's save.
#include "platform/data/ObjectContext.h"
#include "platform/data/ObjectStore.h"
#include "platform/foundation/FileWriter.h"
#include "src/content/HotspotService.h"
#include "tests/src/net/ServiceFixture.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using devserver::Answer;

// One item of a list answer: its id (as sent, a number or a text), title, address and pictures.
std::string item(const std::string& id, const std::string& title, const std::string& addr = {},
                 const std::vector<std::string>& pictures = {}) {
    std::string attr = addr.empty() ? "{}" : R"({"addr":")" + addr + R"("})";
    std::string pics;
    for (const std::string& p : pictures) pics += (pics.empty() ? "" : ",") + (R"({"imgPath":")" + p + R"("})");
    return R"({"id":)" + id + R"(,"title":")" + title + R"(","attr":)" + attr + R"(,"pictures":[)" + pics + "]}";
}

std::string page(const std::vector<std::string>& items) {
    std::string list;
    for (const std::string& i : items) list += (list.empty() ? "" : ",") + i;
    return R"({"pager":{"pageNo":1,"totalPage":9},"list":[)" + list + "]}";
}

class ListPagesStoreTest : public ServiceFixture {
protected:
    // Asks for the attraction list once, the server answering `body`, and waits for the answer.
    void askForPage(const std::string& body) {
        server.answer("POST", "/api/hotspot/list.jspx", Answer::json(body));
        bool answered = false;
        service.requestHotspotByType(HotspotService::kAttractionType, {}, [&](const pf::Value&) { answered = true; });
        ASSERT_TRUE(settle());
        EXPECT_TRUE(answered);
    }

    // The attractions as "sid title addr" and the pictures as "title imgPath", in the order of
    // their rows.
    static QStringList rows(const BaseDao::Records& records) {
        QStringList out;
        for (const auto& r : records) {
            if (r->entity().name() == QLatin1String("HotspotAll")) {
                out << QStringList{r->value("sid").toString(), r->value("title").toString(), r->value("addr").toString()}
                           .join(' ');
            } else {
                out << r->value("title").toString() + ' ' + r->value("imgPath").toString();
            }
        }
        return out;
    }
    // What the app's store finds now, saved or not.
    static QStringList found(const QString& entity) { return rows(BaseDao::selectByName(entity)); }
    // What the file holds, read by a second reader of it (the app's store stays as it is).
    static QStringList inFile(const QString& entity) {
        auto& dao = BaseDao::sharedInstance();
        auto context = pf::ObjectContext::makeMain(
            pf::ObjectStore::open(dao.persistentStroreCoordinator()->path(), dao.managedObjectModel()));
        BaseDao::Records out;
        for (const auto& r : context->executeFetch({entity}).value_or(pf::ObjectContext::Records())) {
            out.push_back(std::dynamic_pointer_cast<BaseDomain>(r));
        }
        return rows(out);
    }

    HotspotService service;
};

TEST_F(ListPagesStoreTest, EachRecordOfAPageIsAddedOrUpdatedByItsIdAndThePageIsSavedWhole) {
    struct Page {
        const char* name;
        std::vector<std::string> items;
        enum Disk { room, full, fullToTheNext } disk;
        QStringList attractions, pictures;  // found once the page is stored (with room for it)
        bool saved;                         // the file holds the same
    };
    const QStringList firstThree = {"1 古镇 一号", "2 温泉 二号", "3 湖 "};
    const QStringList withKnown = {"1 古镇 一号路", "2 温泉山庄 ", "3 湖 ", "4 塔 四号"};
    const QStringList withTwice = {"1 古镇 一号路", "2 温泉山庄 ", "3 湖心岛 ", "4 塔 四号", "5 石桥 "};
    const QStringList withFull = {"1 古镇 一号路", "2 温泉 二号", "3 湖心岛 ", "4 塔 四号", "5 石桥 ", "6 凉亭 "};
    const QStringList withFullAgain = {"1 古镇 一号路", "2 温泉 二号", "3 湖心岛 ", "4 塔 四号", "5 石桥 ", "6 凉亭 六号路"};
    const std::vector<Page> pages = {
        {"new ids",
         {item("1", "古镇", "一号", {"a.jpg", "b.jpg"}), item(R"("2")", "温泉", "二号"), item("3", "湖")},
         Page::room,
         firstThree,
         {"古镇 a.jpg", "古镇 b.jpg"},
         true},
        {"known ids, one of them without its address, and a new one",
         {item("2", "温泉山庄"), item("4", "塔", "四号"), item(R"("1")", "古镇", "一号路", {"c.jpg"})},
         Page::room,
         withKnown,
         {"古镇 a.jpg", "古镇 b.jpg", "古镇 c.jpg"},
         true},
        {"an id twice in the page, once as a number and once as text",
         {item("5", "桥", "五号", {"d.jpg"}), item("3", "湖心岛"), item(R"("5")", "石桥")},
         Page::room,
         withTwice,
         {"古镇 a.jpg", "古镇 b.jpg", "古镇 c.jpg", "桥 d.jpg"},
         true},
        {"a page whose save meets a full disk, with an id twice",
         {item("6", "亭", "六号", {"e.jpg"}), item("2", "温泉", "二号"), item("6", "凉亭")},
         Page::fullToTheNext,
         withFull,
         {"古镇 a.jpg", "古镇 b.jpg", "古镇 c.jpg", "桥 d.jpg", "亭 e.jpg"},
         false},
        {"the page before again, still on the full disk (nothing read in between): its ids find the "
         "records the page before made",
         {item("6", "凉亭", "六号路", {"f.jpg"})},
         Page::full,
         withFullAgain,
         {"古镇 a.jpg", "古镇 b.jpg", "古镇 c.jpg", "桥 d.jpg", "亭 e.jpg", "凉亭 f.jpg"},
         false},
        {"the next page, with room: the pages before land with it",
         {item("7", "寺", "七号")},
         Page::room,
         withFullAgain + QStringList{"7 寺 七号"},
         {"古镇 a.jpg", "古镇 b.jpg", "古镇 c.jpg", "桥 d.jpg", "亭 e.jpg", "凉亭 f.jpg"},
         true},
    };
    QStringList savedAttractions, savedPictures;
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        if (p.disk != Page::room) pf::disk::setSpaceLeft(0);
        askForPage(page(p.items));
        if (p.disk != Page::fullToTheNext) pf::disk::reset();
        if (p.saved) {
            savedAttractions = p.attractions;
            savedPictures = p.pictures;
        }
        // (The file first: a query of the app's store writes what waits for a save into its
        // transaction, which keeps a second writer out until then.)
        EXPECT_EQ(inFile("HotspotAll"), savedAttractions);
        EXPECT_EQ(inFile("HotspotPic"), savedPictures);
        if (p.disk == Page::fullToTheNext) continue;
        EXPECT_EQ(found("HotspotAll"), p.attractions);
        EXPECT_EQ(found("HotspotPic"), p.pictures);
    }
    // A new process finds the same.
    EXPECT_EQ(rows(saved("HotspotAll")), pages.back().attractions);
    EXPECT_EQ(rows(saved("HotspotPic")), pages.back().pictures);
}

TEST_F(ListPagesStoreTest, APageOfHundredsOfIdsStoredTwiceKeepsOneRecordForEach) {
    const int count = 1300;  // more ids than one look-up takes
    for (const char* title : {"first", "second"}) {
        SCOPED_TRACE(title);
        std::vector<std::string> items;
        for (int i = 1; i <= count; ++i) items.push_back(item(std::to_string(i), title + std::to_string(i)));
        askForPage(page(items));
        const auto stored = saved("HotspotAll");
        ASSERT_EQ(stored.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; i += 97) {
            EXPECT_EQ(stored[static_cast<size_t>(i)]->value("sid").toString(), QString::number(i + 1));
            EXPECT_EQ(stored[static_cast<size_t>(i)]->value("title").toString(), title + QString::number(i + 1));
        }
    }
}

// Counts the queries of the attraction table on every store file opened while it lives.
class AttractionQueries {
public:
    AttractionQueries() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watch)); }
    ~AttractionQueries() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&watch)); }
    int count() const { return counted_.load(); }

private:
    static int watch(sqlite3* db, const char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &traced, nullptr);
        return SQLITE_OK;
    }
    static int traced(unsigned, void*, void* statement, void*) {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql && std::strncmp(sql, "SELECT", 6) == 0 && std::strstr(sql, "\"HotspotAll\"")) ++counted_;
        return 0;
    }
    static inline std::atomic<int> counted_{0};
};

TEST_F(ListPagesStoreTest, APagesIdsAreLookedUpTogether) {
    AttractionQueries queries;
    askForPage(page({item("1", "古镇")}));  // the store is opened
    int next = 2;
    std::map<int, int> queriesOfPage;
    for (const int size : {1, 20, 200}) {
        std::vector<std::string> items;
        for (int i = 0; i < size; ++i) {
            // Half of the page is known already.
            const int id = i % 2 ? next++ : 1 + i / 2;
            items.push_back(item(std::to_string(id), "景点", {}, {"p.jpg"}));
        }
        const int before = queries.count();
        askForPage(page(items));
        queriesOfPage[size] = queries.count() - before;
    }
    EXPECT_GE(queriesOfPage[1], 1);
    EXPECT_EQ(queriesOfPage[20], queriesOfPage[1]);
    EXPECT_EQ(queriesOfPage[200], queriesOfPage[1]);
}

}  // namespace
