#pragma once
// The devserver's map service: it answers, from the demo city's map (MapData), the open protocols
// that the app's map kit speaks, under "/map/":
//   tile/{z}/{x}/{y}.png, tile/{z}/{x}/{y}@2x.png   XYZ raster tiles, drawn on demand and cached
//                                                   (zoom 10–18 over the city; blank elsewhere)
//   osrm/route/v1/{profile}/{lon},{lat};...         the OSRM route API (driving, walking)
//   otp/plan                                        OpenTripPlanner's plan API (buses and walks)
//   nominatim/search, nominatim/reverse             Nominatim (format jsonv2)
//   navi                                            the web navigation page
//   offline/cities.json, offline/{id}.mbtiles       the offline city map (OfflinePackage.h)
//   convert/ag/coord/convert, mars/transgps.aspx     coordinate conversion services
// and the conversion of the request path "/kavrent/temp/geoconv/v1/", and the map vendor's mobile
// line-search page "/mobile/webapp/place/linesearch/.../end=word%3D{place}". Step instructions and names
// are Chinese. Called on the server's threads; everything but the tile cache is read-only.
// One file a role: MapService.cpp (mounting, the paths, tiles), MapConversion.cpp, MapRoutes.cpp,
// MapPlans.cpp, MapAddresses.cpp and MapWebPages.cpp; what they share is in MapAnswers.h.

#include "devserver/DevServer.h"
#include "devserver/MapData.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace devserver::map {

class TileRenderer;
class OfflinePackages;
struct OfflineSettings;

class MapService {
public:
    // Loads the map of the data folder and mounts the service on the server; answers false (and
    // mounts nothing) when the folder has no map.
    static bool mount(DevServer& server, const std::string& dataDir, const std::string& tag = {},
                      std::string* error = nullptr);

    explicit MapService(std::shared_ptr<const MapData> data);
    ~MapService();

    // The answer for a request under the service's paths, or no value for any other path.
    std::optional<Answer> answer(const Request& request) const;

    Answer route(const Request& request, const std::string& rest) const;
    Answer plan(const Request& request) const;
    Answer search(const Request& request) const;
    Answer reverse(const Request& request) const;
    Answer tile(const std::string& rest) const;
    Answer navigation(const Request& request) const;
    Answer lineSearchPage(const std::string& rest) const;
    // The coordinate conversion services' answer, or no value for any other path.
    std::optional<Answer> convert(const Request& request) const;
    const MapData& data() const { return *data_; }
    // Serves the offline city map with these settings.
    void setOfflineSettings(const OfflineSettings& settings);

    static constexpr int minimumTileZoom = 10;
    static constexpr int maximumTileZoom = 18;

private:
    std::shared_ptr<const MapData> data_;
    std::unique_ptr<TileRenderer> tiles_;
    // Replaced by `setOfflineSettings` while server threads may be answering: each answer takes
    // its own reference under the lock.
    mutable std::mutex offlineMutex_;
    std::shared_ptr<OfflinePackages> offline_;
};

// Google's encoded polyline (5 decimals) of the points.
std::string encodePolyline(const std::vector<LatLng>& points);
// The national offset of a WGS-84 point (the conversion services' answer).
LatLng offsetFromDevice(LatLng device);

}  // namespace devserver::map
