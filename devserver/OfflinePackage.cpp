/*
 * Builds the demo city's offline map as an MBTiles file and serves it with a city list.
 * readOfflineSettings loads the zoom and download settings; packMBTiles renders every tile of the
 * map's bounds at each zoom into a temporary SQLite file and returns its bytes; OfflinePackages
 * packs once under a lock and answers both the list and the file from the kept bytes.
 */
#include "devserver/OfflinePackage.h"

#include "devserver/MapTiles.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver::map {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Web Mercator tile column: at zoom 1, longitude 0 gives (180 / 360) × 2 = 1, so column 1.
int tileX(double lng, int zoom) { return static_cast<int>(std::floor((lng + 180.0) / 360.0 * (1 << zoom))); }

// Tile row counted from the north: latitude 0 gives log(0 + 1) = 0, so row 2^zoom / 2, and
// northern latitudes give smaller rows.
int tileY(double lat, int zoom) {
    const double r = lat * kPi / 180.0;
    return static_cast<int>(std::floor((1.0 - std::log(std::tan(r) + 1.0 / std::cos(r)) / kPi) / 2.0 * (1 << zoom)));
}

std::string number(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

}  // namespace

OfflineSettings readOfflineSettings(const std::string& dataDir) {
    OfflineSettings s;
    std::ifstream in(std::filesystem::path(dataDir) / "map" / "offline.json");
    if (!in) return s;
    // Parsed without exceptions: a missing or malformed file keeps every default, and each key
    // falls back to its default when absent.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) return s;
    s.id = j.value("id", s.id);
    s.name = j.value("name", s.name);
    s.minZoom = j.value("minZoom", s.minZoom);
    s.maxZoom = j.value("maxZoom", s.maxZoom);
    s.bytesPerSecond = j.value("bytesPerSecond", s.bytesPerSecond);
    s.holdAt = j.value("holdAt", s.holdAt);
    return s;
}

std::optional<std::string> packMBTiles(const MapData& data, TileRenderer& tiles, int minZoom, int maxZoom,
                                       const std::string& name, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The folder and the package file in it are removed when dir goes out of scope, so the bytes
    // are read back before returning.
    QTemporaryDir dir;
    if (!dir.isValid()) return fail("no temporary folder");
    const std::string path = dir.filePath(QStringLiteral("package.mbtiles")).toStdString();
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        // sqlite3_open can hand back a handle even when it fails, so the handle is closed here
        // too.
        sqlite3_close(db);
        return fail("cannot make the package file");
    }
    auto exec = [&](const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
    // Each step runs only if the previous ones succeeded; one transaction wraps all inserts, with
    // journalling off for a file that is read once and removed.
    bool ok = exec("PRAGMA journal_mode=OFF") &&
              exec("CREATE TABLE metadata (name TEXT, value TEXT)") &&
              exec("CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB)") &&
              exec("CREATE UNIQUE INDEX tile_index ON tiles (zoom_level, tile_column, tile_row)") && exec("BEGIN");
    const LatLng sw = data.southWest, ne = data.northEast;
    const double centreLat = (sw.lat + ne.lat) / 2, centreLng = (sw.lng + ne.lng) / 2;
    sqlite3_stmt* meta = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO metadata VALUES (?, ?)", -1, &meta, nullptr) == SQLITE_OK;
    // Bounds are listed as lng,lat of the south-west corner, then of the north-east corner; the
    // centre is lng,lat plus a zoom three above minZoom, which is 13 with the default 10–15.
    const std::vector<std::pair<std::string, std::string>> values = {
        {"name", name},
        {"format", "png"},
        {"type", "baselayer"},
        {"version", "1"},
        {"description", name + " 离线地图"},
        {"minzoom", std::to_string(minZoom)},
        {"maxzoom", std::to_string(maxZoom)},
        {"bounds", number(sw.lng) + "," + number(sw.lat) + "," + number(ne.lng) + "," + number(ne.lat)},
        {"center", number(centreLng) + "," + number(centreLat) + "," + std::to_string(minZoom + 3)},
    };
    for (const auto& [k, v] : values) {
        if (!ok) break;
        // SQLITE_TRANSIENT makes SQLite copy each text, and reset lets the one statement be reused
        // for the next pair.
        sqlite3_bind_text(meta, 1, k.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(meta, 2, v.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(meta) == SQLITE_DONE;
        sqlite3_reset(meta);
    }
    sqlite3_finalize(meta);
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?, ?, ?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (int z = minZoom; ok && z <= maxZoom; ++z) {
        for (int x = tileX(sw.lng, z); ok && x <= tileX(ne.lng, z); ++x) {
            // Rows run from the north-east latitude to the south-west one because tileY grows
            // southwards.
            for (int y = tileY(ne.lat, z); ok && y <= tileY(sw.lat, z); ++y) {
                const std::string png = tiles.png(z, x, y, 2);
                sqlite3_bind_int(insert, 1, z);
                sqlite3_bind_int(insert, 2, x);
                // MBTiles numbers rows from the south: at zoom 1, row 0 from the north is stored
                // as row 1.
                sqlite3_bind_int(insert, 3, (1 << z) - 1 - y);
                sqlite3_bind_blob(insert, 4, png.data(), static_cast<int>(png.size()), SQLITE_TRANSIENT);
                ok = sqlite3_step(insert) == SQLITE_DONE;
                sqlite3_reset(insert);
            }
        }
    }
    sqlite3_finalize(insert);
    ok = ok && exec("COMMIT");
    sqlite3_close(db);
    if (!ok) return fail("cannot write the package");
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

OfflinePackages::OfflinePackages(std::shared_ptr<const MapData> data, TileRenderer& tiles, OfflineSettings settings)
    : data_(std::move(data)), tiles_(tiles), settings_(std::move(settings)) {
    if (settings_.name.empty()) settings_.name = data_->city;
}

std::string OfflinePackages::package() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!package_) {
        // A failed packing is kept as an empty string, so later calls return it without packing
        // again.
        package_ = packMBTiles(*data_, tiles_, settings_.minZoom, settings_.maxZoom, settings_.name).value_or(std::string());
    }
    return *package_;
}

std::optional<Answer> OfflinePackages::answer(const Request& r) {
    const std::string prefix = "/map/offline/";
    if (r.path.rfind(prefix, 0) != 0) return std::nullopt;
    // Only GET and HEAD are served; other methods fall through to other services.
    if (r.method != "GET" && r.method != "HEAD") return std::nullopt;
    const std::string rest = r.path.substr(prefix.size());
    const std::string packageName = std::to_string(settings_.id) + ".mbtiles";
    if (rest == "cities.json") {
        // The list packs the file first because it reports the package's byte size.
        const std::string bytes = package();
        if (bytes.empty()) return Answer::text("cannot pack the offline map\n", "text/plain", 500);
        nlohmann::ordered_json city = {
            {"id", settings_.id},
            {"name", settings_.name},
            {"size", bytes.size()},
            {"centre", {(data_->southWest.lat + data_->northEast.lat) / 2, (data_->southWest.lng + data_->northEast.lng) / 2}},
            {"package", packageName},
        };
        return Answer::json(nlohmann::ordered_json{{"cities", {city}}}.dump());
    }
    if (rest == packageName) {
        Answer a = Answer::text(package(), "application/vnd.sqlite3");
        if (a.body.empty()) return Answer::text("cannot pack the offline map\n", "text/plain", 500);
        // The rate and hold point come from the settings and apply only to the package download.
        a.bytesPerSecond = settings_.bytesPerSecond;
        a.holdAt = settings_.holdAt;
        return a;
    }
    // Unknown names under the prefix get 404 rather than no value.
    return Answer::text("no such offline city\n", "text/plain", 404);
}

}  // namespace devserver::map
