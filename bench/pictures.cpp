// Memory with hostile pictures: the app (`lanqu-guide --script`, a fresh home each run) opens a
// page of the devserver's hostile pictures (devserver/HostilePictures.h), scrolls through it and
// ends; its peak resident memory is set beside the same session against the demo data in the same
// run. Cases:
//  - gallery: the gallery wall of twenty 5600 × 5600 PNGs of about 200 KB (goal: under 150 MB);
//  - list: the attraction list with ten such pictures as its 100 × 80-point row pictures (goal:
//    under 120 MB);
//  - rows: the attraction list of 2,400 rows, each with its own 640 × 400 picture, scrolled to its
//    end (goal: at most 120 MB);
//  - offline map: the nearby map over an offline package (in the app's home) whose tiles are such
//    5600 × 5600 PNGs, or scan-heavy JPEGs of 1024² (150,000 empty scans, 2 MB), beside the same
//    map over the demo server's tiles;
//  - large clip: the video list's one clip of 200 MB, opened on the video screen (streamed to a
//    file, not held in memory), beside a demo clip;
//  - endless gallery: the gallery wall of twenty pictures, every other one a body that never ends
//    (chunked, without a length; each cut at the picture cap as it arrives), beside the demo
//    gallery (goal: under 150 MB, the gallery's);
//  - oversized clip: the video list's one clip of 16000 × 16000 frames opened on the video screen
//    (refused as a clip that cannot play), beside a demo clip playing (goal: no more than the demo
//    clip's own peak, the video screen's bound);
//  - kinds: forty list rows (goal: at most 120 MB) and forty gallery pictures (goal: at most
//    150 MB) of each hostile kind of `--hostile-pictures` (16-bit RGBA PNG 3900², 16-bit
//    interlaced PNG, interlaced 8-bit PNG, progressive JPEG, RLE BMP and GIF of 4096², an SVGZ of
//    1 GB of document, and 16-bit PNGs of 5600² on the gallery), and 16-bit PNGs of 2400², read
//    whole but within the decode budget, so shown; forty scan-heavy progressive JPEGs of 1024²
//    (250,000 scans that change nothing, refused); and ten rows / ten gallery pictures of 1024²
//    that carry far more than their pixels (a 30 MB text chunk, 30 MB of JPEG comments, 224 MB of
//    compressed text with 500 suggested palettes), shown (goal: the gallery's 150 MB).
#include "bench/tools/AppProcess.h"
#include "devserver/DevServer.h"
#include "devserver/HostilePictures.h"
#include "devserver/HostileStreams.h"
#include "devserver/MemberServices.h"
#include "platform/foundation/AppHome.h"
#include "platform/map/MapGeometry.h"
#include "platform/map/OfflineMap.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The app measured: this build's, or another build's named by LQ_BENCH_APP (to measure a build
// before a change on the same pages).
std::string appBinary() {
    const QByteArray other = qgetenv("LQ_BENCH_APP");
    return other.isEmpty() ? std::string(LQ_APP_BIN) : other.toStdString();
}

// A devserver with the demo data, and with the hostile pages when asked.
struct Server {
    devserver::DevServer server;
    explicit Server(const devserver::hostile::Pages* pages) {
        server.setDataDir(LQ_SOURCE_DIR "/resources/demo");
        devserver::installMemberServices(server, LQ_SOURCE_DIR "/resources/demo", nullptr, nullptr);
        server.start();
        if (pages) devserver::hostile::mountPages(server, *pages);
    }
};

QString writeScript(const QTemporaryDir& dir, const QString& name, const QStringList& lines) {
    const QString path = dir.filePath(name);
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(lines.join('\n').toUtf8() + '\n');
    return path;
}

// From the start screen: "美图", the gallery wall (every tile of the page is built and loads its
// picture at once, on screen or not).
QStringList gallerySession() { return {"settle", "tap 32 295", "settle", "wait 2", "settle"}; }

// From the start screen: "去哪玩" (the attraction list), then `drags` slow drags of 440 points
// down the list (a slow drag stops where the finger leaves, so every row passes the screen).
QStringList listSession(int drags) {
    QStringList s{"settle", "tap 82 411", "settle", "wait 1", "settle"};
    for (int i = 0; i < drags; ++i) {
        s << "drag 160 540 160 100 0.2";
        if (i % 10 == 9) s << "settle";
    }
    s << "settle";
    return s;
}

// An offline package in the home folder whose tiles, at zooms 11 to 17 within two tiles of the
// city centre, are all the same huge picture.
void writeHostilePackage(const QString& home, const std::string& picture) {
    pf::home::setPath(home);
    QDir().mkpath(pf::OfflineMapService::packageFolder());
    const QString path = pf::OfflineMapService::packageFolder() + QStringLiteral("/1.mbtiles");
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK) return;
    sqlite3_exec(db,
                 "CREATE TABLE metadata (name TEXT, value TEXT);"
                 "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);"
                 "INSERT INTO metadata VALUES ('name', '岚渠市'), ('minzoom', '11'), ('maxzoom', '17');"
                 "BEGIN;",
                 nullptr, nullptr, nullptr);
    const pf::MapPoint centre = pf::mercator::mapPointForCoordinate({30.25, 120.16});
    for (int z = 11; z <= 17; ++z) {
        const pf::TileKey middle = pf::mercator::tileForMapPoint(centre, z);
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                sqlite3_stmt* insert = nullptr;
                sqlite3_prepare_v2(db, "INSERT INTO tiles VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
                sqlite3_bind_int(insert, 1, z);
                sqlite3_bind_int(insert, 2, middle.x + dx);
                sqlite3_bind_int(insert, 3, (1 << z) - 1 - (middle.y + dy));
                sqlite3_bind_blob(insert, 4, picture.data(), static_cast<int>(picture.size()), SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_finalize(insert);
            }
        }
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void measure(benchmark::State& state, const devserver::hostile::Pages& pages, const QStringList& session,
             bool hostilePackage = false, const std::function<void(devserver::DevServer&)>& more = {},
             std::string packageTile = {}) {
    QTemporaryDir dir;
    Server hostile(&pages);
    if (more) more(hostile.server);
    Server reference(nullptr);
    const std::string hostileOrigin = bench::serverOrigin(hostile.server.port());
    const std::string referenceOrigin = bench::serverOrigin(reference.server.port());
    const std::string script = writeScript(dir, QStringLiteral("session.txt"), session).toStdString();

    double peak = 0, referencePeak = 0, seconds = 0;
    int n = 0;
    hostile.server.clearRequests();
    const std::string hugeTile =
        !hostilePackage ? std::string() : !packageTile.empty() ? std::move(packageTile) : devserver::hostile::png(pages.side, pages.side);
    for (auto _ : state) {
        const std::string home = dir.filePath(QStringLiteral("home-%1").arg(n)).toStdString();
        if (hostilePackage) writeHostilePackage(QString::fromStdString(home), hugeTile);
        const std::string referenceHome = dir.filePath(QStringLiteral("reference-home-%1").arg(n)).toStdString();
        const bench::ProgramRun app = bench::runProgram({appBinary(), "--home", home, "--server", hostileOrigin, "--script", script});
        const bench::ProgramRun ref =
            bench::runProgram({appBinary(), "--home", referenceHome, "--server", referenceOrigin, "--script", script});
        if (!app.ok || !ref.ok) {
            state.SkipWithError("the app failed");
            break;
        }
        peak = std::max(peak, app.peakMb);
        referencePeak = std::max(referencePeak, ref.peakMb);
        seconds += app.seconds;
        ++n;
    }
    if (n == 0) return;
    state.counters["peak_rss_mb"] = peak;
    state.counters["demo_data_peak_rss_mb"] = referencePeak;
    state.counters["session_s"] = seconds / n;
    // The hostile pictures the sessions asked for (each run starts with empty caches).
    size_t pictures = 0;
    for (const auto& r : hostile.server.requests()) pictures += r.path.rfind("/hostile/", 0) == 0 ? 1 : 0;
    state.counters["pictures_per_session"] = static_cast<double>(pictures) / n;
}

void BM_HostileGallery(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.listRows = 0;
    measure(state, pages, gallerySession());
}
BENCHMARK(BM_HostileGallery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HostileListThumbnails(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    measure(state, pages, listSession(3));
}
BENCHMARK(BM_HostileListThumbnails)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListOf2400DistinctPictures(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 2400;
    pages.hugeRows = 0;
    measure(state, pages, listSession(static_cast<int>(state.range(0))));
}
void BM_HostileOfflineMap(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 0;
    // From the start screen: tab "周边", the nearby map around the city centre.
    measure(state, pages, {"settle", "tap 160 545", "settle", "wait 2", "settle"}, true);
}
BENCHMARK(BM_HostileOfflineMap)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same map over a package whose tiles are progressive JPEGs of 150,000 scans that change
// nothing (2 MB each, within the tile cap): refused, so the map shows the online tiles.
void BM_ScanHeavyOfflineMap(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 0;
    measure(state, pages, {"settle", "tap 160 545", "settle", "wait 2", "settle"}, true, {},
            devserver::hostile::scanHeavyJpeg(1024, 1024, 150000));
}
BENCHMARK(BM_ScanHeavyOfflineMap)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LargeClip(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 0;
    const auto clip = [](devserver::DevServer& server) {
        std::string body = "RIFF";
        body.resize(200u * 1024 * 1024, 'v');
        server.answer("POST", "/api/member/video.jspx",
                      devserver::Answer::json(R"({"list":[{"name":"大片","imgPath":"","videoPath":")" + server.origin() +
                                              R"(/hostile/clip.avi"}]})"));
        server.answer("GET", "/hostile/clip.avi", devserver::Answer::text(std::move(body), "video/avi"));
    };
    // From the start screen: "视频", the first clip, a few seconds on the video screen.
    measure(state, pages, {"settle", "tap 160 300", "settle", "wait 1", "tap 160 150", "wait 6", "settle"}, false, clip);
}
BENCHMARK(BM_LargeClip)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_EndlessGallery(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 0;
    measure(state, pages, gallerySession(), false,
            [](devserver::DevServer& server) { devserver::hostile::mountStreams(server, "endless"); });
}
BENCHMARK(BM_EndlessGallery)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OversizedClip(benchmark::State& state) {
    devserver::hostile::Pages pages;
    pages.galleryPictures = 0;
    pages.listRows = 0;
    // From the start screen: "视频", the first clip, a few seconds on the video screen.
    measure(state, pages, {"settle", "tap 160 300", "settle", "wait 1", "tap 160 150", "wait 6", "settle"}, false,
            [](devserver::DevServer& server) { devserver::hostile::mountStreams(server, "clip"); });
}
BENCHMARK(BM_OversizedClip)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_ListOf2400DistinctPictures)->Arg(560)->Unit(benchmark::kMillisecond)->Iterations(1);

const char* const kKindModes[] = {"png16",        "png16-interlaced", "png-interlaced", "jpeg-progressive",
                                  "bmp-rle",      "gif",              "svgz",           "png16-wall",
                                  "png16-within", "jpeg-scans",       "png-text",       "jpeg-comments",
                                  "png-chunks"};

// Forty (or ten) pictures of one kind: range(0) the mode, range(1) 0 for the list's rows, 1 for the gallery.
void BM_HostileKind(benchmark::State& state) {
    const char* mode = kKindModes[state.range(0)];
    const bool gallery = state.range(1) == 1;
    state.SetLabel(std::string(mode) + (gallery ? " gallery" : " list"));
    devserver::hostile::Pages pages;
    devserver::hostile::pagesForMode(mode, &pages);
    if (gallery) {
        pages.listRows = 0;
    } else {
        pages.galleryPictures = 0;
    }
    measure(state, pages, gallery ? gallerySession() : listSession(6));
}
BENCHMARK(BM_HostileKind)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 1}})
    ->Args({7, 1})
    ->ArgsProduct({{8}, {0, 1}})
    ->ArgsProduct({{9, 10, 11, 12}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // The hostile pictures are drawn with Qt's painter.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
