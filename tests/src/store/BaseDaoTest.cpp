/*
 * Checks BaseDao, the shared record store. Records built from JSON go to addOrUpdateEntity, which
 * replaces the stored record with the same sid or adds a new one when there is no id. save()
 * writes the store to its SQLite file, and after restart() only saved records remain. Reads go by
 * entity name, by a predicate or a list of conditions, or by an example record, each with an
 * optional sort and limit. The later tests cover deletion, a damaged or absent data file, where
 * the file lies and which tables it holds, and the single shared instance with its two contexts.
 */
#include "src/store/HotspotAll.h"
#include "src/store/HotspotPic.h"
#include "src/store/News.h"
#include "src/store/User.h"
#include "tests/src/store/StoreFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

class BaseDaoTest : public StoreFixture {
protected:
    // Wraps a JSON dictionary as a HotspotAll record; its id becomes the record's text sid.
    static std::shared_ptr<HotspotAll> attraction(const pf::Dictionary& json) {
        return HotspotAll::initWithDictionary(pf::Value(json));
    }
    // Pictures get no id, so each call adds a new record instead of updating one.
    static void addPicture(const QString& title, const QString& imgPath) {
        BaseDao::addOrUpdateEntity(
            HotspotPic::initWithDictionary(pf::Dictionary{{"title", title}, {"imgPath", imgPath}}));
    }
};

TEST_F(BaseDaoTest, TheSameIdAddedTwiceGivesOneRecordWithTheSecondsValues) {
    // The id is given first as a number and then as the text "12"; both land on the same record.
    BaseDao::addOrUpdateEntity(attraction({{"id", 12}, {"title", "West Lake"}, {"addr", "Lakeside 1"}, {"pageNo", 1}}));
    BaseDao::addOrUpdateEntity(attraction({{"id", "12"}, {"title", "West Lake Park"}, {"pageNo", 2}}));
    BaseDao::save();
    restart();

    const auto all = BaseDao::selectByName("HotspotAll");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->value("sid"), pf::Value("12"));
    EXPECT_EQ(all[0]->value("title"), pf::Value("West Lake Park"));
    EXPECT_EQ(all[0]->value("pageNo"), pf::Value(2));
    // The second add replaces the whole record instead of merging it, so addr, which only the
    // first add gave, is gone.
    EXPECT_TRUE(all[0]->value("addr").isNothing());

    // Once saved, an update still replaces every attribute of the stored record, which a holder sees.
    const auto held = BaseDao::selectEntity("HotspotAll", 12);
    ASSERT_TRUE(held);
    BaseDao::addOrUpdateEntity(attraction({{"id", 12}, {"addr", "Lakeside 2"}}));
    EXPECT_EQ(held->value("addr"), pf::Value("Lakeside 2"));
    BaseDao::save();
    restart();
    const auto again = BaseDao::selectByName("HotspotAll");
    ASSERT_EQ(again.size(), 1u);
    // title was left out of the update, so it is cleared on disk as well.
    EXPECT_TRUE(again[0]->value("title").isNothing());
    EXPECT_EQ(again[0]->value("addr"), pf::Value("Lakeside 2"));
}

TEST_F(BaseDaoTest, RecordsWithoutAnIdAreAlwaysAddedAnew) {
    addPicture("West Lake", "a.jpg");
    addPicture("West Lake", "a.jpg");
    // An empty id counts as no id, so this record is added and not matched to the other record
    // without an id.
    BaseDao::addOrUpdateEntity(attraction({{"id", ""}, {"title", "no id"}}));
    BaseDao::addOrUpdateEntity(attraction({{"title", "no id"}}));
    BaseDao::save();
    EXPECT_EQ(BaseDao::selectByName("HotspotPic").size(), 2u);
    EXPECT_EQ(BaseDao::selectByName("HotspotAll").size(), 2u);
    // An empty id finds nothing, even with records without an id in the store.
    for (const pf::Value& id : {pf::Value(), pf::Value::null(), pf::Value(""), pf::Value(" ")}) {
        EXPECT_FALSE(BaseDao::selectEntity("HotspotAll", id)) << id.description().toStdString();
    }
}

TEST_F(BaseDaoTest, SelectEntityFindsAnIdSentAsNumberOrText) {
    BaseDao::addOrUpdateEntity(attraction({{"id", 7}, {"title", "text sid"}}));
    BaseDao::addOrUpdateEntity(User::initWithDictionary(pf::Dictionary{{"id", "8"}, {"userName", "number sid"}}));
    // HotspotAll keeps sid as text, yet a number, a numeric string and a double all find it; User
    // keeps sid as a number, and text finds it too.
    for (const pf::Value& id : {pf::Value(7), pf::Value("7"), pf::Value(7.0)}) {
        auto found = BaseDao::selectEntity("HotspotAll", id);
        ASSERT_TRUE(found) << id.description().toStdString();
        EXPECT_EQ(found->value("title"), pf::Value("text sid"));
    }
    for (const pf::Value& id : {pf::Value(8), pf::Value("8")}) {
        auto found = BaseDao::selectEntity("User", id);
        ASSERT_TRUE(found) << id.description().toStdString();
        EXPECT_EQ(found->value("userName"), pf::Value("number sid"));
    }
    EXPECT_FALSE(BaseDao::selectEntity("User", 9));
    // An unknown entity name yields nothing instead of failing.
    EXPECT_FALSE(BaseDao::selectEntity("NoSuchEntity", 7));
}

TEST_F(BaseDaoTest, SavedRecordsSurviveARestartUnsavedOnesDoNot) {
    addPicture("saved", "s.jpg");
    BaseDao::save();
    addPicture("unsaved", "u.jpg");
    EXPECT_EQ(texts(BaseDao::selectByName("HotspotPic"), "title"), QStringList({"saved", "unsaved"}));
    restart();
    EXPECT_EQ(texts(BaseDao::selectByName("HotspotPic"), "title"), QStringList({"saved"}));
    // Made and filled in the scratch context only: never written.
    auto scratch = HotspotPic::init();
    scratch->setValue("title", "scratch");
    BaseDao::save();
    restart();
    EXPECT_EQ(texts(BaseDao::selectByName("HotspotPic"), "title"), QStringList({"saved"}));
}

TEST_F(BaseDaoTest, SortAndLimit) {
    // The dates are added out of order, so the sort, and not the order of insertion, decides the
    // expected order.
    for (const char* date : {"2014-03-01", "2014-01-01", "2014-02-01"}) {
        BaseDao::addOrUpdateEntity(News::initWithDictionary(pf::Dictionary{{"id", date}, {"releaseDate", date}}));
    }
    // This is the only record with a title, and the onlyDates predicate leaves it out.
    BaseDao::addOrUpdateEntity(News::initWithDictionary(pf::Dictionary{{"id", "x"}, {"releaseDate", "2013-12-01"},
                                                                       {"title", "other"}}));
    const auto onlyDates = pf::Predicate::withFormat("title == nil");
    struct Case {
        pf::Dictionary sort;
        int limit;
        QStringList expected;
    };
    // The sort value is the ascending flag, given as a bool or as 0 and 1. A limit of 0 or -1
    // returns every match; a positive limit returns that many from the front after sorting.
    const std::vector<Case> cases = {
        {{{"releaseDate", false}}, 0, {"2014-03-01", "2014-02-01", "2014-01-01"}},
        {{{"releaseDate", true}}, -1, {"2014-01-01", "2014-02-01", "2014-03-01"}},
        {{{"releaseDate", 0}}, 2, {"2014-03-01", "2014-02-01"}},
        {{{"releaseDate", 1}}, 1, {"2014-01-01"}},
    };
    for (const Case& c : cases) {
        const auto found = BaseDao::selectByNameAndPredicateSortLimited("News", onlyDates, c.sort, c.limit);
        EXPECT_EQ(texts(found, "releaseDate"), c.expected)
            << "limit " << c.limit;
    }
    // An empty predicate with no sort and a limit of 0 matches all four records, the titled one
    // included.
    EXPECT_EQ(BaseDao::selectByNameAndPredicateSortLimited("News", pf::Predicate(), {}, 0).size(), 4u);
    EXPECT_EQ(BaseDao::selectByNameAndConditionsSortLimited("News", {}, {{"releaseDate", true}}, 1).size(), 1u);
    EXPECT_TRUE(BaseDao::sortDescriptorsByDic({}).empty());
}

TEST_F(BaseDaoTest, ATitleWithQuotesAndPercentIsMatchedExactly) {
    // Quotes and a percent sign are passed as an argument and must be matched as literal text.
    const QString title = QString::fromUtf8("Lanqu \"Old Town\" 50% off, O'Neil's");
    addPicture(title, "1.jpg");
    addPicture(title, "2.jpg");
    // This title differs only where the percent sign stood, so matching it would show % being read
    // as something other than itself.
    addPicture(QString::fromUtf8("Lanqu \"Old Town\" 500 off, O'Neil's"), "3.jpg");
    // A title that reads like query text is stored and matched as plain text like any other.
    addPicture("' OR '1'='1", "4.jpg");
    BaseDao::save();
    const auto byTitle =
        BaseDao::selectByNameAndPredicate("HotspotPic", pf::Predicate::withFormat("title==%@", {title}));
    EXPECT_EQ(texts(byTitle, "imgPath"), QStringList({"1.jpg", "2.jpg"}));
    const auto byConditions =
        BaseDao::selectByNameAndConditions("HotspotPic", {{"title==%@", title}, {"imgPath == %@", "2.jpg"}});
    EXPECT_EQ(texts(byConditions, "imgPath"), QStringList({"2.jpg"}));
    // A condition format with extra text after its argument selects nothing.
    EXPECT_TRUE(BaseDao::selectByNameAndConditions("HotspotPic", {{"title==%@ OR 1", title}}).empty());
}

TEST_F(BaseDaoTest, SelectByEntityMatchesNumbersExactlyAndTextLoosely) {
    BaseDao::addOrUpdateEntity(
        attraction({{"id", 1}, {"title", QString::fromUtf8("Lanqu Café")}, {"hotspotType", 1}}));
    BaseDao::addOrUpdateEntity(attraction({{"id", 2}, {"title", "LANQU CAFE"}, {"hotspotType", 2}}));
    BaseDao::addOrUpdateEntity(attraction({{"id", 3}, {"title", "Tea House"}, {"hotspotType", 1}}));
    auto example = HotspotAll::init();
    // Text in the example matches loosely. "cafe" finds both "Lanqu Café" and "LANQU CAFE",
    // whatever the case and the accent.
    example->setValue("title", "cafe");
    EXPECT_EQ(texts(BaseDao::selectByEntity(example, {{"sid", true}}, 0), "sid"), QStringList({"1", "2"}));
    // A number in the example must be equal, which rules out record 2.
    example->setValue("hotspotType", 1);
    EXPECT_EQ(texts(BaseDao::selectByEntity(example), "sid"), QStringList({"1"}));
    EXPECT_EQ(BaseDao::selectByEntity(HotspotAll::init()).size(), 3u);
    EXPECT_EQ(BaseDao::selectByEntity(HotspotAll::init(), {{"sid", false}}, 1).size(), 1u);
}

TEST_F(BaseDaoTest, DeleteEntityByNameDeletesAndSavesOnlyWhenThereIsSomething) {
    addPicture("a", "a.jpg");
    BaseDao::save();
    addPicture("b", "b.jpg");
    // Deleting removes both the saved record and the pending one, then saves, so the store is
    // still empty after a restart.
    BaseDao::deleteEntityByName("HotspotPic");
    EXPECT_TRUE(BaseDao::selectByName("HotspotPic").empty());
    restart();
    EXPECT_TRUE(BaseDao::selectByName("HotspotPic").empty());

    // With nothing to delete nothing is saved: a pending record is still lost on restart.
    addPicture("pending", "p.jpg");
    BaseDao::deleteEntityByName("User");
    restart();
    EXPECT_TRUE(BaseDao::selectByName("HotspotPic").empty());
}

TEST_F(BaseDaoTest, ADamagedStoreFileIsSetAsideAndTheStoreWorks) {
    {
        // Overwrites the store file with bytes that are not a database before any record is added.
        QFile f(storePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("garbage, not a store");
    }
    addPicture("new", "n.jpg");
    BaseDao::save();
    restart();
    EXPECT_EQ(texts(BaseDao::selectByName("HotspotPic"), "title"), QStringList({"new"}));
    // The bad file is kept beside the new one under the .damaged suffix.
    EXPECT_TRUE(QFile::exists(storePath() + ".damaged"));
}

TEST_F(BaseDaoTest, WithoutADataFileNothingIsStoredAndNothingFails) {
    // An empty configuration followed by reset() rebuilds the shared store without a data file, so
    // it has no persistent coordinator.
    configure({});
    BaseDao::reset();
    EXPECT_FALSE(BaseDao::sharedInstance().persistentStroreCoordinator());
    addPicture("a", "a.jpg");
    BaseDao::save();
    BaseDao::deleteEntityByName("HotspotPic");
    EXPECT_TRUE(BaseDao::selectByName("HotspotPic").empty());
    EXPECT_FALSE(BaseDao::selectEntity("HotspotAll", 1));
}

TEST_F(BaseDaoTest, TheFileLiesInTheCachesFolderWithOneTablePerEntity) {
    addPicture("a", "a.jpg");
    BaseDao::save();
    EXPECT_EQ(BaseDao::sharedInstance().persistentStroreCoordinator()->path(), storePath());
    EXPECT_EQ(BaseDao::sharedInstance().applicationCachesDirectory(), pf::home::caches());

    const QString tool = QStandardPaths::findExecutable("sqlite3");
    if (tool.isEmpty()) GTEST_SKIP() << "sqlite3 not installed";
    QProcess p;
    // sqlite3 prints the table names in order and then the journal mode, so the last expected
    // line, "delete", is that mode and not a table.
    p.start(tool, {storePath(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;",
                   "PRAGMA journal_mode;"});
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_EQ(p.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, QStringList({"AhotspotDayDetails", "Area", "AudioMode", "HomeIcon", "Hotspot", "HotspotAll",
                                  "HotspotList", "HotspotPic", "ImgList", "News", "NewsDetail", "SpecialTopic", "Tag",
                                  "TravelLineList", "User", "delete"}));
}

TEST_F(BaseDaoTest, TheStoreIsOneObject) {
    BaseDao& a = BaseDao::sharedInstance();
    EXPECT_EQ(&a, &BaseDao::sharedInstance());
    EXPECT_EQ(a.managedObjectContext(), BaseDao::sharedInstance().managedObjectContext());
    // The main context and the scratch context are distinct objects, each of its own kind.
    EXPECT_NE(a.managedObjectContext(), a.tempContext());
    EXPECT_EQ(a.managedObjectContext()->kind(), pf::ObjectContext::Kind::Main);
    EXPECT_EQ(a.tempContext()->kind(), pf::ObjectContext::Kind::Scratch);
}
