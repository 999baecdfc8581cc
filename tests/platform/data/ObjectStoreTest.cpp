/*
 * Tests how ObjectStore keeps records in its SQLite file, using the StoreFixture helpers (reopen,
 * add, titles, context, store). The file can also be reached directly through sqlite3 to build an
 * older schema or to inspect what the store wrote. The cases cover saved against unsaved records
 * across a reopen, value kinds on the way back, upgrading an existing schema, replacing an
 * unreadable file, working without a store, and reading the file with the sqlite3 command-line
 * tool.
 */
#include "platform/data/ObjectStore.h"
#include "tests/platform/data/StoreFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

class ObjectStoreTest : public StoreFixture {};

namespace {

// Because ASSERT_TRUE sits in a void helper, a failed open returns only from this helper, and the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Opens the file outside the store, so a test can give the file a given shape before the store
// opens it. sqlite3_exec may run several statements, and sqlite3_free accepts the null left when
// there is no error.
void execute(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST_F(ObjectStoreTest, SavedRecordsSurviveReopeningUnsavedOnesDoNot) {
    reopen();
    ASSERT_TRUE(store);
    add("saved", 1);
    EXPECT_TRUE(context->save());
    add("unsaved", 2);
    // Queries see what was added since the last save.
    EXPECT_EQ(titles(), QStringList({"saved", "unsaved"}));
    // hasChanges stays true while an added record is unsaved. After the reopen, nothing is pending
    // and only the saved record is left.
    EXPECT_TRUE(context->hasChanges());

    reopen();
    EXPECT_EQ(titles(), QStringList({"saved"}));
    EXPECT_FALSE(context->hasChanges());
}

TEST_F(ObjectStoreTest, ValuesComeBackInTheirTypes) {
    reopen();
    // Milliseconds are included, so the round trip must keep fractions of a second.
    const QDateTime when = QDateTime::fromString("2014-05-01T08:30:00.250Z", Qt::ISODateWithMs);
    auto r = add("a", 2.5, "x1");
    r->setValue("when", when);
    auto whole = add("b", 3.0);
    ASSERT_TRUE(context->save());
    // The value is read from the held record before the file is read again. Comparing it after the
    // reopen shows the file keeps both the value and its kind, and 3.0 is held as an int.
    const pf::Value wholeCount = whole->value("count");
    r.reset();
    whole.reset();

    reopen();
    auto records = context->executeFetch({"Item"});
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    // The test relies on an unsorted fetch returning the records in the order they were added.
    const auto& a = records->at(0);
    EXPECT_EQ(a->value("sid"), pf::Value("x1"));
    EXPECT_EQ(a->value("count"), pf::Value(2.5));
    EXPECT_EQ(a->value("when").toDate(), when);
    EXPECT_TRUE(a->value("title").isString());
    // A whole number reads the same before and after the file.
    EXPECT_EQ(records->at(1)->value("count"), wholeCount);
    EXPECT_TRUE(wholeCount.isInt());
}

TEST_F(ObjectStoreTest, OpeningAddsMissingTablesColumnsAndIndexes) {
    // Builds an Item table with only _pk and title, no Note table and no Item_sid index. Opening
    // the file must add all three while keeping the old row, whose missing count reads as nothing.
    execute(path, "CREATE TABLE \"Item\" (\"_pk\" INTEGER PRIMARY KEY, \"title\" TEXT);"
                  "INSERT INTO \"Item\" (\"title\") VALUES ('old');");
    reopen();
    ASSERT_TRUE(store);
    auto records = context->executeFetch({"Item"});
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->at(0)->value("title"), pf::Value("old"));
    EXPECT_TRUE(records->at(0)->value("count").isNothing());

    records->at(0)->setValue("count", 4);
    auto n = note->makeRecord();
    context->insertObject(n);
    n->setValue("text", "new table");
    EXPECT_TRUE(context->save());
    records.reset();
    n.reset();

    reopen();
    EXPECT_EQ(titles("count == 4"), QStringList({"old"}));
    auto notes = context->executeFetch({"Note"});
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->size(), 1u);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Reads the schema straight from sqlite_master to prove the store created the index named
    // Item_sid.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type='index' AND name='Item_sid'", -1, &s,
                       nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 1);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(ObjectStoreTest, AFileThatIsNoDatabaseIsSetAsideAndANewOneMade) {
    struct Case {
        const char* what;
        QByteArray content;
    };
    // The 16 bytes are the text plus its terminating NUL, the usual SQLite header. With 4080 bytes
    // of 0xff after it, the file is 4096 bytes: it starts like a database, but its pages cannot be
    // read.
    QByteArray badPages("SQLite format 3", 16);
    badPages += QByteArray(4080, '\xff');
    const std::vector<Case> cases = {
        {"text", "this is not a database\n"},
        {"damaged pages", badPages},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.reset();
        store.reset();
        // An earlier case's copy is removed, so the check below sees this case's content.
        QFile::remove(path + ".damaged");
        writeFile(path, c.content);
        // A stale journal sits beside the bad file, and the test expects it gone once the file is
        // set aside.
        writeFile(path + "-journal", "stale journal");

        reopen();
        ASSERT_TRUE(store);
        add("fresh");
        EXPECT_TRUE(context->save());
        reopen();
        EXPECT_EQ(titles(), QStringList({"fresh"}));

        QFile aside(path + ".damaged");
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), c.content);
        EXPECT_FALSE(QFile::exists(path + "-journal"));
    }
}

TEST_F(ObjectStoreTest, WithoutAStoreQueriesFailAndNothingIsWritten) {
    // Opening a folder fails, and open gives back null.
    store = pf::ObjectStore::open(pf::home::caches(), model);  // a folder, not a file
    EXPECT_FALSE(store);
    // With no store, records can still be added in memory, but a fetch returns no value, save
    // fails, deleteAll gives -1, and the folder is left in place.
    context = pf::ObjectContext::makeMain(nullptr);
    add("lost");
    EXPECT_FALSE(context->executeFetch({"Item"}).has_value());
    EXPECT_FALSE(context->save());
    EXPECT_EQ(context->deleteAll("Item"), -1);
    EXPECT_TRUE(QFile::exists(pf::home::caches()));
}

TEST_F(ObjectStoreTest, TheFileOpensWithTheCommandLineTool) {
    const QString tool = QStandardPaths::findExecutable("sqlite3");
    // The test is skipped when no sqlite3 tool is found on the path.
    if (tool.isEmpty()) GTEST_SKIP() << "sqlite3 not installed";
    reopen();
    add("shown");
    ASSERT_TRUE(context->save());
    QProcess p;
    // The tool runs each argument after the path as a command. The output must name both tables,
    // show the journal mode "delete" and show the saved title.
    p.start(tool, {path, ".tables", "PRAGMA journal_mode;", "SELECT title FROM Item;"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains("Item")) << out.toStdString();
    EXPECT_TRUE(out.contains("Note")) << out.toStdString();
    EXPECT_TRUE(out.contains("delete")) << out.toStdString();
    EXPECT_TRUE(out.contains("shown")) << out.toStdString();
}
