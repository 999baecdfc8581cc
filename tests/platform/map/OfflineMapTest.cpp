// The offline-map service against the devserver's offline city (a small package of two zooms):
// search, download with progress, a cut or paused download, removal, and the map's tiles read
// from the package with the server gone.
#include "devserver/HostilePictures.h"
#include "devserver/MapData.h"
#include "devserver/MapService.h"
#include "devserver/MapTiles.h"
#include "devserver/OfflinePackage.h"
#include "platform/map/MapServices.h"
#include "platform/map/MapView.h"
#include "platform/map/OfflineMap.h"
#include "platform/net/Reachability.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Window.h"
#include "tests/support/ServerFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <sqlite3.h>

using namespace pf;

namespace {

// A GET of the path, as the map service is asked it.
devserver::Request getOf(const std::string& path) {
    devserver::Request request;
    request.method = "GET";
    request.path = path;
    return request;
}

struct Heard : OfflineMapDelegate {
    void onGetOfflineMapState(int type, int state) override { events.emplace_back(type, state); }
    std::vector<std::pair<int, int>> events;
};

class OfflineMapTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        auto data = devserver::map::MapData::load(LQ_SOURCE_DIR "/resources/demo");
        ASSERT_TRUE(data);
        service = std::make_shared<devserver::map::MapService>(data);
        service->setOfflineSettings({7, "岚渠市", 11, 12, 0});
        server.addService("/map/", [s = service](const devserver::Request& r) { return s->answer(r); });
        const QString o = QString::fromStdString(server.origin());
        MapServiceAddresses a;
        a.tileUrlTemplate = o + "/map/tile/{z}/{x}/{y}@2x.png";
        a.offlineServer = o + "/map/offline/";
        MapServices::configure(a);
        offline.setDelegate(&heard);
    }
    void TearDown() override {
        Reachability::setForcedStatus(std::nullopt);
        OfflineMapService::reset();
        MapServices::reset();
        ServerFixture::TearDown();
    }

    std::vector<OfflineCityRecord> search(const QString& name) {
        std::optional<std::vector<OfflineCityRecord>> found;
        offline.searchCity(name, [&](std::vector<OfflineCityRecord> r) { found = std::move(r); });
        EXPECT_TRUE(waitFor([&] { return found.has_value(); }));
        return found.value_or(std::vector<OfflineCityRecord>{});
    }
    int ratio() const {
        auto info = offline.getUpdateInfo(7);
        return info ? info->ratio : -1;
    }
    static QStringList packageFiles() {
        return QDir(OfflineMapService::packageFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    std::shared_ptr<devserver::map::MapService> service;
    Heard heard;
    OfflineMapService offline;
};

TEST_F(OfflineMapTest, SearchDownloadAndReadTilesWithTheNetworkOff) {
    const auto found = search("岚渠");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].cityID, 7);
    EXPECT_EQ(found[0].cityName, "岚渠市");
    EXPECT_GT(found[0].size, 10000);
    EXPECT_TRUE(search("别处").empty());
    ASSERT_EQ(ratio(), 0);

    ASSERT_TRUE(offline.start(7));
    EXPECT_FALSE(offline.start(7));  // already running
    ASSERT_TRUE(waitFor([&] { return ratio() == 100; }));
    auto info = offline.getUpdateInfo(7);
    EXPECT_EQ(info->status, OfflineMapStatus::Finished);
    EXPECT_EQ(info->cityName, "岚渠市");
    EXPECT_EQ(info->size, found[0].size);
    ASSERT_TRUE(info->pt.has_value());
    EXPECT_NEAR(info->pt->latitude, 30.2515, 0.001);
    EXPECT_NEAR(info->pt->longitude, 120.147, 0.001);
    EXPECT_EQ(packageFiles(), QStringList{"7.mbtiles"});
    ASSERT_FALSE(heard.events.empty());
    for (const auto& [kind, city] : heard.events) {
        EXPECT_EQ(kind, OfflineStateUpdate);
        EXPECT_EQ(city, 7);
    }

    // The network goes: the server stops and reachability says none.
    server.stop();
    Reachability::setForcedStatus(Reachability::Status::NotReachable);
    auto source = MapView::defaultTileSource();
    ASSERT_TRUE(source);
    const TileKey inPackage = mercator::tileForMapPoint(mercator::mapPointForCoordinate(*info->pt), 12);
    const TileKey deeper = mercator::tileForMapPoint(mercator::mapPointForCoordinate(*info->pt), 14);
    EXPECT_FALSE(source->cachedTile(inPackage));
    std::optional<std::shared_ptr<Image>> packaged, online;
    source->loadTile(inPackage, [&](std::shared_ptr<Image> tile) { packaged = tile; });
    source->loadTile(deeper, [&](std::shared_ptr<Image> tile) { online = tile; });
    ASSERT_TRUE(waitFor([&] { return packaged.has_value() && online.has_value(); }));
    ASSERT_TRUE(*packaged);
    EXPECT_EQ((*packaged)->size().width, 512);
    EXPECT_FALSE(*online);  // not in the package, and no server
    EXPECT_EQ(source->cachedTile(inPackage), *packaged);

    // The same package is found again, without the server, by a fresh look at the folder.
    OfflineMapService::reset();
    const auto again = search("岚渠");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].cityID, 7);
    EXPECT_EQ(ratio(), 100);

    ASSERT_TRUE(offline.remove(7));
    EXPECT_TRUE(packageFiles().isEmpty());
    EXPECT_FALSE(offline.getUpdateInfo(7).has_value());
    EXPECT_FALSE(offline.remove(7));
}

TEST_F(OfflineMapTest, CutOrFailedDownloadLeavesNoPackageAndReportsTheError) {
    ASSERT_EQ(search("岚渠市").size(), 1u);
    const std::string package = service->answer(getOf("/map/offline/7.mbtiles"))->body;
    struct Case {
        const char* name;
        devserver::Answer answer;
    };
    devserver::Answer cut = devserver::Answer::text(package, "application/vnd.sqlite3");
    cut.cutAfter = static_cast<long long>(package.size() / 2);
    const std::vector<Case> cases = {
        {"cut half-way", cut},
        {"not a package", devserver::Answer::text(std::string(5000, 'x'), "application/vnd.sqlite3")},
        {"server error", devserver::Answer::text("busy", "text/plain", 503)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/map/offline/7.mbtiles", c.answer);
        heard.events.clear();
        ASSERT_TRUE(offline.start(7));
        ASSERT_TRUE(waitFor([&] {
            return std::count(heard.events.begin(), heard.events.end(), std::make_pair(int(OfflineStateError), 7)) == 1;
        }));
        pf::runloop::processEvents();
        EXPECT_EQ(heard.events.back(), std::make_pair(int(OfflineStateUpdate), 7));
        EXPECT_EQ(ratio(), 0);
        EXPECT_EQ(offline.getUpdateInfo(7)->status, OfflineMapStatus::None);
        EXPECT_TRUE(packageFiles().isEmpty()) << packageFiles().join(",").toStdString();
    }
}

TEST_F(OfflineMapTest, PauseKeepsTheRatioAndLeavesNoFileUnknownCitiesAreRefused) {
    EXPECT_FALSE(offline.start(7));  // not searched yet
    ASSERT_EQ(search("岚渠").size(), 1u);
    EXPECT_FALSE(offline.start(8));
    const std::string package = service->answer(getOf("/map/offline/7.mbtiles"))->body;
    devserver::Answer slow = devserver::Answer::text(package, "application/vnd.sqlite3");
    slow.bytesPerSecond = static_cast<double>(package.size()) / 10;  // ten seconds
    server.answer("GET", "/map/offline/7.mbtiles", slow);
    ASSERT_TRUE(offline.start(7));
    ASSERT_TRUE(waitFor([&] { return ratio() > 0; }));
    const int reached = ratio();
    EXPECT_LT(reached, 100);
    ASSERT_TRUE(offline.pause(7));
    EXPECT_FALSE(offline.pause(7));
    pf::runloop::processEvents();
    EXPECT_EQ(offline.getUpdateInfo(7)->status, OfflineMapStatus::Paused);
    EXPECT_EQ(ratio(), reached);
    EXPECT_TRUE(packageFiles().isEmpty());
    ASSERT_TRUE(offline.remove(7));
    EXPECT_EQ(ratio(), 0);
}

TEST_F(OfflineMapTest, ACityListWithValuesOfTheWrongKindKeepsTheCitiesItCanRead) {
    struct Case {
        const char* what;
        const char* list;
        const char* searched;
        std::vector<std::pair<int, qint64>> found;  // ids and sizes
    };
    const Case cases[] = {
        {"a name that is a number",
         R"({"cities":[{"id":7,"name":5,"package":"7.mbtiles"},{"id":8,"name":"岚渠新区","size":900,"package":"8.mbtiles"}]})",
         "岚渠", {{8, 900}}},
        {"a name that is null", R"({"cities":[{"id":7,"name":null,"size":900,"package":"7.mbtiles"}]})", "岚渠", {}},
        {"a size and a centre of the wrong kind",
         R"({"cities":[{"id":7,"name":"岚渠市","size":"big","centre":"here","package":"7.mbtiles"}]})", "岚渠", {{7, 0}}},
        {"a size out of range", R"({"cities":[{"id":7,"name":"岚渠市","size":-1e300,"package":"7.mbtiles"}]})", "岚渠",
         {{7, 0}}},
        {"entries that cannot be read beside one that can",
         R"({"cities":[1,null,"x",[],{"id":"7","name":"岚渠市","package":"7.mbtiles"},{"id":8,"name":"岚渠新区","package":5},)"
         R"({"id":1e20,"name":"岚渠北","package":"1.mbtiles"},{"id":4294967303,"name":"岚渠南","package":"2.mbtiles"},)"
         R"({"id":9,"name":"岚渠东","package":"9.mbtiles","centre":[1e9,2],"size":12}]})",
         "岚渠", {{9, 12}}},
        {"a list that is a number", R"({"cities":5})", "岚渠", {}},
        {"a list at the top", R"([{"id":7,"name":"岚渠市","package":"7.mbtiles"}])", "岚渠", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.answer("GET", "/map/offline/cities.json", devserver::Answer::json(c.list));
        OfflineMapService::reset();
        std::vector<std::pair<int, qint64>> found;
        for (const OfflineCityRecord& r : search(QString::fromUtf8(c.searched))) found.emplace_back(r.cityID, r.size);
        EXPECT_EQ(found, c.found);
    }
    // What is known of a city read from such a list: its name and size, and no centre out of the world.
    server.answer("GET", "/map/offline/cities.json", devserver::Answer::json(cases[4].list));
    OfflineMapService::reset();
    ASSERT_EQ(search("岚渠东").size(), 1u);
    const auto info = offline.getUpdateInfo(9);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->cityName, "岚渠东");
    EXPECT_EQ(info->serversize, 12);
    EXPECT_FALSE(info->pt.has_value());
}

}  // namespace

namespace {

// An offline package "9.mbtiles" at zoom 12 with the tiles given.
void writePackage(const std::vector<std::pair<TileKey, std::string>>& tiles) {
    QDir().mkpath(OfflineMapService::packageFolder());
    const QString path = OfflineMapService::packageFolder() + QStringLiteral("/9.mbtiles");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE metadata (name TEXT, value TEXT);"
                 "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
                 "INSERT INTO metadata VALUES ('name', '巨图'), ('minzoom', '12'), ('maxzoom', '12');",
                 nullptr, nullptr, nullptr);
    for (const auto& [key, picture] : tiles) {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
        sqlite3_bind_int(insert, 1, key.zoom);
        sqlite3_bind_int(insert, 2, key.x);
        sqlite3_bind_int(insert, 3, (1 << key.zoom) - 1 - key.y);
        sqlite3_bind_blob(insert, 4, picture.data(), static_cast<int>(picture.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// An offline package of kTiles tiles in a row at zoom 12, each the same picture; answers their
// keys in order.
constexpr int kTiles = 30;
std::vector<TileKey> writeRowPackage(const std::string& picture) {
    std::vector<std::pair<TileKey, std::string>> tiles;
    std::vector<TileKey> keys;
    for (int i = 0; i < kTiles; ++i) {
        keys.push_back({12, 3400 + i, 1700});
        tiles.emplace_back(keys.back(), picture);
    }
    writePackage(tiles);
    return keys;
}

// The tile as the source loads it (nothing when it does not come).
std::shared_ptr<Image> loadTile(PackageTileSource& source, const TileKey& key) {
    std::shared_ptr<Image> tile;
    bool done = false;
    source.loadTile(key, [&](std::shared_ptr<Image> image) {
        tile = std::move(image);
        done = true;
    });
    EXPECT_TRUE(pf::runloop::runUntil([&] { return done; }, 10000));
    return tile;
}

// An offline package whose tiles are pictures far larger than a tile is drawn: each is decoded at
// the size it is drawn (512 pixels for 256 points), and the tiles kept in memory stay within a
// bound in bytes, the oldest going first.
TEST_F(OfflineMapTest, PackageTilesAreDecodedAtTheirDrawnSizeAndKeptWithinABoundInBytes) {
    const std::vector<TileKey> keys = writeRowPackage(devserver::hostile::png(2048, 2048));
    PackageTileSource source(nullptr);
    for (const TileKey& key : keys) {
        const std::shared_ptr<Image> tile = loadTile(source, key);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->bitmap().size(), QSize(512, 512));
    }
    qint64 kept = 0;
    for (const TileKey& key : keys) {
        if (auto tile = source.cachedTile(key)) kept += tile->bitmap().sizeInBytes();
    }
    EXPECT_LE(kept, 24LL * 1024 * 1024);
    EXPECT_EQ(source.cachedTile(keys.front()), nullptr) << "the oldest tile went first";
    EXPECT_NE(source.cachedTile(keys.back()), nullptr);
}

// A tile that the map keeps drawing (read from the cache between loads) stays in memory while
// tiles loaded after it but not drawn since go first.
TEST_F(OfflineMapTest, PackageTilesDrawnAgainStayWhileOthersGo) {
    const std::vector<TileKey> keys = writeRowPackage(devserver::hostile::png(2048, 2048));
    PackageTileSource source(nullptr);
    ASSERT_NE(loadTile(source, keys.front()), nullptr);
    for (size_t i = 1; i < keys.size(); ++i) {
        ASSERT_NE(loadTile(source, keys[i]), nullptr);
        ASSERT_NE(source.cachedTile(keys.front()), nullptr) << "after tile " << i;
    }
    EXPECT_EQ(source.cachedTile(keys[1]), nullptr) << "the least recently drawn tile went first";
    EXPECT_NE(source.cachedTile(keys.back()), nullptr);
}

// A PNG of one colour.
std::string plainPng(int side, const QColor& colour) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// An offline package whose first rows of tiles are pictures of far too much decoding work (JPEGs of
// 40,000 scans that change nothing, each within the tile's byte cap and passing every header
// check): the map shows the package's other tiles, and leaves those squares blank.
TEST_F(OfflineMapTest, TilesOfTooMuchDecodingWorkStayBlankAndTheMapShowsItsOtherTiles) {
    pf::Window window;
    auto map = std::make_shared<MapView>(Rect{0, 0, 320, 568});
    map->setCenterCoordinate({30.25, 120.16});
    // Zoomed out past the package's one zoom: its tiles are drawn smaller, so more of them show.
    map->setZoomLevel(10);
    const std::vector<TileKey> shown = mercator::tilesCovering(map->visibleMapRect(), 12);
    ASSERT_GE(shown.size(), 12u);
    // Rows from the north-west, as the map asks for them: all but the last are heavy.
    const int lastRow = shown.back().y;
    const QColor plain(40, 160, 90);
    const std::string heavy = devserver::hostile::scanHeavyJpeg(1024, 1024, 40000);
    ASSERT_LT(heavy.size(), size_t(mbtiles::maxTileBytes));
    std::vector<std::pair<TileKey, std::string>> tiles;
    for (const TileKey& key : shown) tiles.emplace_back(key, key.y == lastRow ? plainPng(512, plain) : heavy);
    writePackage(tiles);
    auto source = std::make_shared<PackageTileSource>(nullptr);
    ASSERT_NE(loadTile(*source, shown.back()), nullptr) << "the package is in place";
    map->setTileSource(source);
    window.addSubview(map);
    window.makeKeyAndVisible();
    window.layoutIfNeeded();
    ASSERT_TRUE(waitFor([&] { return map->pendingTileCount() == 0; })) << "every tile answered";

    const QImage drawn = Renderer::renderView(*map);
    int plainSeen = 0, heavySeen = 0;
    for (const TileKey& key : shown) {
        const MapRect r = mercator::mapRectForTile(key);
        const Point p = map->convertCoordinateToPoint(
            mercator::coordinateForMapPoint({r.x + r.width / 2, r.y + r.height / 2}), map.get());
        if (p.x < 1 || p.y < 1 || p.x > 319 || p.y > 567) continue;
        SCOPED_TRACE(testing::Message() << "tile " << key.x << "," << key.y);
        const QColor seen = drawn.pixelColor(int(p.x * 2), int(p.y * 2));
        if (key.y == lastRow) {
            EXPECT_EQ(seen, plain);
            ++plainSeen;
        } else {
            EXPECT_EQ(seen, MapView::backgroundTint().toQColor());
            ++heavySeen;
        }
    }
    EXPECT_GT(plainSeen, 0);
    EXPECT_GT(heavySeen, 0);
}

}  // namespace
