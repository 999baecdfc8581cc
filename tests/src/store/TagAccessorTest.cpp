/*
 * Checks TagAccessor and TagsService against a fresh store and the documents folder. Tag files are
 * read back only when they hold a property-list dictionary, damaged ones are renamed aside with
 * the reason logged, and tags of one type are queried from the store. Requests go through whatever
 * post function TagsService holds; that function outlives a test, so TearDown clears it.
 */
#include "src/store/Tag.h"
#include "src/store/TagAccessor.h"
#include "src/store/TagsService.h"
#include "tests/src/store/StoreFixture.h"

#include <QFile>

class TagAccessorTest : public StoreFixture {
protected:
    void TearDown() override {
        TagsService::setPostFunction({});
        StoreFixture::TearDown();
    }
    static QString tagFile(const QString& name) { return QDir(pf::home::documents()).filePath(name + ".plist"); }
};

// A tag file that is there but cannot be read as a dictionary is set aside with the reason in the
// log (the home page's next answer writes a new one); a missing one is no news.
TEST_F(TagAccessorTest, TagFilesAreReadOnlyWhenTheyHoldADictionary) {
    EXPECT_TRUE(TagAccessor::tagFetchedByJD("JDTags").isNothing());  // the home page has not written it yet
    EXPECT_TRUE(pf::logging::captured().isEmpty());

    // A top-level array is a valid property list but not a dictionary, so it gives the first of
    // the two logged reasons.
    ASSERT_TRUE(pf::plist::writeFile(pf::Value(pf::Array{pf::Value("areaList")}), tagFile("ZHTags")));
    EXPECT_TRUE(TagAccessor::tagFetchedByJD("ZHTags").isNothing());

    // Cut-off XML with no closing tags cannot be parsed as a property list at all, which gives the
    // second reason.
    QFile broken(tagFile("Broken"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<plist><dict><key>areaList");
    broken.close();
    EXPECT_TRUE(TagAccessor::tagFetchedByJD("Broken").isNothing());
    EXPECT_EQ(pf::logging::captured(),
              QStringList({"Tag file: ZHTags.plist set aside as ZHTags.plist.damaged: it is a property list but not a dictionary",
                           "Tag file: Broken.plist set aside as Broken.plist.damaged: it is not a property list"}));
    // Setting a file aside is a rename to the .damaged suffix: the old name is free for a new file
    // and the bytes are kept unchanged.
    EXPECT_FALSE(QFile::exists(tagFile("Broken")));
    QFile aside(tagFile("Broken") + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "<plist><dict><key>areaList");

    const pf::Value tags(pf::Dictionary{{"areaList", pf::Value(pf::Array{pf::Value(pf::Dictionary{{"name", "East"}})})},
                                        {"feaList", pf::Value(pf::Array{})},
                                        {"tagList", pf::Value(pf::Array{})}});
    ASSERT_TRUE(pf::plist::writeFile(tags, tagFile("JDTags")));
    EXPECT_EQ(TagAccessor::tagFetchedByJD("JDTags"), tags);
}

TEST_F(TagAccessorTest, TagsOfOneTypeComeFromTheStore) {
    for (int i = 1; i <= 3; ++i) {
        // Ids 1, 2, 3 get types "6", "5", "6". The type is stored as a string, yet the query by
        // the integer 6 finds ids 1 and 3.
        BaseDao::addOrUpdateEntity(
            Tag::initWithDictionary(pf::Dictionary{{"id", i}, {"tagTypeId", i == 2 ? "5" : "6"}, {"name", i}}));
    }
    EXPECT_EQ(texts(TagAccessor::tagFetchedByTagTypeId(6), "name"), QStringList({"1", "3"}));
    EXPECT_TRUE(TagAccessor::tagFetchedByTagTypeId(7).empty());
}

TEST_F(TagAccessorTest, TheTagRequestPostsTheTypeAndPassesTheWholeAnswer) {
    int answers = 0;
    TagAccessor::requestTags("2", [&](const pf::Value&) { ++answers; });  // no post function: nothing sent
    EXPECT_EQ(answers, 0);

    QString sentPath;
    pf::Dictionary sent;
    // This post function records the path and parameters and answers at once, so each completion
    // has run by the time its request returns.
    TagsService::setPostFunction([&](const QString& path, const pf::Dictionary& parameters,
                                     TagsService::Completion success) {
        sentPath = path;
        sent = parameters;
        success(pf::Value(pf::Dictionary{{"tagList", pf::Value(pf::Array{})}}));
    });
    pf::Value answer;
    TagsService::requestTags("3", [&](const pf::Value& a) { answer = a; });
    EXPECT_EQ(sentPath, "dandt/list.jspx");
    EXPECT_EQ(sent, pf::Dictionary({{"type", "3"}}));
    EXPECT_TRUE(answer["tagList"].isArray());
    // TagAccessor's request goes through the same post function: its type replaces the recorded
    // parameters and its completion raises the count from 0 to 1.
    TagAccessor::requestTags("2", [&](const pf::Value&) { ++answers; });
    EXPECT_EQ(sent, pf::Dictionary({{"type", "2"}}));
    EXPECT_EQ(answers, 1);
}
