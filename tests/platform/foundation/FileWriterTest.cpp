// Files written whole or not at all, on a disk that fills at any point, and files at rest read only
// when they are regular files under their bound.
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/FilesAtRest.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

class FileWriterTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        folder = QDir(pf::home::documents()).filePath("written");
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    QString file(const QString& name) const { return QDir(folder).filePath(name); }
    QStringList names() const { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static bool plainWrite(const QString& path, const QByteArray& data) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
    }
    QString folder;
};

// The new file is written in three pieces; the disk has room for none, a little, all but the last
// byte, or all of it. Only a write that fits puts the new file in place; any other leaves the old
// file (or no file) and nothing else in the folder.
TEST_F(FileWriterTest, AFileIsPutInPlaceOnlyWhenEveryPieceReachedTheDisk) {
    QByteArray fresh(65536, '\0');
    for (int i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<char>(i * 7);
    struct Case {
        const char* name;
        std::optional<qint64> room;
        bool before;  // a file was there
        bool written;
    };
    const Case cases[] = {
        {"no limit", std::nullopt, true, true},
        {"a full disk", 0, true, false},
        {"room for a little", 10, true, false},
        {"room for all but the last byte", 65535, true, false},
        {"room for all of it", 65536, true, true},
        {"a full disk, no file before", 0, false, false},
        {"a cut write, no file before", 30000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("data.bin");
        QFile::remove(path);
        if (c.before) {
            ASSERT_TRUE(plainWrite(path, "the previous file"));
        }
        pf::disk::reset();
        if (c.room) pf::disk::setSpaceLeft(*c.room);
        pf::FileWriter writer(path);
        ASSERT_TRUE(writer.open());
        bool ok = true;
        for (int piece = 0; piece < 3 && ok; ++piece) {
            const qsizetype from = piece * fresh.size() / 3, to = (piece + 1) * fresh.size() / 3;
            ok = writer.write(fresh.constData() + from, to - from);
        }
        ok = ok && writer.commit();
        EXPECT_EQ(ok, c.written);
        EXPECT_EQ(contents(path), c.written ? fresh : c.before ? QByteArray("the previous file") : QByteArray("<none>"));
        EXPECT_EQ(names(), c.written || c.before ? QStringList{"data.bin"} : QStringList());
        if (!c.written) {
            EXPECT_TRUE(writer.errorString().contains("No space left on device")) << writer.errorString().toStdString();
        }
    }
}

TEST_F(FileWriterTest, AWriterThatGoesBeforeItsCommitLeavesNothingAndKeepDoesNotReplace) {
    {
        pf::FileWriter writer(file("a.txt"));
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("half"));
    }
    EXPECT_TRUE(names().isEmpty());

    ASSERT_TRUE(plainWrite(file("IMG_0001.PNG"), "first"));
    pf::FileWriter keep(file("IMG_0001.PNG"), pf::FileWriter::Existing::Keep);
    ASSERT_TRUE(keep.open());
    ASSERT_TRUE(keep.write("second"));
    EXPECT_FALSE(keep.commit());
    EXPECT_EQ(contents(file("IMG_0001.PNG")), "first");
    EXPECT_EQ(names(), QStringList{"IMG_0001.PNG"});
    pf::FileWriter fresh(file("IMG_0002.PNG"), pf::FileWriter::Existing::Keep);
    ASSERT_TRUE(fresh.open() && fresh.write("second") && fresh.commit());
    EXPECT_EQ(contents(file("IMG_0002.PNG")), "second");
}

// What a process that ended mid-write left goes when the same file is written again, but not what
// a writer of this process still writes, nor another file's.
TEST_F(FileWriterTest, LeftoversOfAnEndedProcessGoButNotThoseOfALiveWriter) {
    ASSERT_TRUE(plainWrite(file("12.mp3.partial-AbC123"), "cut"));
    ASSERT_TRUE(plainWrite(file("13.mp3.partial-AbC123"), "another guide's"));
    ASSERT_TRUE(plainWrite(file("12.mp3.partial-notmine"), "not a writer's name"));
    pf::FileWriter live(file("12.mp3"));
    ASSERT_TRUE(live.open());
    pf::FileWriter::removeLeftovers(file("12.mp3"));
    EXPECT_EQ(names(), QStringList({"12.mp3.partial-notmine", "13.mp3.partial-AbC123"}));
    ASSERT_TRUE(live.write("whole") && live.commit());
    EXPECT_EQ(contents(file("12.mp3")), "whole");
}

TEST_F(FileWriterTest, OnlyRegularFilesUnderTheBoundAreReadWhole) {
    ASSERT_TRUE(plainWrite(file("small"), "0123456789"));
    QFile sparse(file("huge"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(500LL * 1024 * 1024));
    sparse.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(file("folder")));
    struct Case {
        const char* name;
        pf::files::WholeFile::Outcome outcome;
        QString problem;
    };
    using O = pf::files::WholeFile::Outcome;
    const Case cases[] = {
        {"small", O::Read, ""},
        {"missing", O::Missing, ""},
        {"huge", O::Unusable, "is 524288000 bytes, more than the 100 it may have"},
        {"fifo", O::Unusable, "is a FIFO"},
        {"folder", O::Unusable, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pf::files::WholeFile read = pf::files::readWhole(file(c.name), 100);
        EXPECT_EQ(read.outcome, c.outcome);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.data, read.read() ? QByteArray("0123456789") : QByteArray());
    }
    EXPECT_EQ(pf::files::readWhole(file("small"), 9).problem, "is 10 bytes, more than the 9 it may have");
}

}  // namespace
