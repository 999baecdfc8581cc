// Offline packages are files from outside: each shape of a broken package is refused by the check
// before it is used (without a hang, whatever its tables compute), a tile stored over the byte cap
// is refused unread, and a broken package at rest in the folder is set aside at start, said to the
// delegate once, and gone from the next start, while the sound package beside it is read.
#include "devserver/HostilePackages.h"
#include "platform/map/MapServices.h"
#include "platform/map/OfflineMap.h"
#include "tests/support/ServerFixture.h"

#include <QDir>
#include <QFile>

using namespace pf;

namespace {

QString write(const QString& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

struct Heard : OfflineMapDelegate {
    void onGetOfflineMapState(int type, int state) override { events.emplace_back(type, state); }
    std::vector<std::pair<int, int>> events;
};

class OfflinePackageCheckTest : public lqtest::ServerFixture {
protected:
    void TearDown() override {
        OfflineMapService::reset();
        MapServices::reset();
        ServerFixture::TearDown();
    }
    static QString folder() { return OfflineMapService::packageFolder(); }
    static QString inFolder(const QString& name) { return folder() + QLatin1Char('/') + name; }
    static QStringList files(const QString& dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
};

TEST_F(OfflinePackageCheckTest, EveryBrokenShapeIsRefusedAndTheSoundOneIsRead) {
    int i = 0;
    for (const auto& p : devserver::hostile::packages()) {
        SCOPED_TRACE(p.shape);
        const QString path = write(inFolder(QStringLiteral("check-%1.mbtiles").arg(i++)), p.bytes);
        const mbtiles::Check check = mbtiles::checkPackage(path);
        EXPECT_EQ(check.metadata.has_value(), p.usable) << check.failure.toStdString();
        EXPECT_EQ(check.failure.isEmpty(), p.usable);
        EXPECT_EQ(mbtiles::readMetadata(path).has_value(), p.usable);
        if (p.usable) {
            EXPECT_EQ(check.metadata->name, QStringLiteral("岚渠"));
            EXPECT_EQ(check.metadata->minZoom, 12);
            EXPECT_EQ(check.metadata->maxZoom, 12);
            ASSERT_TRUE(check.metadata->centre);
            EXPECT_EQ(check.metadata->centre->latitude, 30.25);
            EXPECT_EQ(mbtiles::readTile(path, {12, 3400, 1700}).size(), 300);
        }
        // A tile read never hangs or takes the blob of a view either.
        EXPECT_LE(mbtiles::readTile(path, {12, 3400, 1700}).size(), mbtiles::maxTileBytes);
    }
}

TEST_F(OfflinePackageCheckTest, MetadataOutsideTheWorldIsNotBelieved) {
    struct Case {
        const char* what;
        const char* metadata;
        bool centre;
        bool bounds;
        int minZoom, maxZoom;
    };
    const Case cases[] = {
        {"sound", "('center','120.15,30.25,12'),('bounds','120,30,121,31'),('minzoom','11'),('maxzoom','13')", true, true, 11, 13},
        {"NaN", "('center','nan,nan'),('bounds','nan,30,121,31'),('minzoom','11'),('maxzoom','13')", false, false, 11, 13},
        {"infinite", "('center','inf,30'),('bounds','-inf,30,121,31'),('minzoom','11'),('maxzoom','13')", false, false, 11, 13},
        {"out of range", "('center','120,95'),('bounds','120,30,190,31'),('minzoom','11'),('maxzoom','13')", false, false, 11, 13},
        {"words", "('center','here'),('bounds','120 30 121 31'),('minzoom','-5'),('maxzoom','4000')", false, false, 0, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(inFolder(QStringLiteral("meta.mbtiles")),
                                   devserver::hostile::sqliteFile(
                                       std::string("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row "
                                                   "INTEGER, tile_data BLOB); CREATE TABLE metadata (name TEXT, value TEXT);"
                                                   "INSERT INTO metadata VALUES ") +
                                       c.metadata + ";"));
        const auto meta = mbtiles::readMetadata(path);
        ASSERT_TRUE(meta);
        EXPECT_EQ(meta->centre.has_value(), c.centre);
        EXPECT_EQ(meta->bounds.has_value(), c.bounds);
        EXPECT_EQ(meta->minZoom, c.minZoom);
        EXPECT_EQ(meta->maxZoom, c.maxZoom);
    }
}

TEST_F(OfflinePackageCheckTest, ATileStoredOverTheCapIsRefusedAndItsNeighbourIsRead) {
    const QString path = write(
        inFolder(QStringLiteral("big.mbtiles")),
        devserver::hostile::sqliteFile(
            "CREATE TABLE metadata (name TEXT, value TEXT);"
            "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
            "INSERT INTO tiles VALUES (12, 3400, 2395, zeroblob(" + std::to_string(mbtiles::maxTileBytes + 1) + "));"
            "INSERT INTO tiles VALUES (12, 3401, 2395, zeroblob(" + std::to_string(mbtiles::maxTileBytes) + "));"));
    ASSERT_TRUE(mbtiles::readMetadata(path));
    EXPECT_TRUE(mbtiles::readTile(path, {12, 3400, 1700}).isEmpty());
    EXPECT_EQ(mbtiles::readTile(path, {12, 3401, 1700}).size(), mbtiles::maxTileBytes);
}

// The app starts with every broken shape at rest beside a sound package: the sound one is in
// place, each broken one is set aside and said once; the next start finds only the sound one.
TEST_F(OfflinePackageCheckTest, BrokenPackagesAtRestAreSetAsideAtStartAndSaid) {
    const auto packages = devserver::hostile::packages();
    std::vector<int> broken;
    for (int id = 0; id < static_cast<int>(packages.size()); ++id) {
        write(inFolder(QStringLiteral("%1.mbtiles").arg(id + 1)), packages[id].bytes);
        if (!packages[id].usable) broken.push_back(id + 1);
    }
    ASSERT_TRUE(packages[0].usable);

    Heard heard;
    OfflineMapService offline;
    offline.setDelegate(&heard);
    // A tile asked for before the packages are known waits for them, and comes from the package.
    PackageTileSource source(nullptr);
    std::optional<std::shared_ptr<Image>> tile;
    source.loadTile({12, 3400, 1700}, [&](std::shared_ptr<Image> image) { tile = image; });
    ASSERT_TRUE(waitFor([&] { return tile.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return heard.events.size() >= broken.size() + 1; }));
    pf::runloop::processEvents();

    std::vector<int> said;
    for (const auto& [kind, city] : heard.events) {
        if (kind == OfflineStateError) said.push_back(city);
        else EXPECT_EQ(std::make_pair(kind, city), std::make_pair(int(OfflineStateUpdate), 1));
    }
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said, broken);
    ASSERT_TRUE(offline.getUpdateInfo(1));
    EXPECT_EQ(offline.getUpdateInfo(1)->ratio, 100);
    for (int id : broken) EXPECT_FALSE(offline.getUpdateInfo(id)) << id;
    EXPECT_EQ(files(folder()), QStringList{"1.mbtiles"});
    EXPECT_EQ(files(folder() + "/SetAside").size(), broken.size());

    // The next start: only the sound package, and nothing to say.
    OfflineMapService::reset();
    heard.events.clear();
    std::optional<std::vector<OfflineCityRecord>> found;
    offline.searchCity(QStringLiteral("岚渠"), [&](std::vector<OfflineCityRecord> r) { found = std::move(r); });
    ASSERT_TRUE(waitFor([&] { return found.has_value(); }));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front().cityID, 1);
    for (const auto& [kind, city] : heard.events) EXPECT_NE(kind, OfflineStateError) << city;
}

// Nobody listens while the packages are checked at start: the failure waits for the first search
// (the downloads screen's), and is said then, once.
TEST_F(OfflinePackageCheckTest, AFailureNobodyHeardIsSaidAtTheNextSearch) {
    write(inFolder(QStringLiteral("4.mbtiles")), devserver::hostile::packages()[1].bytes);
    PackageTileSource source(nullptr);
    EXPECT_EQ(source.maximumZoom(), 0);  // starts the check of the folder
    ASSERT_TRUE(waitFor([&] { return files(folder()).isEmpty(); }));

    Heard heard;
    OfflineMapService offline;
    offline.setDelegate(&heard);
    for (int search = 0; search < 2; ++search) {
        std::optional<std::vector<OfflineCityRecord>> found;
        offline.searchCity(QStringLiteral("岚渠"), [&](std::vector<OfflineCityRecord> r) { found = std::move(r); });
        ASSERT_TRUE(waitFor([&] { return found.has_value(); }));
    }
    EXPECT_EQ(heard.events, (std::vector<std::pair<int, int>>{{OfflineStateError, 4}}));
}

}  // namespace
