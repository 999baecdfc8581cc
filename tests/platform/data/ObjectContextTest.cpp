#include "tests/platform/data/StoreFixture.h"
#include "platform/foundation/FileWriter.h"

#include <QFile>

class ObjectContextTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        reopen();
        ASSERT_TRUE(store);
    }
};

TEST_F(ObjectContextTest, AQueryHandsBackTheRecordThatIsHeldAndSeesItsChanges) {
    auto a = add("a", 1);
    auto found = context->executeFetch({"Item", pf::Predicate::withFormat("title == %@", {"a"})});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->at(0), a);

    a->setValue("title", "b");
    EXPECT_EQ(titles("title == 'b'"), QStringList({"b"}));
    EXPECT_EQ(titles("title == 'a'"), QStringList());
    ASSERT_TRUE(context->save());
    a.reset();
    found.reset();
    reopen();
    EXPECT_EQ(titles(), QStringList({"b"}));
}

TEST_F(ObjectContextTest, DeletedRecordsLeaveWithTheNextSave) {
    auto kept = add("kept");
    auto gone = add("gone");
    ASSERT_TRUE(context->save());
    context->deleteObject(gone);
    EXPECT_TRUE(gone->isDeleted());
    EXPECT_EQ(titles(), QStringList({"kept"}));
    // A record deleted before it was ever written is simply dropped.
    context->deleteObject(add("never"));
    ASSERT_TRUE(context->save());
    reopen();
    EXPECT_EQ(titles(), QStringList({"kept"}));
}

TEST_F(ObjectContextTest, DeleteAllCountsRecordsAndDetachesHeldOnes) {
    auto held = add("saved");
    ASSERT_TRUE(context->save());
    add("unsaved");
    auto n = note->makeRecord();
    context->insertObject(n);

    EXPECT_EQ(context->deleteAll("Item"), 2);
    EXPECT_TRUE(held->isDeleted());
    EXPECT_FALSE(held->context());
    held->setValue("title", "changed after delete");
    EXPECT_EQ(titles(), QStringList());
    EXPECT_EQ(context->deleteAll("Item"), 0);
    EXPECT_EQ(context->deleteAll("Nothing"), -1);
    ASSERT_TRUE(context->save());
    reopen();
    EXPECT_EQ(titles(), QStringList());
    EXPECT_EQ(context->executeFetch({"Note"})->size(), 1u);
}

TEST_F(ObjectContextTest, ScratchRecordsNeverReachTheFileAndAreFreedByTheirHolder) {
    auto scratch = pf::ObjectContext::makeScratch();
    auto r = item->makeRecord();
    scratch->insertObject(r);
    r->setValue("title", "scratch");
    EXPECT_EQ(r->context(), scratch);
    EXPECT_FALSE(scratch->save());
    EXPECT_FALSE(scratch->executeFetch({"Item"}).has_value());
    ASSERT_TRUE(context->save());
    EXPECT_EQ(titles(), QStringList());

    std::weak_ptr<pf::Record> weak = r;
    r.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ObjectContextTest, SortAndLimit) {
    add("b", 2);
    add("a", 2);
    add("c", 1);
    add("d");
    struct Case {
        std::vector<pf::SortKey> sort;
        int limit;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {{{"count", true}, {"title", true}}, 0, {"d", "c", "a", "b"}},
        {{{"count", false}, {"title", false}}, 0, {"b", "a", "c", "d"}},
        {{{"count", false}, {"title", true}}, 2, {"a", "b"}},
        {{{"title", true}}, 1, {"a"}},
        {{{"title", true}}, -1, {"a", "b", "c", "d"}},
        {{{"nosuch", true}}, 0, {"<failed>"}},
    };
    for (const Case& c : cases) {
        pf::FetchRequest request{"Item", pf::Predicate(), c.sort, c.limit};
        EXPECT_EQ(titles(request), c.expected) << "limit " << c.limit;
    }
}

namespace {

// A save that meets a full disk, whether it fills at the journal, at the first page of the file
// or deep inside the transaction: the file keeps the last save's records whole (as a new process
// reads them), and once the disk has room the same changes land with the next save.
TEST_F(ObjectContextTest, ASaveThatMeetsAFullDiskLeavesTheLastSaveAndLandsOnceThereIsRoom) {
    for (const qint64 room : {0LL, 600LL, 5000LL, 40000LL}) {
        SCOPED_TRACE(room);
        QFile::remove(path);
        reopen();
        ASSERT_TRUE(store);
        auto kept = add("kept", 1);
        auto changed = add("before", 2);
        auto removed = add("removed", 3);
        ASSERT_TRUE(context->save());

        changed->setValue("title", "after");
        context->deleteObject(removed);
        // Enough new rows that they need more of the file than the disk has.
        for (int i = 0; i < 200; ++i) add(QStringLiteral("new %1 ").arg(i) + QString(100, QChar(u'岚')), i);
        pf::disk::setSpaceLeft(room);
        titles();  // a query writes the changes into the open transaction first
        EXPECT_FALSE(context->save());
        pf::disk::reset();

        // What the file holds is the last save's.
        {
            auto other = pf::ObjectContext::makeMain(pf::ObjectStore::open(path, model));
            auto rows = other->executeFetch({"Item", pf::Predicate(), {{"count", true}}});
            ASSERT_TRUE(rows);
            QStringList inFile;
            for (const auto& r : *rows) inFile << r->value("title").toString();
            EXPECT_EQ(inFile, QStringList({"kept", "before", "removed"}));
        }
        // The changes wait for the next save, which now has room.
        ASSERT_TRUE(context->save());
        kept.reset();
        changed.reset();
        removed.reset();
        reopen();
        EXPECT_EQ(titles("title == 'kept'"), QStringList({"kept"}));
        EXPECT_EQ(titles("title == 'after'"), QStringList({"after"}));
        EXPECT_EQ(titles("title == 'before'"), QStringList());
        EXPECT_EQ(titles("title == 'removed'"), QStringList());
        EXPECT_EQ(titles("title BEGINSWITH 'new '").size(), 200);
    }
}

}  // namespace

// Records added or updated by a key find the record that a query for the key finds first, however
// the key is written: the same text, the same number in another form, or a number past the
// integers a double holds exactly. Where the query finds none, the record is added.
TEST_F(ObjectContextTest, AKeyFindsTheRecordThatAQueryForItFindsFirst) {
    struct Case {
        const char* key;
        std::vector<pf::Value> stored;  // the keys of the records stored first, in order
        pf::Value incoming;
        bool found;
    };
    const QString lone = QString(QChar(0xD800)) + QStringLiteral("x");
    const std::vector<Case> cases = {
        {"sid", {"7"}, "7", true},
        {"sid", {"7"}, "07", false},
        {"sid", {"7"}, 7, true},
        {"sid", {"Ab"}, "ab", false},
        {"sid", {QStringLiteral("岚渠")}, QStringLiteral("岚渠"), true},
        {"sid", {lone}, lone, true},
        {"sid", {"1", "2", "1"}, "1", true},
        {"count", {7}, 7.0, true},
        {"count", {7}, "7", true},
        {"count", {7.5}, 7.5, true},
        {"count", {7.5}, 7.25, false},
        {"count", {1152921504606846976LL}, 1152921504606846976.0, true},
        {"count", {1e20}, 1e20, true},
        {"count", {0}, -0.0, true},
        {"count", {1}, true, true},
        {"count", {3, 5, 3}, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.incoming.description().toStdString());
        QFile::remove(path);
        reopen();
        ASSERT_TRUE(store);
        QStringList expected;
        for (size_t i = 0; i < c.stored.size(); ++i) {
            expected << QStringLiteral("stored %1").arg(i);
            add(expected.back())->setValue(c.key, c.stored[i]);
        }
        ASSERT_TRUE(context->save());
        const QStringList first =
            titles({"Item", pf::Predicate::withFormat(QStringLiteral("%1 == %@").arg(c.key), {c.incoming}), {}, 1});
        ASSERT_EQ(first.size(), c.found ? 1 : 0) << first.join(", ").toStdString();

        auto incoming = item->makeRecord();
        incoming->setValue(c.key, c.incoming);
        incoming->setValue("title", "incoming");
        context->insertOrReplace(c.key, {{incoming}});
        ASSERT_TRUE(context->save());
        reopen();
        // The record the query found first took the values, in its place; else one was added.
        if (c.found) expected[expected.indexOf(first.front())] = "incoming";
        else expected << "incoming";
        EXPECT_EQ(titles(), expected);
    }
}
