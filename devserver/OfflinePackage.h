#pragma once
// The offline city map of the demo city: its tiles packed into one MBTiles file (SQLite with the
// tables "metadata" and "tiles", rows numbered from the south), and the list of offline cities
// that the app's map kit searches. Served by the map service under "/map/offline/":
//   cities.json       {"cities": [{"id", "name", "size", "centre": [lat, lng], "package"}]}
//   {id}.mbtiles      the package (application/vnd.sqlite3)
// The settings come from the data folder's "map/offline.json" ({"id", "name", "minZoom",
// "maxZoom", "bytesPerSecond", "holdAt"}); without it the city is id 1 at zooms 10–15, sent at full
// speed.
// The package is packed on its first request and kept.

#include "devserver/DevServer.h"
#include "devserver/MapData.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace devserver::map {

class TileRenderer;

struct OfflineSettings {
    int id = 1;
    std::string name;         // the city's name in the list ("" : the map's city)
    int minZoom = 10;
    int maxZoom = 15;
    double bytesPerSecond = 0;  // > 0: the package is sent at about this rate
    double holdAt = 0;          // where the package stops when downloads are held (DevServer.h)
};

// Reads "map/offline.json" of the data folder (defaults where it is absent or a key is missing).
OfflineSettings readOfflineSettings(const std::string& dataDir);

// Packs the tiles (512-pixel "@2x" PNGs) of every zoom in the range over the map's bounds into
// the bytes of an MBTiles file; `error` says why when it cannot.
std::optional<std::string> packMBTiles(const MapData& data, TileRenderer& tiles, int minZoom, int maxZoom,
                                       const std::string& name, std::string* error = nullptr);

class OfflinePackages {
public:
    OfflinePackages(std::shared_ptr<const MapData> data, TileRenderer& tiles, OfflineSettings settings);
    // The answer under "/map/offline/", or no value for other paths.
    std::optional<Answer> answer(const Request& request);
    // The packed file (packed now if need be); empty when packing failed.
    std::string package();

private:
    std::shared_ptr<const MapData> data_;
    TileRenderer& tiles_;
    OfflineSettings settings_;
    std::mutex mutex_;
    std::optional<std::string> package_;
};

}  // namespace devserver::map
