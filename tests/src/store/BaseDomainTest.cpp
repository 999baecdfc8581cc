/*
 * Checks how record classes are built from server JSON. initWithDictionary fills only the
 * attributes a class declares and converts each value to that attribute's type. It turns the JSON
 * id into sid and leaves empty, blank and null values unset. Records built this way sit in the
 * scratch context until the store copies them, while initPersistence builds a record that the next
 * save writes. DomainClass is the registry of the fifteen record classes; each entry gives its
 * attributes and a maker.
 */
#include "src/store/Area.h"
#include "src/store/AudioMode.h"
#include "src/store/DomainClass.h"
#include "src/store/HotspotAll.h"
#include "src/store/HotspotPic.h"
#include "src/store/News.h"
#include "src/store/User.h"
#include "tests/src/store/StoreFixture.h"

class BaseDomainTest : public StoreFixture {};

TEST_F(BaseDomainTest, InitWithDictionaryTakesIdAsSidAndLeavesEmptyValuesEmpty) {
    struct Case {
        const char* what;
        pf::Dictionary json;
        pf::Value textSid;    // HotspotAll: sid is text
        pf::Value numberSid;  // User: sid is a number
    };
    // The same id yields the text "7" for HotspotAll and the number 7 for User. "x7" stays as text
    // but leaves User's sid unset, and a sid key in the JSON is ignored.
    const std::vector<Case> cases = {
        {"id as number", {{"id", 7}}, "7", 7},
        {"id as text", {{"id", "7"}}, "7", 7},
        {"id empty", {{"id", ""}}, {}, {}},
        {"id blank", {{"id", " "}}, {}, {}},
        {"id null", {{"id", pf::Value::null()}}, {}, {}},
        {"id absent", {}, {}, {}},
        {"sid without id", {{"sid", 9}}, {}, {}},
        {"id not a number", {{"id", "x7"}}, "x7", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case also carries an empty string, a blank string, an empty array and an empty
        // object, and each of them must come out unset.
        pf::Dictionary json = c.json;
        json.set("title", "");
        json.set("desc", " ");
        json.set("userName", pf::Value(pf::Array{}));
        json.set("city", pf::Value(pf::Dictionary{}));
        auto hotspot = HotspotAll::initWithDictionary(pf::Value(json));
        EXPECT_EQ(hotspot->value("sid"), c.textSid);
        EXPECT_TRUE(hotspot->value("title").isNothing());
        EXPECT_TRUE(hotspot->value("desc").isNothing());
        auto user = User::initWithDictionary(pf::Value(json));
        EXPECT_EQ(user->value("sid"), c.numberSid);
        EXPECT_TRUE(user->value("userName").isNothing());
        EXPECT_TRUE(user->value("city").isNothing());
    }
}

TEST_F(BaseDomainTest, InitWithDictionaryFillsDeclaredAttributesConverted) {
    auto pic = HotspotPic::initWithDictionary(pf::Dictionary{
        {"hotspotType", "2"}, {"imgPath", "p/1.jpg"}, {"title", 12}, {"unknown", "x"}, {"desc", pf::Value::null()}});
    EXPECT_EQ(pic->value("hotspotType"), pf::Value(2));
    EXPECT_EQ(pic->value("imgPath"), pf::Value("p/1.jpg"));
    EXPECT_EQ(pic->value("title"), pf::Value("12"));
    EXPECT_TRUE(pic->value("desc").isNothing());
    EXPECT_TRUE(pic->value("unknown").isNothing());
    EXPECT_EQ(pic->context(), BaseDao::sharedInstance().tempContext());

    // A class without sid keeps its own "id" attribute.
    auto audio = AudioMode::initWithDictionary(pf::Dictionary{{"id", 5}, {"name", "guide"}});
    // AudioMode has no sid, so its id is an ordinary attribute and is kept as text.
    EXPECT_EQ(audio->value("id"), pf::Value("5"));
    EXPECT_FALSE(audio->entity().hasAttribute("sid"));
    // Anything that is not a JSON object gives an empty record.
    auto empty = News::initWithDictionary(pf::Value(pf::Array{pf::Value(1)}));
    for (const pf::Value& v : empty->values()) EXPECT_TRUE(v.isNothing());
}

TEST_F(BaseDomainTest, AreaKeepsDescriptionAsDescript) {
    auto area = Area::initWithDictionary(pf::Dictionary{{"id", 3}, {"description", "Old town"}, {"name", "Lanqu"}});
    // The JSON key description becomes the attribute descript, and the value survives a save and a
    // restart.
    EXPECT_EQ(area->value("descript"), pf::Value("Old town"));
    EXPECT_EQ(area->value("sid"), pf::Value(3));
    EXPECT_FALSE(area->entity().hasAttribute("description"));
    BaseDao::addOrUpdateEntity(area);
    BaseDao::save();
    restart();
    auto stored = BaseDao::selectEntity("Area", 3);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("descript"), pf::Value("Old town"));
}

TEST_F(BaseDomainTest, ValueFromCopiesEveryAttributeOnlyFromTheSameClass) {
    auto a = News::initWithDictionary(pf::Dictionary{{"id", 1}, {"title", "a"}, {"link", "l"}});
    auto b = News::initWithDictionary(pf::Dictionary{{"id", 2}, {"title", "b"}});
    // Every attribute is copied, so link, which b lacks, is cleared in a.
    a->valueFrom(*b);
    EXPECT_EQ(a->values(), b->values());
    EXPECT_TRUE(a->value("link").isNothing());
    auto pic = HotspotPic::initWithDictionary(pf::Dictionary{{"title", "pic"}});
    // A record of another class is ignored, so title keeps "b".
    a->valueFrom(*pic);
    EXPECT_EQ(a->value("title"), pf::Value("b"));
    EXPECT_FALSE(BaseDomain::dicToDomain(pf::Dictionary{{"id", 1}}));
}

TEST_F(BaseDomainTest, InitPersistenceRecordsAreWrittenByTheNextSave) {
    auto user = User::initPersistence();
    // The record is made in the main context, so save writes it even after the last pointer to it
    // has been dropped.
    user->setValue("sid", 4);
    user->setValue("nickName", "li");
    BaseDao::save();
    user.reset();
    restart();
    // The lookup uses text even though User keeps sid as a number.
    auto stored = BaseDao::selectEntity("User", "4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->value("nickName"), pf::Value("li"));
}

TEST_F(BaseDomainTest, ScratchRecordsAreFreedByTheirLastHolder) {
    std::weak_ptr<HotspotAll> weak;
    {
        auto r = HotspotAll::initWithDictionary(pf::Dictionary{{"id", 1}});
        weak = r;
        BaseDao::addOrUpdateEntity(r);  // the store keeps its own copy
    }
    // The test's record is freed once r goes out of scope, while the store still finds its record
    // by sid.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(BaseDao::selectEntity("HotspotAll", 1));
}

TEST_F(BaseDomainTest, DomainClassDescribesEveryRecordClass) {
    const auto& all = DomainClass::all();
    // Fifteen classes, the same as the fifteen entity tables in the store file.
    ASSERT_EQ(all.size(), 15u);
    struct Case {
        const char* name;
        int attributes;
    };
    const std::vector<Case> cases = {
        {"HotspotAll", 54}, {"HotspotPic", 5}, {"News", 6}, {"NewsDetail", 8}, {"SpecialTopic", 5},
        {"User", 31}, {"TravelLineList", 45}, {"Area", 15}, {"Tag", 8}, {"HomeIcon", 15},
        {"ImgList", 26}, {"Hotspot", 91}, {"HotspotList", 9}, {"AhotspotDayDetails", 24}, {"AudioMode", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DomainClass* cls = DomainClass::named(c.name);
        ASSERT_TRUE(cls);
        EXPECT_EQ(cls->entity()->count(), c.attributes);
        EXPECT_EQ(cls->hasAttribute("sid"), QString(c.name) != "AudioMode");
        // No class here has a dictionary maker.
        EXPECT_FALSE(cls->dicToMaker());
        auto record = cls->make();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->entity().name(), c.name);
        // make() gives a scratch record named after its class.
        EXPECT_EQ(record->context(), BaseDao::sharedInstance().tempContext());
    }
    EXPECT_FALSE(DomainClass::named("BaseDomain"));
    // Lookup is by exact name: the base class is not registered, and a lowercased name finds
    // nothing.
    EXPECT_FALSE(DomainClass::named("hotspotpic"));
    // Declaration order as the server's records list them.
    const auto& pic = DomainClass::named("HotspotPic")->entity()->attributes();
    QStringList names;
    for (const auto& a : pic) names << a.name;
    EXPECT_EQ(names, QStringList({"hotspotType", "sid", "imgPath", "desc", "title"}));
    // make() returns the concrete class, so the cast to HotspotPic succeeds.
    auto made = std::dynamic_pointer_cast<HotspotPic>(DomainClass::named("HotspotPic")->make());
    EXPECT_TRUE(made);
}
