#include "platform/net/RemoteImageLoader.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

namespace pf {

namespace {

const QString kViewLoadKey = QStringLiteral("pf.RemoteImageLoader.load");
constexpr qsizetype kMemoryBytes = 64 * 1024 * 1024;

// Once the application object is gone a hand-back may no longer reach the main run loop; what
// arrives then is dropped rather than touch the caches from a worker.
bool shuttingDown() { return QCoreApplication::instance() == nullptr; }

qsizetype costOf(const Image& image) { return std::max<qsizetype>(1, image.bitmap().sizeInBytes()); }

void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size()) file.commit();
}

}  // namespace

RemoteImageLoader::RemoteImageLoader() {
    memory_.setMaxCost(kMemoryBytes);
    // A drain drops the hand-backs of the loads in flight, so their waiting lists would never be
    // answered and later loads of the same addresses would wait behind them for ever.
    runloop::addDrainHook([this] { loading_.clear(); });
}

RemoteImageLoader& RemoteImageLoader::shared() {
    static RemoteImageLoader loader;
    return loader;
}

QString RemoteImageLoader::diskCacheFolder() { return QDir(home::caches()).filePath(QStringLiteral("RemoteImages")); }

QString RemoteImageLoader::diskCachePath(const QString& url) {
    const QByteArray key = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(diskCacheFolder()).filePath(QString::fromLatin1(key));
}

std::shared_ptr<Image> RemoteImageLoader::cachedImage(const QString& url) const {
    const std::shared_ptr<Image>* hit = memory_.object(url);
    return hit ? *hit : nullptr;
}

void RemoteImageLoader::remember(const QString& url, const std::shared_ptr<Image>& image) {
    memory_.insert(url, new std::shared_ptr<Image>(image), costOf(*image));
}

void RemoteImageLoader::loadImage(const QString& url, Completion completion) {
    if (auto image = cachedImage(url)) {
        if (completion) completion(image);
        return;
    }
    auto busy = std::make_shared<runloop::BusyToken>();
    auto answer = [busy, completion = std::move(completion)](std::shared_ptr<Image> image) {
        if (completion) completion(std::move(image));
    };
    const QUrl address(url);
    if (url.isEmpty() || !address.isValid() || address.scheme().isEmpty()) {
        runloop::postMain([answer] { answer(nullptr); });
        return;
    }
    // A second load of an address on its way waits for the first.
    std::vector<Completion>& waiting = loading_[url];
    waiting.push_back(std::move(answer));
    if (waiting.size() > 1) return;

    // The disk cache first, then the network; reading, decoding and writing the cache happen off
    // the main run loop.
    const QString path = diskCachePath(url);
    auto fromDisk = std::make_shared<std::shared_ptr<Image>>();
    runloop::background(
        [path, fromDisk] {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) *fromDisk = Image::withData(file.readAll());
        },
        [this, url, address, path, fromDisk] {
            if (shuttingDown()) return;
            if (*fromDisk) {
                finish(url, *fromDisk);
                return;
            }
            URLRequest request;
            request.url = address;
            HttpClient::sendAsynchronousRequest(request, [this, url, path](const HttpResponse& r) {
                if (r.failed() || r.statusCode < 200 || r.statusCode > 299) {
                    finish(url, nullptr);
                    return;
                }
                auto decoded = std::make_shared<std::shared_ptr<Image>>();
                runloop::background(
                    [body = r.body, path, decoded] {
                        *decoded = Image::withData(body);
                        if (*decoded) writeFile(path, body);
                    },
                    [this, url, decoded] {
                        if (!shuttingDown()) finish(url, *decoded);
                    });
            });
        });
}

void RemoteImageLoader::finish(const QString& url, const std::shared_ptr<Image>& image) {
    if (image) remember(url, image);
    const std::vector<Completion> waiting = loading_.take(url);
    for (const Completion& answer : waiting) answer(image);
}

void RemoteImageLoader::prefetch(const QString& url) { loadImage(url, {}); }

void RemoteImageLoader::clearMemory() { memory_.clear(); }

void RemoteImageLoader::clearDisk() { QDir(diskCacheFolder()).removeRecursively(); }

void RemoteImageLoader::clearCache() {
    clearMemory();
    clearDisk();
}

void setImageWithURL(ImageView& view, const QString& url, std::shared_ptr<Image> placeholder) {
    // Each call numbers the view's load; only the newest number's answer is shown.
    static uint64_t counter = 0;
    const uint64_t load = ++counter;
    view.associated(kViewLoadKey) = load;
    if (auto image = RemoteImageLoader::shared().cachedImage(url)) {
        view.removeAssociated(kViewLoadKey);
        view.setImage(image);
        return;
    }
    view.setImage(std::move(placeholder));
    Weak<ImageView> weak(&view);
    RemoteImageLoader::shared().loadImage(url, [weak, load](std::shared_ptr<Image> image) {
        ImageView* v = weak.get();
        if (!v || !v->hasAssociated(kViewLoadKey)) return;
        const auto* current = std::any_cast<uint64_t>(&v->associated(kViewLoadKey));
        if (!current || *current != load) return;
        v->removeAssociated(kViewLoadKey);
        if (image) v->setImage(std::move(image));
    });
}

void cancelImageLoad(ImageView& view) { view.removeAssociated(kViewLoadKey); }

}  // namespace pf
