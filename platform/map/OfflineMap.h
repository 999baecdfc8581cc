#pragma once
// Offline city maps: a city's tiles packed in one MBTiles file (SQLite with the tables "tiles" and
// "metadata"), downloaded with progress from the offline-map server and read by every map view
// once it is in place, so the map shows without a network.
//
// The offline-map server (MapServiceAddresses::offlineServer) answers "{base}cities.json" with
//   {"cities": [{"id": 1, "name": "...", "size": bytes, "centre": [lat, lng], "package": "1.mbtiles"}]}
// where "package" is an address relative to the base (or a whole one). Packages live in the app
// home's "Library/OfflineMaps" folder as "{id}.mbtiles". Packages are outside input: a download
// goes into a staging file and is put in place only once it is complete and passes
// `mbtiles::checkPackage` (run on the background queue); the packages at rest are checked the
// same way on first use, and until then none counts as in place (tiles asked for meanwhile, and
// searches, wait for the check). A package at rest that fails is moved to "SetAside" with the
// reason in the log, and the delegates hear OfflineStateError for it (at the next search when
// none listens at the time).
//
// OfflineMapService is a handle on the process-wide state of the packages: any number of handles
// may exist, each with its own delegate, and a download goes on when the handle that started it
// is gone. Every callback arrives on the main run loop; the handles are main-thread objects.

#include "platform/map/MapGeometry.h"
#include "platform/map/MapTileSource.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace pf {

// The kinds of state change that the delegate hears, with the city id.
enum OfflineMapStateKind : int {
    OfflineStateUpdate = 0,      // progress or status of a city's package changed
    OfflineStateError = 3,       // a download failed, or a package failed its check (it is not there)
    OfflineStateNewVersion = 4,  // the server has a newer package than the one in place
    OfflineStateImported = 5,    // a package was put in place from outside a download
};

enum class OfflineMapStatus { None, Downloading, Paused, Finished };

struct OfflineCityRecord {
    int cityID = 0;
    QString cityName;
    qint64 size = 0;  // the package's size in bytes
};

struct OfflineUpdateElement {
    int cityID = 0;
    QString cityName;
    qint64 size = 0;        // bytes in place (or downloaded so far)
    qint64 serversize = 0;  // the package's size on the server
    int ratio = 0;          // percent, 0 to 100; 100 only for a package in place
    OfflineMapStatus status = OfflineMapStatus::None;
    bool update = false;    // a newer package waits on the server
    std::optional<LocationCoordinate2D> pt;  // the city's centre, when known
};

class OfflineMapDelegate : public virtual Trackable {
public:
    virtual void onGetOfflineMapState(int type, int state) = 0;
};

class OfflineMapService {
public:
    OfflineMapService();
    ~OfflineMapService();
    OfflineMapService(const OfflineMapService&) = delete;
    OfflineMapService& operator=(const OfflineMapService&) = delete;

    // Not owned; cleared when the delegate goes away.
    void setDelegate(OfflineMapDelegate* delegate) { delegate_ = Weak<OfflineMapDelegate>(delegate); }
    OfflineMapDelegate* delegate() const { return delegate_.get(); }

    // The cities whose name holds `name`, from the server's list; without an answer, from the
    // packages in place. `done` runs once on the main run loop (also when this handle is gone).
    using SearchCompletion = std::function<void(std::vector<OfflineCityRecord>)>;
    void searchCity(const QString& name, SearchCompletion done);

    // Starts (or restarts) the download of a city found by a search; false for an unknown city or
    // one that is downloading. A city whose package is in place reports its state again.
    bool start(int cityID);
    // Stops a running download (a later start begins again); false when none runs.
    bool pause(int cityID);
    // Stops any download of the city and removes its package; false when there was nothing.
    bool remove(int cityID);

    std::optional<OfflineUpdateElement> getUpdateInfo(int cityID) const;
    std::vector<OfflineUpdateElement> getAllUpdateInfo() const;

    // The largest package taken: a download that passes it fails as it arrives.
    static constexpr qint64 maximumPackageBytes = 1LL << 30;

    // The folder of the packages.
    static QString packageFolder();
    // Forgets every download and the cached list (tests starting clean); files stay.
    static void reset();

private:
    Weak<OfflineMapDelegate> delegate_;
};

// Reads tiles from the packages in place and the rest from another source (the online tiles).
// Package tiles are read on the background queue and kept in memory.
class PackageTileSource : public MapTileSource {
public:
    explicit PackageTileSource(std::shared_ptr<MapTileSource> online);

    int minimumZoom() const override;
    int maximumZoom() const override;
    std::shared_ptr<Image> cachedTile(const TileKey& tile) const override;
    void loadTile(const TileKey& tile, Completion done) override;

    MapTileSource* online() const { return online_.get(); }

private:
    std::shared_ptr<MapTileSource> online_;
};

namespace mbtiles {

struct Metadata {
    QString name;
    int minZoom = 0;
    int maxZoom = -1;
    std::optional<LocationCoordinate2D> centre;  // "center": "lon,lat[,zoom]"
    // "bounds": west, south, east, north
    std::optional<std::array<double, 4>> bounds;
};

// The most bytes a tile may hold; a larger one is refused unread.
constexpr qint64 maxTileBytes = 2 * 1024 * 1024;

struct Check {
    std::optional<Metadata> metadata;  // the package can be used
    QString failure;                   // else why not, in words for the log
};

// Checks a package before it is used: "tiles" and "metadata" are stored tables (never views) with
// their columns, the file passes a quick integrity check, and the metadata reads. Each check is
// bounded in work, so a hostile file ends as a failure, never as a hang. Any thread; blocks.
[[nodiscard]] Check checkPackage(const QString& path);
// The metadata of a package that passes the check, or nothing.
[[nodiscard]] std::optional<Metadata> readMetadata(const QString& path);
// The bytes of a tile (XYZ numbering), or empty: also for a tile over `maxTileBytes` (refused by
// its stored length, before it is read) and for a read over its bound of work. Any thread; blocks.
[[nodiscard]] QByteArray readTile(const QString& path, const TileKey& tile);

}  // namespace mbtiles

}  // namespace pf
