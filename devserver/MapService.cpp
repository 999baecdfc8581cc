/*
 * Mounts one map service on the server and sends each request path to the handler that answers it.
 * `mount` loads the map, builds a single MapService and registers the same answering lambda under
 * three path prefixes, so every prefix shares one tile renderer and one set of offline packages.
 * `answer` tries fixed prefixes and exact paths in a set order, then the conversion services, and
 * otherwise ends with a 404 text answer. Tile paths are parsed and range-checked here before the
 * renderer draws a PNG or returns a kept one.
 */
#include "devserver/MapService.h"

#include "devserver/MapAnswers.h"
#include "devserver/MapTiles.h"
#include "devserver/OfflinePackage.h"

namespace devserver::map {

bool MapService::mount(DevServer& server, const std::string& dataDir, const std::string& tag, std::string* error) {
    auto data = MapData::load(dataDir, error);
    // A null map means nothing is registered and false is returned.
    if (!data) return false;
    auto service = std::make_shared<MapService>(std::move(data));
    // The offline settings are set before any prefix is registered, so the first request already
    // finds the packages.
    service->setOfflineSettings(readOfflineSettings(dataDir));
    server.addService("/map/", [service](const Request& r) { return service->answer(r); }, tag);
    server.addService("/kavrent/temp/geoconv/v1/", [service](const Request& r) { return service->answer(r); }, tag);
    server.addService("/mobile/webapp/", [service](const Request& r) { return service->answer(r); }, tag);
    return true;
}

MapService::MapService(std::shared_ptr<const MapData> data)
    : data_(std::move(data)), tiles_(std::make_unique<TileRenderer>(data_, minimumTileZoom, maximumTileZoom)) {}

MapService::~MapService() = default;

void MapService::setOfflineSettings(const OfflineSettings& settings) {
    // The packages are built outside the lock; only the pointer swap is guarded, so answering
    // threads wait just for that assignment.
    auto packages = std::make_shared<OfflinePackages>(data_, *tiles_, settings);
    const std::lock_guard<std::mutex> lock(offlineMutex_);
    offline_ = std::move(packages);
}

std::optional<Answer> MapService::answer(const Request& r) const {
    const std::string& path = r.path;
    // True only when the path starts with the prefix, leaving the remainder in `rest`;
    // "/map/tile/12/3/4.png" gives "12/3/4.png".
    auto after = [&](const std::string& prefix, std::string* rest) {
        if (path.rfind(prefix, 0) != 0) return false;
        *rest = path.substr(prefix.size());
        return true;
    };
    std::string rest;
    if (after("/map/tile/", &rest)) return tile(rest);
    if (after("/map/osrm/", &rest)) return route(r, rest);
    if (path == "/map/otp/plan") return plan(r);
    if (path == "/map/nominatim/search") return search(r);
    if (path == "/map/nominatim/reverse") return reverse(r);
    if (path == "/map/navi") return navigation(r);
    // A copy of the shared pointer is taken under the lock, so a concurrent `setOfflineSettings`
    // can replace the packages without freeing them mid-answer; with no packages the request falls
    // through to the checks below.
    if (path.rfind("/map/offline/", 0) == 0) {
        std::shared_ptr<OfflinePackages> offline;
        {
            const std::lock_guard<std::mutex> lock(offlineMutex_);
            offline = offline_;
        }
        if (offline) return offline->answer(r);
    }
    if (after("/mobile/webapp/place/linesearch/", &rest)) return lineSearchPage(rest);

    // Paths not matched above, including unknown "/map/" ones, get one last try as conversion
    // requests before the 404.
    if (auto converted = convert(r)) return converted;
    return Answer::text("not found: " + path + "\n", "text/plain", 404);
}

// The tiles (drawn by MapTiles.h).
Answer MapService::tile(const std::string& rest) const {
    // "{z}/{x}/{y}.png" or "{z}/{x}/{y}@2x.png"
    const auto parts = split(rest, '/');
    int z = 0, x = 0, y = 0, scale = 1;
    // Only three parts ending in ".png" are accepted; an "@2x" before ".png" is stripped and
    // doubles the scale.
    if (parts.size() == 3) {
        std::string last = parts[2];
        bool ok = last.size() > 4 && last.compare(last.size() - 4, 4, ".png") == 0;
        if (ok) last = last.substr(0, last.size() - 4);
        if (ok && last.size() > 3 && last.compare(last.size() - 3, 3, "@2x") == 0) {
            scale = 2;
            last = last.substr(0, last.size() - 3);
        }
        double dz = 0, dx = 0, dy = 0;
        if (ok && parseNumber(parts[0], &dz) && parseNumber(parts[1], &dx) && parseNumber(last, &dy)) {
            z = static_cast<int>(dz);
            x = static_cast<int>(dx);
            y = static_cast<int>(dy);
            // n is the tile count per side, 2^z; a zoom outside 0..30 gives 0 so the check below
            // fails. For z=3, x and y may be 0..7.
            const long long n = z >= 0 && z <= 30 ? (1LL << z) : 0;
            // Comparing the doubles with their truncated ints refuses fractions such as "3.5",
            // which the casts would otherwise turn into 3.
            if (dz == z && dx == x && dy == y && n > 0 && x >= 0 && y >= 0 && x < n && y < n) {
                return Answer{200, tiles_->png(z, x, y, scale), "image/png"};
            }
        }
    }
    return Answer::text("no such tile: " + rest + "\n", "text/plain", 404);
}

}  // namespace devserver::map
