/*
 * Tests the shared standard UserDefaults against its file, with reload() standing for a new
 * process reading that file. They cover which sets rewrite the file (seen through its inode), how
 * damaged property lists are refused, how an unreadable defaults file is moved aside with a logged
 * reason, and how a write that fails for lack of disk space leaves the old file in place.
 * Property-list round trips and NotificationCenter observers are covered as well.
 */
#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <qplatformdefs.h>

#include <functional>

#include <sys/stat.h>

class DefaultsTest : public lqtest::Fixture {};

TEST_F(DefaultsTest, ValuesSurviveARestart) {
    auto& d = pf::UserDefaults::standard();
    d.setObject(30.5, "currentLocationLat");
    d.setObject(QStringLiteral("张三"), "userName");
    // A new process reads the file again.
    d.reload();
    EXPECT_DOUBLE_EQ(d.objectForKey("currentLocationLat").toDouble(), 30.5);
    EXPECT_EQ(d.objectForKey("userName").toString(), QString::fromUtf8("张三"));
    // A removal also reaches the file: after the reload the key is gone.
    d.removeObjectForKey("userName");
    d.reload();
    EXPECT_TRUE(d.objectForKey("userName").isNothing());
}

TEST_F(DefaultsTest, ASetWritesTheFileOnlyWhenItChangesAValue) {
    auto& d = pf::UserDefaults::standard();
    // Each write puts a new file in place (written beside it, then renamed): its inode changes.
    auto inode = [&] {
        QT_STATBUF st{};
        // Returns 0 when stat fails, for example when there is no file yet.
        return QT_STAT(QFile::encodeName(d.filePath()).constData(), &st) == 0 ? st.st_ino : 0;
    };
    struct Step {
        const char* what;
        std::function<void()> set;
        bool written;
    };
    // Only steps that change a stored value expect a new inode; repeating a value, a synchronize
    // with nothing pending and removing a missing key must leave the file untouched.
    const Step steps[] = {
        {"a first value", [&] { d.setObject(30.25, "lat"); }, true},
        {"a synchronize after it", [&] { EXPECT_TRUE(d.synchronize()); }, false},
        {"the same value again", [&] { d.setObject(30.25, "lat"); }, false},
        {"another value", [&] { d.setObject(30.5, "lat"); }, true},
        {"a second key", [&] { d.setObject(QStringLiteral("岚渠"), "city"); }, true},
        {"the removal of a missing key", [&] { d.removeObjectForKey("missing"); }, false},
        {"the removal of a key", [&] { d.removeObjectForKey("city"); }, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const auto before = inode();
        s.set();
        EXPECT_EQ(inode() != before, s.written);
    }
    // The last value set (30.5) and the removal of city are what the file holds.
    d.reload();
    EXPECT_DOUBLE_EQ(d.objectForKey("lat").toDouble(), 30.5);
    EXPECT_TRUE(d.objectForKey("city").isNothing());
}

TEST_F(DefaultsTest, RegisteredDefaultsAnswerButAreNotWritten) {
    auto& d = pf::UserDefaults::standard();
    // Registered values answer from memory only: after another key is written and the file
    // reloaded, ratio is gone.
    d.registerDefaults(pf::Dictionary{{"ratio", 1}});
    EXPECT_EQ(d.objectForKey("ratio").toInt(), 1);
    d.setObject(2, "other");
    d.reload();
    EXPECT_TRUE(d.objectForKey("ratio").isNothing());
}

TEST_F(DefaultsTest, PropertyListRoundTripReadableByTheStandardTool) {
    pf::Value v;
    v.set("name", QStringLiteral("岚渠"));
    v.set("count", 3);
    v.set("ratio", 0.25);
    v.set("on", true);
    pf::Value list;
    list.append(pf::Value(pf::Dictionary{{"id", 1}, {"title", "A"}}));
    v.set("list", list);
    const QString file = QDir(pf::home::documents()).filePath("t.plist");
    ASSERT_TRUE(pf::plist::writeFile(v, file));
    auto back = pf::plist::readFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);

    const QString tool = QStandardPaths::findExecutable("plistutil");
    // The round trip has already been checked, so a machine without the tool skips only the
    // outside check.
    if (tool.isEmpty()) GTEST_SKIP() << "plistutil not installed";
    QProcess p;
    // The standard tool converts the file to XML on stdout; finding the nested list's key shows it
    // read the whole structure.
    p.start(tool, {"-i", file, "-f", "xml"});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().contains("<key>list</key>"));
}

TEST_F(DefaultsTest, UnreadablePropertyListGivesNothing) {
    const QString file = QDir(pf::home::documents()).filePath("bad.plist");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a plist");
    f.close();
    EXPECT_FALSE(pf::plist::readFile(file).has_value());
    // A missing file also gives no value rather than an error.
    EXPECT_FALSE(pf::plist::readFile(file + ".missing").has_value());
}

// Damaged lists that the property-list library would stop the process on are refused instead;
// lists with the same shape but sound keys still read.
TEST_F(DefaultsTest, DamagedDictionaryKeysAreRefusedNotFatal) {
    // A binary list: a dictionary of one entry whose key is object 1 and value object 2.
    auto binary = [](const QByteArray& keyObject) {
        // Every offset and the table position fit in one byte, so each is appended as a char and
        // only the low byte of each eight-byte trailer field is set; the top object stays 0, the
        // dictionary.
        QByteArray b("bplist00");
        QList<int> offsets;
        offsets << b.size();
        b += char(0xd1);  // a dictionary of one entry
        b += char(1);
        b += char(2);
        offsets << b.size();
        b += keyObject;
        offsets << b.size();
        b += char(0x51);  // the text "v"
        b += 'v';
        const int table = b.size();
        for (int o : offsets) b += char(o);
        QByteArray trailer(32, '\0');
        trailer[6] = 1;  // offset size
        trailer[7] = 1;  // reference size
        trailer[15] = 3;  // objects
        trailer[31] = static_cast<char>(table);
        return b + trailer;
    };
    const struct {
        const char* name;
        QByteArray data;
        bool reads;
    } cases[] = {
        {"binary, text key", binary(QByteArray("\x51k", 2)), true},
        {"binary, number as key", binary(QByteArray("\x10\x07", 2)), false},
        {"binary, key with a NUL", binary(QByteArray("\x53k\0k", 4)), false},
        {"XML, key with a NUL", "<plist version=\"1.0\"><dict><key>a&#0;b</key><string>x</string></dict></plist>", false},
        {"XML, key with &#x00;", "<plist version=\"1.0\"><dict><key>a&#x00;</key><string>x</string></dict></plist>", false},
        {"XML, sound key", "<plist version=\"1.0\"><dict><key>a&#65;</key><string>x</string></dict></plist>", true},
    };
    // A refused list must come back as no value, not end the process; a list that reads must hold
    // exactly its one entry.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<pf::Value> v = pf::plist::parse(c.data);
        EXPECT_EQ(v.has_value(), c.reads);
        if (v && c.reads) {
            EXPECT_EQ(v->toDictionary().count(), 1);
        }
    }
}

TEST_F(DefaultsTest, NotificationsReachObserversUntilRemoved) {
    auto& c = pf::NotificationCenter::defaultCenter();
    int a = 0, b = 0;
    // Only the first observer's id is kept, so the second stays registered: a is 1 and b is 2, and
    // "other" reaches neither.
    auto ida = c.addObserver("loginSuccess", [&](const pf::Value&) { ++a; });
    c.addObserver("loginSuccess", [&](const pf::Value&) { ++b; });
    c.post("loginSuccess");
    c.removeObserver(ida);
    c.post("loginSuccess");
    c.post("other");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

namespace {

// Creates the parent folder first; a failed ASSERT here returns only from this helper, not from
// the test.
void writeRaw(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readRaw(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// A defaults file that a start cannot read as a dictionary is set aside beside it, bytes and all,
// with the reason in the log; the start goes on with fresh values (and does not wait on a FIFO nor
// read a huge file), and the next set writes a new file.
TEST_F(DefaultsTest, DefaultsAtRestThatCannotBeReadAreSetAsideWithTheirReason) {
    auto& d = pf::UserDefaults::standard();
    const QString path = d.filePath();
    const QString aside = path + ".damaged";
    // 600 nested arrays, deeper than the 512 levels the expected reason names.
    const QByteArray deep = "<plist><dict><key>memberId</key>" + QByteArray("<array>").repeated(600) +
                            QByteArray("</array>").repeated(600) + "</dict></plist>";
    struct Case {
        const char* name;
        std::function<void()> make;
        // Left null for the oversized file, the FIFO and the folder, so the byte comparison below
        // is skipped for them.
        QByteArray kept;  // what is found set aside (none: not a file)
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"garbage", [&] { writeRaw(path, "\x01\x02memberId=42 garbage"); }, "\x01\x02memberId=42 garbage", "is not a property list"},
        {"empty", [&] { writeRaw(path, ""); }, "", "is empty"},
        {"nested too deep", [&] { writeRaw(path, deep); }, deep, "nests deeper than 512 levels"},
        {"an array", [&] { writeRaw(path, pf::plist::toXml(pf::Value(pf::Array{pf::Value("memberId")}))); },
         pf::plist::toXml(pf::Value(pf::Array{pf::Value("memberId")})), "is a property list but not a dictionary"},
        {"500 MB",
         [&] {
             writeRaw(path, "");
             // 500 × 1024 × 1024 = 524288000, the size the reason must quote.
             ASSERT_TRUE(QFile(path).resize(500LL * 1024 * 1024));
         },
         {}, "is 524288000 bytes, more than the 4194304 it may have"},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }, {}, "is a FIFO"},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); }, {}, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied folder, so no file or aside copy left by an earlier
        // case is seen.
        QDir(QFileInfo(path).absolutePath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        c.make();
        // Cleared just before reload(), so the captured log holds only that reload's single line.
        pf::logging::clearCaptured();
        d.reload();
        EXPECT_TRUE(d.objectForKey("memberId").isNothing());
        EXPECT_EQ(pf::logging::captured(),
                  QStringList{QStringLiteral("User defaults: defaults.plist set aside as defaults.plist.damaged: it %1").arg(c.reason)});
        // The damaged file no longer stands at the defaults path.
        EXPECT_FALSE(QFileInfo::exists(path));
        if (!c.kept.isNull()) {
            EXPECT_EQ(readRaw(aside), c.kept);
        }
        // Checked as a link too, since exists() on a link whose target is gone reports false.
        EXPECT_TRUE(QFileInfo::exists(aside) || QFileInfo(aside).isSymLink());
        // The next set writes a fresh file, and a reload reads it back.
        d.setObject(QStringLiteral("lin"), "userName");
        d.reload();
        EXPECT_EQ(d.objectForKey("userName").toString(), "lin");
    }
}

// A defaults write that the disk has no room for leaves the file as it was (the login kept in it),
// and what was set is written once there is room.
TEST_F(DefaultsTest, AFailedWriteLeavesTheDefaultsFileAsItWas) {
    auto& d = pf::UserDefaults::standard();
    d.setObject(42, "memberId");
    d.setObject(QStringLiteral("lin"), "userName");
    const QByteArray before = readRaw(d.filePath());
    // Two limits, none and 100 bytes; under each, synchronize must fail.
    for (const qint64 room : {0LL, 100LL}) {
        SCOPED_TRACE(room);
        pf::disk::setSpaceLeft(room);
        d.setObject(30.25, "currentLocationLat");
        EXPECT_FALSE(d.synchronize());
        EXPECT_EQ(d.objectForKey("currentLocationLat").toDouble(), 30.25);  // kept in memory meanwhile
        // The file keeps its exact earlier bytes, and no other file, hidden ones included, is left
        // beside it.
        EXPECT_EQ(readRaw(d.filePath()), before);
        EXPECT_EQ(QDir(QFileInfo(d.filePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"defaults.plist"});
        // With normal space restored, the synchronize below writes the latitude still held in
        // memory.
        pf::disk::reset();
    }
    EXPECT_TRUE(d.synchronize());
    d.reload();
    EXPECT_EQ(d.objectForKey("memberId").toInt(), 42);
    EXPECT_EQ(d.objectForKey("currentLocationLat").toDouble(), 30.25);
}

}  // namespace
