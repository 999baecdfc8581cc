#include "platform/map/OfflineMap.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/RunLoop.h"
#include "platform/map/MapServices.h"
#include "platform/map/OfflineCatalogue.h"
#include "platform/net/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <deque>

namespace pf {

namespace mbtiles {

namespace {

// A read-only connection that closes itself.
struct Db {
    sqlite3* db = nullptr;
    explicit Db(const QString& path) {
        if (!QFileInfo(path).isFile()) return;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Db() { sqlite3_close(db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
};

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

QString columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

std::vector<double> numbers(const QString& text) {
    std::vector<double> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        if (!ok) return {};
        out.push_back(v);
    }
    return out;
}

}  // namespace

std::optional<Metadata> readMetadata(const QString& path) {
    Db db(path);
    if (!db.db) return std::nullopt;
    // A package needs both tables.
    Statement tiles(db.db, "SELECT 1 FROM tiles LIMIT 1");
    if (!tiles.stmt || sqlite3_step(tiles.stmt) == SQLITE_ERROR) return std::nullopt;
    Statement meta(db.db, "SELECT name, value FROM metadata");
    if (!meta.stmt) return std::nullopt;
    Metadata m;
    int rc;
    while ((rc = sqlite3_step(meta.stmt)) == SQLITE_ROW) {
        const QString key = columnText(meta.stmt, 0);
        const QString value = columnText(meta.stmt, 1);
        if (key == QLatin1String("name")) {
            m.name = value;
        } else if (key == QLatin1String("minzoom")) {
            m.minZoom = value.toInt();
        } else if (key == QLatin1String("maxzoom")) {
            m.maxZoom = value.toInt();
        } else if (key == QLatin1String("center")) {
            const auto v = numbers(value);
            if (v.size() >= 2 && std::abs(v[1]) <= 90 && std::abs(v[0]) <= 180) m.centre = LocationCoordinate2D{v[1], v[0]};
        } else if (key == QLatin1String("bounds")) {
            const auto v = numbers(value);
            if (v.size() == 4) m.bounds = std::array<double, 4>{v[0], v[1], v[2], v[3]};
        }
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    if (m.maxZoom < m.minZoom) {
        // No zoom range in the metadata: take the tiles' own.
        Statement range(db.db, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles");
        if (range.stmt && sqlite3_step(range.stmt) == SQLITE_ROW && sqlite3_column_type(range.stmt, 0) != SQLITE_NULL) {
            m.minZoom = sqlite3_column_int(range.stmt, 0);
            m.maxZoom = sqlite3_column_int(range.stmt, 1);
        }
    }
    return m;
}

QByteArray readTile(const QString& path, const TileKey& tile) {
    if (!tile.isValid()) return {};
    Db db(path);
    if (!db.db) return {};
    Statement q(db.db, "SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?");
    if (!q.stmt) return {};
    sqlite3_bind_int(q.stmt, 1, tile.zoom);
    sqlite3_bind_int(q.stmt, 2, tile.x);
    sqlite3_bind_int(q.stmt, 3, (1 << tile.zoom) - 1 - tile.y);  // MBTiles rows count from the south
    if (sqlite3_step(q.stmt) != SQLITE_ROW) return {};
    const void* blob = sqlite3_column_blob(q.stmt, 0);
    return blob ? QByteArray(static_cast<const char*>(blob), sqlite3_column_bytes(q.stmt, 0)) : QByteArray();
}

}  // namespace mbtiles

namespace {

using CityEntry = offline::CatalogueEntry;

struct Installed {
    QString path;
    mbtiles::Metadata meta;
    qint64 fileSize = 0;
};

struct Active {
    std::shared_ptr<DownloadTask> task;
    OfflineMapStatus status = OfflineMapStatus::Downloading;
    int ratio = 0;
    qint64 received = 0;
};

// The process-wide state of the packages (main thread only).
struct State {
    std::map<int, CityEntry> catalogue;
    std::map<int, Active> active;
    std::optional<std::map<int, Installed>> installed;  // read from the folder on first use
    std::vector<OfflineMapService*> handles;
    // Package tiles read so far, dropped whenever the packages change.
    std::map<TileKey, std::shared_ptr<Image>> tiles;
    std::deque<TileKey> tileOrder;
    quint64 generation = 0;
    QString folder;  // the package folder that the state belongs to
};

void clearState(State& s) {
    auto active = std::move(s.active);
    s.active.clear();
    for (auto& [id, a] : active) {
        if (a.task) a.task->cancel();
    }
    s.catalogue.clear();
    s.installed.reset();
    s.generation++;
    s.tiles.clear();
    s.tileOrder.clear();
}

// The state of the current app home (a new home, as each test has, starts afresh).
State& state() {
    static State s;
    const QString folder = OfflineMapService::packageFolder();
    if (s.folder != folder) {
        clearState(s);
        s.folder = folder;
    }
    return s;
}

constexpr size_t kTileCacheLimit = 400;

QString packagePath(int cityID) { return OfflineMapService::packageFolder() + QStringLiteral("/%1.mbtiles").arg(cityID); }

std::map<int, Installed>& installed() {
    State& s = state();
    if (!s.installed) {
        s.installed.emplace();
        const QDir dir(OfflineMapService::packageFolder());
        for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.mbtiles")}, QDir::Files)) {
            bool ok = false;
            const int id = info.completeBaseName().toInt(&ok);
            if (!ok) continue;
            if (auto meta = mbtiles::readMetadata(info.absoluteFilePath())) {
                (*s.installed)[id] = Installed{info.absoluteFilePath(), *meta, info.size()};
            }
        }
    }
    return *s.installed;
}

void packagesChanged() {
    State& s = state();
    s.generation++;
    s.tiles.clear();
    s.tileOrder.clear();
}

void notify(int kind, int cityID) {
    const std::vector<OfflineMapService*> handles = state().handles;
    for (OfflineMapService* h : handles) {
        const auto& now = state().handles;
        if (std::find(now.begin(), now.end(), h) == now.end()) continue;  // gone meanwhile
        if (OfflineMapDelegate* d = h->delegate()) d->onGetOfflineMapState(kind, cityID);
    }
}

void finishDownload(int cityID, const HttpResponse& response) {
    State& s = state();
    auto it = s.active.find(cityID);
    if (it == s.active.end() || it->second.status != OfflineMapStatus::Downloading) return;  // paused or removed
    s.active.erase(it);
    if (!response.failed()) {
        const QString path = packagePath(cityID);
        if (auto meta = mbtiles::readMetadata(path)) {
            installed()[cityID] = Installed{path, *meta, QFileInfo(path).size()};
            packagesChanged();
            notify(OfflineStateUpdate, cityID);
            return;
        }
        QFile::remove(path);  // not a package: nothing of it stays
    }
    notify(OfflineStateError, cityID);
    notify(OfflineStateUpdate, cityID);
}

}  // namespace

OfflineMapService::OfflineMapService() { state().handles.push_back(this); }

OfflineMapService::~OfflineMapService() { std::erase(state().handles, this); }

QString OfflineMapService::packageFolder() { return home::library() + QStringLiteral("/OfflineMaps"); }

void OfflineMapService::reset() { clearState(state()); }

void OfflineMapService::searchCity(const QString& name, SearchCompletion done) {
    const QString wanted = name.trimmed();
    auto answer = [wanted, done](bool fromServer) {
        std::vector<OfflineCityRecord> found;
        if (!wanted.isEmpty()) {
            std::map<int, OfflineCityRecord> byId;
            if (fromServer) {
                for (const auto& [id, c] : state().catalogue) byId[id] = {id, c.name, c.size};
            } else {
                // Without the server's list, the packages in place answer (with what is known of them).
                for (const auto& [id, p] : installed()) {
                    auto c = state().catalogue.find(id);
                    byId[id] = {id, c != state().catalogue.end() ? c->second.name : p.meta.name,
                                c != state().catalogue.end() ? c->second.size : p.fileSize};
                }
            }
            for (const auto& [id, r] : byId) {
                if (r.cityName.contains(wanted)) found.push_back(r);
            }
        }
        if (done) done(found);
    };
    const QString base = MapServices::addresses().offlineServer;
    if (base.isEmpty()) {
        runloop::postMain([answer] { answer(false); });
        return;
    }
    const QUrl baseUrl(base);
    URLRequest request;
    request.url = baseUrl.resolved(QUrl(QStringLiteral("cities.json")));
    request.timeoutInterval = 20;
    HttpClient::sendAsynchronousRequest(request, [answer, baseUrl](const HttpResponse& r) {
        if (r.failed() || r.statusCode != 200) {
            answer(false);
            return;
        }
        const auto cities = pf::answer::guarded("offline city list", [&] { return offline::readCatalogue(r.body, baseUrl); });
        if (!cities) {
            answer(false);
            return;
        }
        std::map<int, CityEntry> catalogue;
        for (const CityEntry& c : *cities) catalogue[c.id] = c;
        state().catalogue = std::move(catalogue);
        answer(true);
    });
}

bool OfflineMapService::start(int cityID) {
    State& s = state();
    if (auto a = s.active.find(cityID); a != s.active.end() && a->second.status == OfflineMapStatus::Downloading) {
        return false;
    }
    if (installed().count(cityID)) {
        const int id = cityID;
        runloop::postMain([id] { notify(OfflineStateUpdate, id); });
        return true;
    }
    auto c = s.catalogue.find(cityID);
    if (c == s.catalogue.end()) return false;
    if (!QDir().mkpath(packageFolder())) return false;

    Active& a = s.active[cityID];
    a.status = OfflineMapStatus::Downloading;
    a.received = 0;  // a paused download begins again
    URLRequest request;
    request.url = c->second.package;
    request.timeoutInterval = 30;
    const int id = cityID;
    a.task = HttpClient().download(
        request, packagePath(cityID),
        [id](qint64 received, qint64 expected) {
            auto it = state().active.find(id);
            if (it == state().active.end() || it->second.status != OfflineMapStatus::Downloading) return;
            it->second.received = received;
            if (expected <= 0) return;
            // 100 only once the package is in place.
            const int ratio = static_cast<int>(std::min<qint64>(99, received * 100 / expected));
            if (ratio == it->second.ratio) return;
            it->second.ratio = ratio;
            notify(OfflineStateUpdate, id);
        },
        [id](const HttpResponse& r) { finishDownload(id, r); });
    a.ratio = 0;
    runloop::postMain([id] { notify(OfflineStateUpdate, id); });
    return true;
}

bool OfflineMapService::pause(int cityID) {
    auto it = state().active.find(cityID);
    if (it == state().active.end() || it->second.status != OfflineMapStatus::Downloading) return false;
    it->second.status = OfflineMapStatus::Paused;
    if (auto task = std::move(it->second.task)) task->cancel();
    const int id = cityID;
    runloop::postMain([id] { notify(OfflineStateUpdate, id); });
    return true;
}

bool OfflineMapService::remove(int cityID) {
    State& s = state();
    bool removed = false;
    if (auto it = s.active.find(cityID); it != s.active.end()) {
        auto task = std::move(it->second.task);
        s.active.erase(it);
        if (task) task->cancel();
        removed = true;
    }
    auto& packages = installed();
    if (auto it = packages.find(cityID); it != packages.end()) {
        QFile::remove(it->second.path);
        packages.erase(it);
        packagesChanged();
        removed = true;
    }
    return removed;
}

std::optional<OfflineUpdateElement> OfflineMapService::getUpdateInfo(int cityID) const {
    const State& s = state();
    const auto c = s.catalogue.find(cityID);
    const CityEntry* city = c != s.catalogue.end() ? &c->second : nullptr;
    OfflineUpdateElement e;
    e.cityID = cityID;
    if (city) {
        e.cityName = city->name;
        e.serversize = city->size;
        e.pt = city->centre;
    }
    if (const auto a = s.active.find(cityID); a != s.active.end()) {
        e.status = a->second.status;
        e.ratio = a->second.ratio;
        e.size = a->second.received;
        return e;
    }
    const auto& packages = installed();
    if (const auto p = packages.find(cityID); p != packages.end()) {
        if (e.cityName.isEmpty()) e.cityName = p->second.meta.name;
        if (p->second.meta.centre) e.pt = p->second.meta.centre;
        e.size = p->second.fileSize;
        if (e.serversize == 0) e.serversize = p->second.fileSize;
        e.update = city && city->size > 0 && city->size != p->second.fileSize;
        e.ratio = 100;
        e.status = OfflineMapStatus::Finished;
        return e;
    }
    if (!city) return std::nullopt;
    return e;
}

std::vector<OfflineUpdateElement> OfflineMapService::getAllUpdateInfo() const {
    std::vector<int> ids;
    for (const auto& [id, a] : state().active) ids.push_back(id);
    for (const auto& [id, p] : installed()) ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<OfflineUpdateElement> out;
    for (int id : ids) {
        if (auto e = getUpdateInfo(id)) out.push_back(*e);
    }
    return out;
}

// ---- tiles of the packages ------------------------------------------------------------------

namespace {

// The package that holds tiles of this zoom over this tile, if any.
const Installed* packageFor(const TileKey& tile) {
    for (const auto& [id, p] : installed()) {
        if (tile.zoom < p.meta.minZoom || tile.zoom > p.meta.maxZoom) continue;
        if (p.meta.bounds) {
            const auto& b = *p.meta.bounds;  // west, south, east, north
            const MapRect rect = mercator::mapRectForTile(tile);
            const MapRect area = MapRect::bounding({mercator::mapPointForCoordinate({b[3], b[0]}),
                                                    mercator::mapPointForCoordinate({b[1], b[2]})});
            if (!rect.intersects(area)) continue;
        }
        return &p;
    }
    return nullptr;
}

}  // namespace

PackageTileSource::PackageTileSource(std::shared_ptr<MapTileSource> online) : online_(std::move(online)) {}

int PackageTileSource::minimumZoom() const {
    int z = online_ ? online_->minimumZoom() : 99;
    for (const auto& [id, p] : installed()) z = std::min(z, p.meta.minZoom);
    return z == 99 ? 0 : z;
}

int PackageTileSource::maximumZoom() const {
    int z = online_ ? online_->maximumZoom() : 0;
    for (const auto& [id, p] : installed()) z = std::max(z, p.meta.maxZoom);
    return z;
}

std::shared_ptr<Image> PackageTileSource::cachedTile(const TileKey& tile) const {
    const auto& tiles = state().tiles;
    if (auto it = tiles.find(tile); it != tiles.end()) return it->second;
    return online_ ? online_->cachedTile(tile) : nullptr;
}

void PackageTileSource::loadTile(const TileKey& tile, Completion done) {
    const Installed* package = packageFor(tile);
    if (!package) {
        if (online_) {
            online_->loadTile(tile, std::move(done));
        } else {
            runloop::postMain([done] {
                if (done) done(nullptr);
            });
        }
        return;
    }
    const QString path = package->path;
    const quint64 generation = state().generation;
    auto image = std::make_shared<QImage>();
    std::weak_ptr<MapTileSource> online = online_;
    runloop::background([path, tile, image] { image->loadFromData(mbtiles::readTile(path, tile)); },
                        [tile, image, generation, online, done] {
        State& s = state();
        if (image->isNull() || generation != s.generation) {
            // Not in the package (or the package changed meanwhile): the online tile, if any.
            if (auto source = online.lock()) {
                source->loadTile(tile, done);
            } else if (done) {
                done(nullptr);
            }
            return;
        }
        auto tileImage = Image::fromQImage(*image);
        if (!s.tiles.count(tile)) {
            s.tileOrder.push_back(tile);
            if (s.tileOrder.size() > kTileCacheLimit) {
                s.tiles.erase(s.tileOrder.front());
                s.tileOrder.pop_front();
            }
        }
        s.tiles[tile] = tileImage;
        if (done) done(tileImage);
    });
}

}  // namespace pf
