// Every writer of the app's own files on a disk that fills: the user defaults, a tag file, the
// object store, the picture disk cache, the Documents copy of a picture, the photo album, a
// download, an offline package and the crash report. A write that the disk cannot hold changes
// nothing in the app's home (no empty or cut file, nothing replaced) and is not reported as
// written; with room again the same write goes through.
#include "devserver/DevServer.h"
#include "devserver/MapData.h"
#include "devserver/MapService.h"
#include "devserver/OfflinePackage.h"
#include "platform/data/ObjectContext.h"
#include "platform/data/ObjectStore.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/MapServices.h"
#include "platform/map/OfflineMap.h"
#include "platform/net/HttpClient.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/PhotoAlbum.h"
#include "src/config/CommonTools.h"
#include "src/widgets/UIViewController+Addons.h"
#include "tests/support/Fixture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <functional>
#include <optional>

namespace {

// A picture of noise (it does not compress), as PNG bytes.
QByteArray noisePng(int seed) {
    // Each seed fills the same 240 by 160 picture with the same pixels, so a given address always
    // gets the same bytes; the /pic/ service and the photo album writer pick distinct seeds so
    // that each round's picture is new.
    QImage image(240, 160, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Every file of the home with its size and a digest of its bytes.
QStringList homeFiles() {
    // Each entry is "relative path, size, MD5 hex" of one file under the home, hidden and system
    // files included, so a snapshot taken before a write and one after differ whenever any file
    // appears, vanishes, shrinks or changes.
    QStringList out;
    const QDir home(pf::home::path());
    QDirIterator it(home.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened is still listed, with a marker in place of its bytes, so
        // its presence still counts.
        const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
        out << QStringLiteral("%1 %2 %3")
                   .arg(home.relativeFilePath(path))
                   .arg(bytes.size())
                   .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
    }
    // Sorting removes the iterator's order from the comparison.
    out.sort();
    return out;
}

// Keeps the first argument of every state callback in arrival order, so a round can count how many
// errors the delegate heard.
struct OfflineListener : pf::OfflineMapDelegate {
    void onGetOfflineMapState(int type, int) override { states.push_back(type); }
    std::vector<int> states;
};

class FullDiskTest : public lqtest::Fixture {
protected:
    // The map data and offline settings come before the services that answer from them, and the
    // server must start before its origin is read into the offline server address.
    void SetUp() override {
        Fixture::SetUp();
        auto data = devserver::map::MapData::load(LQ_SOURCE_DIR "/resources/demo");
        ASSERT_TRUE(data);
        mapService = std::make_shared<devserver::map::MapService>(data);
        mapService->setOfflineSettings({1, "岚渠市", 12, 13, 0});
        server.addService("/map/", [s = mapService](const devserver::Request& r) { return s->answer(r); });
        server.addService("/pic/", [](const devserver::Request& r) -> std::optional<devserver::Answer> {
            // substr(5) drops "/pic/", and stoi stops at the dot: "/pic/107.png" gives seed 107.
            const QByteArray png = noisePng(std::stoi(r.path.substr(5)));
            return devserver::Answer::text(png.toStdString(), "image/png");
        });
        server.addService("/guide/", [](const devserver::Request&) -> std::optional<devserver::Answer> {
            // 60000 bytes starting with "ID3", far more than the 1500 bytes a limited round
            // allows.
            std::string mp3(60000, '\x55');
            mp3.replace(0, 3, "ID3");
            return devserver::Answer::text(mp3, "audio/mpeg");
        });
        ASSERT_GT(server.start(), 0);
        origin = QString::fromStdString(server.origin());
        pf::MapServiceAddresses a;
        a.offlineServer = origin + "/map/offline/";
        pf::MapServices::configure(a);
    }
    // The offline and map services are reset before the fixture is torn down; the server stops
    // last.
    void TearDown() override {
        pf::OfflineMapService::reset();
        pf::MapServices::reset();
        Fixture::TearDown();
        server.stop();
    }

    devserver::DevServer server;
    std::shared_ptr<devserver::map::MapService> mapService;
    QString origin;
};

TEST_F(FullDiskTest, AWriteThatTheDiskCannotHoldChangesNothingInTheHomeAndIsNotReportedAsWritten) {
    auto& defaults = pf::UserDefaults::standard();
    const QString documents = pf::home::documents();

    // The object store: a small model in the caches, saved once with room.
    auto entity = pf::Entity::make("Row", {{"title", pf::AttributeType::Text}});
    auto model = std::make_shared<const pf::ObjectModel>(std::vector<std::shared_ptr<const pf::Entity>>{entity});
    std::shared_ptr<pf::ObjectContext> context;

    pf::OfflineMapService maps;
    OfflineListener listener;
    maps.setDelegate(&listener);

    // prepare runs once per writer with no limit; write runs three times, twice under a limit and
    // once without.
    struct Writer {
        const char* name;
        std::function<void()> prepare;  // with room: what the writes replace or sit beside
        // The write of round n; whether the writer said it was written (none: it does not say).
        std::function<std::optional<bool>(int n)> write;
    };
    const std::vector<Writer> writers = {
        {"user defaults", [&] { defaults.setObject(pf::Value(QStringLiteral("lin")), "userName"); },
         [&](int n) -> std::optional<bool> {
             // Each round writes a different 3000-character note, so the round with room always
             // changes the file's digest.
             defaults.setObject(pf::Value(QString(3000, QChar(u'a' + n))), "note");
             return defaults.synchronize();
         }},
        {"tag file", [&] { ASSERT_TRUE(pf::plist::writeFile(pf::Value(pf::Dictionary{{"areaList", pf::Array{}}}), documents + "/JDTags.plist")); },
         [&](int n) -> std::optional<bool> {
             pf::Array areas;
             for (int i = 0; i < 100; ++i) areas.push_back(pf::Value(pf::Dictionary{{"id", i}, {"name", QStringLiteral("区%1-%2").arg(n).arg(i)}}));
             return pf::plist::writeFile(pf::Value(pf::Dictionary{{"areaList", pf::Value(std::move(areas))}}), documents + "/JDTags.plist");
         }},
        {"object store",
         [&] {
             // The context opened here is shared with this writer's write rounds and with the
             // reopen check at the end.
             context = pf::ObjectContext::makeMain(pf::ObjectStore::open(pf::home::caches() + "/Rows.sqlite", model));
             auto r = entity->makeRecord();
             context->insertObject(r);
             r->setValue("title", "first");
             ASSERT_TRUE(context->save());
         },
         [&](int n) -> std::optional<bool> {
             for (int i = 0; i < 100; ++i) {
                 auto r = entity->makeRecord();
                 context->insertObject(r);
                 r->setValue("title", QStringLiteral("row %1 of round %2 ").arg(i).arg(n) + QString(60, QChar(u'岚')));
             }
             // The saved rows include any left unsaved by earlier rounds of this context.
             return context->save();
         }},
        {"picture disk cache", {},
         [&](int n) -> std::optional<bool> {
             bool shown = false;
             pf::RemoteImageLoader::shared().loadImage(origin + QStringLiteral("/pic/%1.png").arg(n),
                                                       [&](std::shared_ptr<pf::Image> image) { shown = image != nullptr; });
             // The callback may arrive after other queued work, so the wait is for the whole run
             // loop to be idle.
             EXPECT_TRUE(waitFor([&] { return pf::runloop::busyCount() == 0; }));
             EXPECT_TRUE(shown) << "the picture shows whether or not the disk keeps it";
             // The loader gives no result for its disk write; only the home snapshot can show
             // whether the cache changed.
             return std::nullopt;
         }},
        {"Documents copy of a picture", {},
         [&](int n) -> std::optional<bool> {
             auto path = std::make_shared<QString>();
             const QString address = origin + QStringLiteral("/pic/%1.png").arg(100 + n);
             bool done = false;
             // The path is shared with the background job, which writes it there; an empty path
             // after done means nothing was saved.
             pf::runloop::background([address, path] { *path = saveImage(address); }, [&] { done = true; });
             EXPECT_TRUE(waitFor([&] { return done; }));
             return !path->isEmpty();
         }},
        {"photo album", {},
         [&](int n) -> std::optional<bool> {
             std::optional<bool> saved;
             const QImage picture = QImage::fromData(noisePng(200 + n));
             pf::PhotoAlbum::saveImage(pf::Image(picture), [&](bool ok) { saved = ok; });
             EXPECT_TRUE(waitFor([&] { return saved.has_value(); }));
             return saved;
         }},
        {"download", [&] { QFile f(documents + "/guide.mp3"); ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("ID3 the previous guide") > 0); },
         [&](int n) -> std::optional<bool> {
             pf::URLRequest request;
             request.url = QUrl(origin + QStringLiteral("/guide/%1.mp3").arg(n));
             std::optional<bool> ok;
             // Only the response's failure flag is taken; the file's state is checked through the
             // snapshots.
             pf::HttpClient().download(request, documents + "/guide.mp3", {}, [&](const pf::HttpResponse& r) { ok = !r.failed(); });
             EXPECT_TRUE(waitFor([&] { return ok.has_value(); }));
             return ok;
         }},
        {"offline package",
         [&] {
             bool found = false;
             // The city must be found before start(1) is called in the rounds.
             maps.searchCity("岚渠市", [&](std::vector<pf::OfflineCityRecord> cities) { found = !cities.empty(); });
             ASSERT_TRUE(waitFor([&] { return found; }));
         },
         [&](int) -> std::optional<bool> {
             listener.states.clear();
             EXPECT_TRUE(maps.start(1));
             // Done once the status has left Downloading and no background work remains, so the
             // delegate's error callback has already run.
             EXPECT_TRUE(waitFor([&] {
                 const auto info = maps.getUpdateInfo(1);
                 return info && info->status != pf::OfflineMapStatus::Downloading && pf::runloop::busyCount() == 0;
             }));
             const bool installed = maps.getUpdateInfo(1)->status == pf::OfflineMapStatus::Finished;
             // A failed download is said to the delegates.
             EXPECT_EQ(std::count(listener.states.begin(), listener.states.end(), pf::OfflineStateError), installed ? 0 : 1);
             return installed;
         }},
        {"crash report", {},
         [&](int n) -> std::optional<bool> {
             CommonTools::saveAsText(QString(4000, QChar(u'a' + n)));
             return std::nullopt;
         }},
    };
    // Shared by all writers, so writer k (from 0) gets rounds 3k+1 and 3k+2 under a limit and 3k+3
    // with room; user defaults get 1, 2, 3 and the tag file 4, 5, 6.
    int round = 0;
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        if (w.prepare) w.prepare();
        // Zero bytes, then 1500: a little room, but less than any of these writes needs.
        for (const qint64 room : {0LL, 1500LL}) {
            SCOPED_TRACE(room);
            const QStringList before = homeFiles();
            // The limit holds only for the write; the snapshots on either side are taken without
            // it.
            pf::disk::setSpaceLeft(room);
            const std::optional<bool> written = w.write(++round);
            pf::disk::reset();
            // A writer under the limit may say false or nothing, never true.
            EXPECT_NE(written, std::optional<bool>(true));
            EXPECT_EQ(homeFiles(), before);
        }
        const QStringList before = homeFiles();
        // With room, true or no report is accepted, and the home must change.
        EXPECT_NE(w.write(++round), std::optional<bool>(false));
        EXPECT_NE(homeFiles(), before);
    }
    // The store's file holds every save that went through, and only those
    context.reset();
    // Dropping the context first lets the store be reopened from its file alone.
    auto reopened = pf::ObjectContext::makeMain(pf::ObjectStore::open(pf::home::caches() + "/Rows.sqlite", model));
    // (the rows of the failed saves waited for the one that went through).
    EXPECT_EQ(reopened->executeFetch({"Row"})->size(), 301u);
}

}  // namespace
