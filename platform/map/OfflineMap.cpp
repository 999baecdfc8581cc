#include "platform/map/OfflineMap.h"

#include "platform/foundation/AnswerReading.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/map/MapServices.h"
#include "platform/map/OfflineCatalogue.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/PictureDecoder.h"

#include <QCache>
#include <QDir>
#include <QHashFunctions>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace pf {

namespace mbtiles {

namespace {

// Work of one query, in SQLite's virtual-machine steps (the progress handler runs every
// kStepsPerCall of them and ends the query once its share is spent).
constexpr int kStepsPerCall = 1000;
constexpr long long kCheckCalls = 200'000;  // the whole check of a package
constexpr long long kTileCalls = 20'000;    // one tile read

// A read-only connection that closes itself; every statement on it runs within `bound` (the
// progress handler interrupts it once the calls are spent), and no text or blob of it may be
// longer than a tile may be.
struct Db {
    sqlite3* db = nullptr;
    long long callsLeft = 0;
    explicit Db(const QString& path, long long calls) : callsLeft(calls) {
        if (!QFileInfo(path).isFile()) return;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // Nothing of the file's own schema runs with more rights than plain data.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(maxTileBytes));
        sqlite3_progress_handler(
            db, kStepsPerCall, [](void* self) { return --static_cast<Db*>(self)->callsLeft < 0 ? 1 : 0; }, this);
    }
    ~Db() { sqlite3_close(db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    bool spent() const { return callsLeft < 0; }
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
    return text ? answer::outsideText(text, sqlite3_column_bytes(stmt, column)) : QString();
}

std::vector<double> numbers(const QString& text) {
    std::vector<double> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const double v = part.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) return {};
        out.push_back(v);
    }
    return out;
}

// The zooms a package may claim: those a map view shows.
constexpr int kDeepestZoom = 22;

// Why a table of the package cannot be read as the one named, or "".
QString tableProblem(Db& db, const char* table, std::initializer_list<const char*> columns) {
    Statement kind(db.db, "SELECT type FROM sqlite_master WHERE name = ?");
    if (!kind.stmt) return QStringLiteral("not an SQLite database (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db.db)));
    sqlite3_bind_text(kind.stmt, 1, table, -1, SQLITE_STATIC);
    const int rc = sqlite3_step(kind.stmt);
    if (rc == SQLITE_DONE) return QStringLiteral("no table \"%1\"").arg(QLatin1String(table));
    if (rc != SQLITE_ROW) return QStringLiteral("unreadable schema (%1)").arg(QString::fromUtf8(sqlite3_errmsg(db.db)));
    const QString type = columnText(kind.stmt, 0);
    // A view (or anything else) could compute without end; only stored rows are read.
    if (type != QLatin1String("table")) return QStringLiteral("\"%1\" is a %2, not a table").arg(QLatin1String(table), type);
    Statement info(db.db, "SELECT name FROM pragma_table_info(?)");
    if (!info.stmt) return QStringLiteral("unreadable columns of \"%1\"").arg(QLatin1String(table));
    sqlite3_bind_text(info.stmt, 1, table, -1, SQLITE_STATIC);
    QStringList found;
    while (sqlite3_step(info.stmt) == SQLITE_ROW) found << columnText(info.stmt, 0);
    for (const char* column : columns) {
        if (!found.contains(QLatin1String(column)))
            return QStringLiteral("table \"%1\" has no column \"%2\"").arg(QLatin1String(table), QLatin1String(column));
    }
    return QString();
}

}  // namespace

Check checkPackage(const QString& path) {
    Check out;
    auto fail = [&out](QString why) {
        out.failure = std::move(why);
        return out;
    };
    if (!QFileInfo(path).isFile()) return fail(QStringLiteral("no such file"));
    Db db(path, kCheckCalls);
    if (!db.db) return fail(QStringLiteral("cannot be opened as a database"));
    for (const QString& problem : {tableProblem(db, "tiles", {"zoom_level", "tile_column", "tile_row", "tile_data"}),
                                   tableProblem(db, "metadata", {"name", "value"})}) {
        if (!problem.isEmpty()) return fail(problem);
    }
    {
        Statement check(db.db, "PRAGMA quick_check(1)");
        if (!check.stmt || sqlite3_step(check.stmt) != SQLITE_ROW)
            return fail(db.spent() ? QStringLiteral("too large to check") : QStringLiteral("damaged"));
        if (const QString result = columnText(check.stmt, 0); result != QLatin1String("ok"))
            return fail(QStringLiteral("damaged (%1)").arg(result.left(200)));
    }
    Metadata m;
    Statement meta(db.db, "SELECT name, value FROM metadata LIMIT 1000");
    if (!meta.stmt) return fail(QStringLiteral("unreadable metadata"));
    int rc;
    while ((rc = sqlite3_step(meta.stmt)) == SQLITE_ROW) {
        const QString key = columnText(meta.stmt, 0);
        const QString value = columnText(meta.stmt, 1);
        if (key == QLatin1String("name")) {
            m.name = value;
        } else if (key == QLatin1String("minzoom")) {
            m.minZoom = std::clamp(value.toInt(), 0, kDeepestZoom);
        } else if (key == QLatin1String("maxzoom")) {
            m.maxZoom = std::clamp(value.toInt(), -1, kDeepestZoom);
        } else if (key == QLatin1String("center")) {
            // "lon,lat[,zoom]"
            const auto v = numbers(value);
            if (v.size() >= 2 && isValidCoordinate({v[1], v[0]})) m.centre = LocationCoordinate2D{v[1], v[0]};
        } else if (key == QLatin1String("bounds")) {
            const auto v = numbers(value);
            if (v.size() == 4 && isValidCoordinate({v[1], v[0]}) && isValidCoordinate({v[3], v[2]}))
                m.bounds = std::array<double, 4>{v[0], v[1], v[2], v[3]};
        }
    }
    if (rc != SQLITE_DONE) return fail(db.spent() ? QStringLiteral("metadata too large") : QStringLiteral("unreadable metadata"));
    if (m.maxZoom < m.minZoom) {
        // No zoom range in the metadata: take the tiles' own.
        Statement range(db.db, "SELECT MIN(zoom_level), MAX(zoom_level) FROM tiles");
        if (!range.stmt || sqlite3_step(range.stmt) != SQLITE_ROW)
            return fail(db.spent() ? QStringLiteral("too large to check") : QStringLiteral("unreadable tiles"));
        if (sqlite3_column_type(range.stmt, 0) != SQLITE_NULL) {
            m.minZoom = std::clamp(sqlite3_column_int(range.stmt, 0), 0, kDeepestZoom);
            m.maxZoom = std::clamp(sqlite3_column_int(range.stmt, 1), 0, kDeepestZoom);
        }
    }
    out.metadata = m;
    return out;
}

std::optional<Metadata> readMetadata(const QString& path) { return checkPackage(path).metadata; }

QByteArray readTile(const QString& path, const TileKey& tile) {
    if (!tile.isValid()) return {};
    Db db(path, kTileCalls);
    if (!db.db) return {};
    auto found = [&](Statement& q) {
        if (!q.stmt) return false;
        sqlite3_bind_int(q.stmt, 1, tile.zoom);
        sqlite3_bind_int(q.stmt, 2, tile.x);
        sqlite3_bind_int(q.stmt, 3, (1 << tile.zoom) - 1 - tile.y);  // MBTiles rows count from the south
        return sqlite3_step(q.stmt) == SQLITE_ROW;
    };
    // The stored length first: a tile over the cap is refused before any of it is read.
    Statement length(db.db, "SELECT length(tile_data) FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?");
    if (!found(length)) return {};
    const qint64 bytes = sqlite3_column_int64(length.stmt, 0);
    if (bytes <= 0) return {};
    if (bytes > maxTileBytes) {
        // The log is the main thread's.
        const QString line = QStringLiteral("Offline map: tile %1/%2/%3 of %4 refused (%5 bytes)")
                                 .arg(tile.zoom).arg(tile.x).arg(tile.y).arg(QFileInfo(path).fileName()).arg(bytes);
        runloop::postMain([line] { log(line); });
        return {};
    }
    Statement data(db.db, "SELECT tile_data FROM tiles WHERE zoom_level = ? AND tile_column = ? AND tile_row = ?");
    if (!found(data)) return {};
    const void* blob = sqlite3_column_blob(data.stmt, 0);
    const int size = sqlite3_column_bytes(data.stmt, 0);
    return blob && size <= maxTileBytes ? QByteArray(static_cast<const char*>(blob), size) : QByteArray();
}

}  // namespace mbtiles

// A tile's key in the tile cache (found by argument-dependent lookup).
static size_t qHash(const TileKey& tile, size_t seed = 0) noexcept { return qHashMulti(seed, tile.zoom, tile.x, tile.y); }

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

// Decoded package tiles kept in memory, in bytes of pixels.
constexpr qint64 kTileCacheBytes = 24LL * 1024 * 1024;

// The process-wide state of the packages (main thread only).
struct State {
    std::map<int, CityEntry> catalogue;
    std::map<int, Active> active;
    // The packages in place, checked on the background queue from the folder on first use;
    // empty until that check has handed back.
    std::map<int, Installed> installed;
    enum class Scan { NotStarted, Running, Done } scan = Scan::NotStarted;
    quint64 scanToken = 0;                      // a scan of an older state is dropped
    std::vector<std::function<void()>> afterScan;  // waiting for the packages in place
    std::vector<int> unsaid;                    // packages set aside that no delegate has heard of
    std::vector<OfflineMapService*> handles;
    // Package tiles read so far, at most kTileCacheBytes of pixels, the least recently used going
    // first; dropped whenever the packages change.
    QCache<TileKey, std::shared_ptr<Image>> tiles{kTileCacheBytes};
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
    s.installed.clear();
    s.scan = State::Scan::NotStarted;
    s.scanToken++;
    s.afterScan.clear();
    s.unsaid.clear();
    s.generation++;
    s.tiles.clear();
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

// Keeps a tile read from a package in place of any earlier one.
void keepTile(State& s, const TileKey& tile, const std::shared_ptr<Image>& image) {
    if (!image) return;
    s.tiles.insert(tile, new std::shared_ptr<Image>(image), image->bitmap().sizeInBytes());
}

QString packagePath(int cityID) { return OfflineMapService::packageFolder() + QStringLiteral("/%1.mbtiles").arg(cityID); }

QString stagingPath(int cityID) { return packagePath(cityID) + QStringLiteral(".part"); }

// Where a package that fails its check goes, out of the way of the next start.
QString setAsideFolder() { return OfflineMapService::packageFolder() + QStringLiteral("/SetAside"); }

void setAside(int cityID, const QString& path, const QString& failure) {
    const QString to = setAsideFolder() + QStringLiteral("/%1.mbtiles").arg(cityID);
    QDir().mkpath(setAsideFolder());
    QFile::remove(to);
    if (!QFile::rename(path, to)) QFile::remove(path);
    log(QStringLiteral("Offline map: package %1 set aside in %2: %3").arg(QFileInfo(path).fileName(), setAsideFolder(), failure));
}

void scanFolder();

std::map<int, Installed>& installed() {
    State& s = state();
    if (s.scan == State::Scan::NotStarted) scanFolder();
    return s.installed;
}

// Runs `fn` once the packages in place are known: now, or when the folder's check hands back.
void whenScanned(std::function<void()> fn) {
    State& s = state();
    if (s.scan == State::Scan::NotStarted) scanFolder();
    if (s.scan == State::Scan::Done) {
        fn();
    } else {
        s.afterScan.push_back(std::move(fn));
    }
}

void packagesChanged() {
    State& s = state();
    s.generation++;
    s.tiles.clear();
}

// Tells every delegate; whether one heard it.
bool notify(int kind, int cityID) {
    const std::vector<OfflineMapService*> handles = state().handles;
    bool heard = false;
    for (OfflineMapService* h : handles) {
        const auto& now = state().handles;
        if (std::find(now.begin(), now.end(), h) == now.end()) continue;  // gone meanwhile
        if (OfflineMapDelegate* d = h->delegate()) {
            heard = true;
            d->onGetOfflineMapState(kind, cityID);
        }
    }
    return heard;
}

// Says that the packages set aside cannot be used, to the delegates there are; those that nobody
// heard wait for the next search (the downloads screen searches when it opens).
void sayUnsaid() {
    std::vector<int> unsaid = std::move(state().unsaid);
    state().unsaid.clear();
    for (int id : unsaid) {
        if (!notify(OfflineStateError, id)) state().unsaid.push_back(id);
    }
}

struct Scanned {
    int cityID = 0;
    QString path;
    qint64 fileSize = 0;
    mbtiles::Check check;
};

// Checks every package of the folder on the background queue; on main, those that pass are in
// place and those that fail are set aside, and whatever waited for the packages goes on.
void scanFolder() {
    State& s = state();
    s.scan = State::Scan::Running;
    const QString folder = OfflineMapService::packageFolder();
    const quint64 token = s.scanToken;
    auto found = std::make_shared<std::vector<Scanned>>();
    runloop::background(
        [folder, found] {
            for (const QFileInfo& info : QDir(folder).entryInfoList({QStringLiteral("*.mbtiles")}, QDir::Files)) {
                bool ok = false;
                const int id = info.completeBaseName().toInt(&ok);
                if (!ok) continue;
                found->push_back({id, info.absoluteFilePath(), info.size(), mbtiles::checkPackage(info.absoluteFilePath())});
            }
        },
        [token, found] {
            State& s = state();
            if (token != s.scanToken) return;  // the state was reset meanwhile
            s.scan = State::Scan::Done;
            std::vector<int> changed, refused;
            for (Scanned& p : *found) {
                // A download or a removal that came meanwhile knows better.
                if (s.installed.count(p.cityID) || s.active.count(p.cityID) || !QFileInfo(p.path).isFile()) continue;
                if (p.check.metadata) {
                    s.installed[p.cityID] = Installed{p.path, *p.check.metadata, p.fileSize};
                    changed.push_back(p.cityID);
                } else {
                    setAside(p.cityID, p.path, p.check.failure);
                    refused.push_back(p.cityID);
                }
            }
            if (!changed.empty()) packagesChanged();
            std::vector<std::function<void()>> waiting = std::move(s.afterScan);
            s.afterScan.clear();
            for (auto& fn : waiting) fn();
            for (int id : changed) notify(OfflineStateUpdate, id);
            for (int id : refused) state().unsaid.push_back(id);
            sayUnsaid();
        });
}

void downloadFailed(int cityID) {
    notify(OfflineStateError, cityID);
    notify(OfflineStateUpdate, cityID);
}

// A downloaded package is checked on the background queue while its download still counts as
// running; only one that passes is put in place, and nothing of one that fails stays.
void finishDownload(int cityID, const HttpResponse& response) {
    State& s = state();
    auto it = s.active.find(cityID);
    if (it == s.active.end() || it->second.status != OfflineMapStatus::Downloading) return;  // paused or removed
    const QString staged = stagingPath(cityID);
    if (response.failed()) {
        s.active.erase(it);
        QFile::remove(staged);
        downloadFailed(cityID);
        return;
    }
    it->second.task.reset();
    auto check = std::make_shared<mbtiles::Check>();
    const quint64 token = s.scanToken;
    runloop::background([staged, check] { *check = mbtiles::checkPackage(staged); },
                        [cityID, staged, check, token] {
        State& s = state();
        auto it = s.active.find(cityID);
        if (token != s.scanToken || it == s.active.end() || it->second.status != OfflineMapStatus::Downloading) {
            QFile::remove(staged);  // paused, removed or reset meanwhile
            return;
        }
        s.active.erase(it);
        const QString path = packagePath(cityID);
        if (!check->metadata) {
            log(QStringLiteral("Offline map: downloaded package %1 refused: %2").arg(cityID).arg(check->failure));
            QFile::remove(staged);
            downloadFailed(cityID);
            return;
        }
        QFile::remove(path);
        if (!QFile::rename(staged, path)) {
            QFile::remove(staged);
            downloadFailed(cityID);
            return;
        }
        s.installed[cityID] = Installed{path, *check->metadata, QFileInfo(path).size()};
        packagesChanged();
        notify(OfflineStateUpdate, cityID);
    });
}

}  // namespace

OfflineMapService::OfflineMapService() { state().handles.push_back(this); }

OfflineMapService::~OfflineMapService() { std::erase(state().handles, this); }

QString OfflineMapService::packageFolder() { return home::library() + QStringLiteral("/OfflineMaps"); }

void OfflineMapService::reset() { clearState(state()); }

void OfflineMapService::searchCity(const QString& name, SearchCompletion done) {
    const QString wanted = name.trimmed();
    // Answered once the packages in place are known (the list names them, or stands for them).
    auto answer = [wanted, done](bool fromServer) {
        whenScanned([wanted, done, fromServer] {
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
            sayUnsaid();
            if (done) done(found);
        });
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
    request.maximumBodyBytes = maximumPackageBytes;
    const int id = cityID;
    a.task = HttpClient().download(
        request, stagingPath(cityID),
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
        packages.erase(it);
        packagesChanged();
        removed = true;
    }
    // Also a package whose check has not handed back yet.
    if (QFile::remove(packagePath(cityID))) removed = true;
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
    if (const std::shared_ptr<Image>* kept = state().tiles.object(tile)) return *kept;
    return online_ ? online_->cachedTile(tile) : nullptr;
}

namespace {

void loadPackageTile(const TileKey& tile, const std::weak_ptr<MapTileSource>& online, MapTileSource::Completion done) {
    const Installed* package = packageFor(tile);
    if (!package) {
        if (auto source = online.lock()) {
            source->loadTile(tile, std::move(done));
        } else {
            runloop::postMain([done] {
                if (done) done(nullptr);
            });
        }
        return;
    }
    const QString path = package->path;
    const quint64 generation = state().generation;
    auto image = std::make_shared<std::shared_ptr<Image>>();
    // Decoded no larger than a tile is drawn; a tile that is no picture, is cut short, is over
    // the byte or pixel cap counts as missing.
    runloop::background([path, tile, image] {
            *image = picture::image(mbtiles::readTile(path, tile), MapTileSource::decodeBox(), PictureFit::Fill);
        },
                        [tile, image, generation, online, done] {
        State& s = state();
        if (!*image || generation != s.generation) {
            // Not in the package (or the package changed meanwhile): the online tile, if any.
            if (auto source = online.lock()) {
                source->loadTile(tile, done);
            } else if (done) {
                done(nullptr);
            }
            return;
        }
        const std::shared_ptr<Image> tileImage = *image;
        keepTile(s, tile, tileImage);
        if (done) done(tileImage);
    });
}

}  // namespace

// Until the packages in place are known, a tile waits for them.
void PackageTileSource::loadTile(const TileKey& tile, Completion done) {
    std::weak_ptr<MapTileSource> online = online_;
    whenScanned([tile, online, done] { loadPackageTile(tile, online, done); });
}

}  // namespace pf
