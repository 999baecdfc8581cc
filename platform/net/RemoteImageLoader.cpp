#include "platform/net/RemoteImageLoader.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/PictureDecoder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace pf {

namespace {

const QString kViewLoadKey = QStringLiteral("pf.RemoteImageLoader.load");

// Once the application object is gone a hand-back may no longer reach the main run loop; what
// arrives then is dropped rather than touch the caches from a worker.
bool shuttingDown() { return QCoreApplication::instance() == nullptr; }

qsizetype costOf(const Image& image) { return std::max<qsizetype>(1, image.bitmap().sizeInBytes()); }

// The disk cache holds at most this many bytes of files, the oldest going first. It is trimmed on
// the background queue after every so many bytes written, and at the first write into a folder.
constexpr qint64 kDiskLimitBytes = 128LL * 1024 * 1024;
constexpr qint64 kTrimEveryBytes = 8LL * 1024 * 1024;

// Removes the oldest files of the folder until it holds at most `limit` bytes. It touches only the
// folder's files (a load that finds its file gone fetches the picture again).
void trimFolder(const QString& folder, qint64 limit) {
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    for (const QFileInfo& f : files) total += f.size();
    for (const QFileInfo& f : files) {
        if (total <= limit) break;
        if (QFile::remove(f.absoluteFilePath())) total -= f.size();
    }
}

// Notes bytes written into the disk cache (main thread only) and trims it when it is time.
void wroteToDisk(const QString& folder, qint64 bytes) {
    static QString trimmedFolder;
    static qint64 sinceTrim = 0;
    sinceTrim += bytes;
    if (folder == trimmedFolder && sinceTrim < kTrimEveryBytes) return;
    trimmedFolder = folder;
    sinceTrim = 0;
    runloop::background([folder] { trimFolder(folder, kDiskLimitBytes); });
}

}  // namespace

// Where a load's bytes come from: an address (disk cache, then the network) or a local file.
struct RemoteImageLoader::Source {
    QString url;   // the address; empty for a file
    QString path;  // the disk cache's file, or the local file
    bool isFile = false;
};

RemoteImageLoader::RemoteImageLoader() {
    memory_.setMaxCost(memoryLimitBytes);
    // A drain drops the hand-backs of the loads in flight, so their waiting lists would never be
    // answered and later loads of the same addresses would wait behind them for ever; what they
    // had loaded again goes with them, or a later load of the address could never load again.
    runloop::addDrainHook([this] {
        loading_.clear();
        decodedAgain_.clear();
    });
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

std::shared_ptr<Image> RemoteImageLoader::cachedImage(const QString& url, QSize boxPixels, PictureFit fit) const {
    std::shared_ptr<Image> image = cachedImage(url);
    return image && picture::covers(*image, boxPixels, fit) ? image : nullptr;
}

void RemoteImageLoader::remember(const QString& key, const std::shared_ptr<Image>& image) {
    // A larger decoding of the same picture takes the place of a smaller one, never the reverse.
    if (const std::shared_ptr<Image>* held = memory_.object(key)) {
        if (costOf(**held) >= costOf(*image)) return;
    }
    memory_.insert(key, new std::shared_ptr<Image>(image), costOf(*image));
}

void RemoteImageLoader::loadImage(const QString& url, Completion completion) {
    loadImage(url, {}, PictureFit::Fit, std::move(completion));
}

void RemoteImageLoader::loadImage(const QString& url, QSize boxPixels, PictureFit fit, Completion completion) {
    const QUrl address(url);
    if (url.isEmpty() || !isWebAddress(address)) {
        auto busy = std::make_shared<runloop::BusyToken>();
        runloop::postMain([busy, completion] {
            if (completion) completion(nullptr);
        });
        return;
    }
    auto source = std::make_shared<Source>();
    source->url = url;
    source->path = diskCachePath(url);
    load(url, source, boxPixels, fit, std::move(completion));
}

void RemoteImageLoader::loadFile(const QString& path, QSize boxPixels, PictureFit fit, Completion completion) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        auto busy = std::make_shared<runloop::BusyToken>();
        runloop::postMain([busy, completion] {
            if (completion) completion(nullptr);
        });
        return;
    }
    auto source = std::make_shared<Source>();
    source->path = info.absoluteFilePath();
    source->isFile = true;
    // A file written again under the same name is another picture.
    const QString key = QStringLiteral("file://%1#%2-%3")
                            .arg(source->path)
                            .arg(info.size())
                            .arg(info.lastModified().toMSecsSinceEpoch());
    load(key, source, boxPixels, fit, std::move(completion));
}

void RemoteImageLoader::load(const QString& key, const std::shared_ptr<Source>& source, QSize box, PictureFit fit,
                             Completion completion) {
    if (auto image = cachedImage(key, box, fit)) {
        if (completion) completion(image);
        return;
    }
    auto busy = std::make_shared<runloop::BusyToken>();
    Completion answer = [busy, completion = std::move(completion)](std::shared_ptr<Image> image) {
        if (completion) completion(std::move(image));
    };
    // A second load of an address on its way waits for the first.
    std::vector<Waiter>& waiting = loading_[key];
    waiting.push_back(Waiter{box, fit, std::move(answer)});
    if (waiting.size() > 1) return;
    start(key, source);
}

void RemoteImageLoader::decodeBox(const QString& key, QSize* box, PictureFit* fit) const {
    *box = QSize(0, 0);
    *fit = PictureFit::Fit;
    for (const Waiter& w : loading_.value(key)) {
        const QSize b = w.box.isEmpty() ? picture::defaultBox() : w.box;
        *box = box->expandedTo(b);
        if (w.fit == PictureFit::Fill) *fit = PictureFit::Fill;
    }
}

// The disk cache (or the local file) first, then the network; reading, decoding and writing the
// cache happen off the main run loop.
void RemoteImageLoader::start(const QString& key, const std::shared_ptr<Source>& source) {
    QSize box;
    PictureFit fit;
    decodeBox(key, &box, &fit);
    auto fromDisk = std::make_shared<std::shared_ptr<Image>>();
    const QString path = source->path;
    const bool isFile = source->isFile;
    runloop::background(
        [path, box, fit, isFile, fromDisk] {
            if (!QFileInfo::exists(path)) return;
            *fromDisk = picture::imageOfFile(path, box, fit);
            // A cached file that does not decode (cut short by an older build, damaged) goes, so
            // the picture is fetched again.
            if (!*fromDisk && !isFile) QFile::remove(path);
        },
        [this, key, source, fromDisk] {
            if (shuttingDown() || !loading_.contains(key)) return;
            if (*fromDisk || source->isFile) {
                finish(key, source, *fromDisk);
                return;
            }
            fetch(key, source);
        });
}

// The body goes into a file of the disk cache as it arrives (the client's download), never held
// whole; once it is all there it is decoded from that file and put in place only when it decodes.
void RemoteImageLoader::fetch(const QString& key, const std::shared_ptr<Source>& source) {
    URLRequest request;
    request.url = QUrl(source->url);
    request.maximumBodyBytes = maximumBodyBytes;
    // The whole transfer has the request's time-out (the deadline below), whatever its pace.
    request.minimumBytesPerSecond = 0;
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    QDir().mkpath(diskCacheFolder());
    auto deadline = std::make_shared<Timer>();
    const std::shared_ptr<DownloadTask> task = client.download(
        request, std::make_unique<FileWriter>(source->path), {},
        [this, key, source, deadline](const HttpResponse& r, std::unique_ptr<FileWriter> written) {
            deadline->cancel();
            if (shuttingDown() || !loading_.contains(key)) return;
            // A disk that cannot take the body (full, or no folder) still shows the picture.
            if (r.error.kind == HttpError::Kind::File) {
                fetchIntoMemory(key, source);
                return;
            }
            // A failed, cut, refused or timed-out transfer keeps nothing.
            if (r.failed() || !written) {
                finish(key, source, nullptr);
                return;
            }
            keep(key, source, std::shared_ptr<FileWriter>(std::move(written)));
        });
    deadline->start(request.timeoutInterval, [weak = std::weak_ptr<DownloadTask>(task)] {
        if (const std::shared_ptr<DownloadTask> t = weak.lock()) t->cancel();
    });
}

void RemoteImageLoader::keep(const QString& key, const std::shared_ptr<Source>& source,
                             const std::shared_ptr<FileWriter>& file) {
    QSize box;
    PictureFit fit;
    decodeBox(key, &box, &fit);
    auto decoded = std::make_shared<std::shared_ptr<Image>>();
    auto kept = std::make_shared<bool>(false);
    const qint64 bytes = file->bytesWritten();
    runloop::background(
        [file, box, fit, decoded, kept] {
            *decoded = picture::imageOfFile(file->writtenPath(), box, fit);
            // A body that is not a picture the decoder takes is thrown away; a commit that fails (a
            // full disk) keeps nothing under its name, so the picture is fetched again next time.
            if (*decoded) {
                *kept = file->commit();
            } else {
                file->cancel();
            }
        },
        [this, key, source, decoded, kept, bytes] {
            if (shuttingDown()) return;
            if (*kept) wroteToDisk(diskCacheFolder(), bytes);
            if (loading_.contains(key)) finish(key, source, *decoded);
        });
}

// The body in memory, decoded from there and not kept: for when the disk cache cannot be written.
void RemoteImageLoader::fetchIntoMemory(const QString& key, const std::shared_ptr<Source>& source) {
    URLRequest request;
    request.url = QUrl(source->url);
    request.maximumBodyBytes = maximumBodyBytes;
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    client.send(request, [this, key, source](const HttpResponse& r) {
        if (shuttingDown() || !loading_.contains(key)) return;
        if (r.failed()) {
            finish(key, source, nullptr);
            return;
        }
        QSize box;
        PictureFit fit;
        decodeBox(key, &box, &fit);
        auto decoded = std::make_shared<std::shared_ptr<Image>>();
        runloop::background([body = r.body, box, fit, decoded] { *decoded = picture::image(body, box, fit); },
                            [this, key, source, decoded] {
                                if (shuttingDown() || !loading_.contains(key)) return;
                                finish(key, source, *decoded);
                            });
    });
}

void RemoteImageLoader::finish(const QString& key, const std::shared_ptr<Source>& source,
                               const std::shared_ptr<Image>& image) {
    if (image) remember(key, image);
    const std::vector<Waiter> waiting = loading_.take(key);
    const bool mayLoadAgain = !decodedAgain_.contains(key);
    std::vector<Waiter> again;
    for (const Waiter& w : waiting) {
        if (image && mayLoadAgain && !picture::covers(*image, w.box, w.fit)) {
            again.push_back(w);
            continue;
        }
        if (w.completion) w.completion(image);
    }
    if (again.empty()) {
        decodedAgain_.remove(key);
        return;
    }
    // Those that came while a smaller decoding was under way load again, for their own box.
    decodedAgain_.insert(key);
    for (Waiter& w : again) load(key, source, w.box, w.fit, std::move(w.completion));
    // All answered from the memory cache: nothing of this round is left in flight.
    if (!loading_.contains(key)) decodedAgain_.remove(key);
}

void RemoteImageLoader::prefetch(const QString& url) { loadImage(url, {}); }

void RemoteImageLoader::clearMemory() { memory_.clear(); }

void RemoteImageLoader::clearDisk() { QDir(diskCacheFolder()).removeRecursively(); }

void RemoteImageLoader::clearCache() {
    clearMemory();
    clearDisk();
}

QSize boxForView(const ImageView& view, PictureFit* fit) {
    *fit = PictureFit::Fit;
    QSize box;
    switch (view.contentMode()) {
        case ContentMode::ScaleAspectFit:
            box = picture::boxForPoints(view.bounds().size());
            break;
        case ContentMode::ScaleToFill:
        case ContentMode::ScaleAspectFill:
        case ContentMode::Redraw:
            box = picture::boxForPoints(view.bounds().size());
            if (!box.isEmpty()) *fit = PictureFit::Fill;
            break;
        default:
            // Shown at its own size: the default box.
            break;
    }
    return box;
}

namespace {

// Numbers the view's load; only the newest number's answer is shown.
uint64_t beginViewLoad(ImageView& view) {
    static uint64_t counter = 0;
    const uint64_t load = ++counter;
    view.associated(kViewLoadKey) = load;
    return load;
}

RemoteImageLoader::Completion viewAnswer(ImageView& view, uint64_t load, std::shared_ptr<Image> missing = nullptr) {
    return deliveryTo(&view, [load, missing = std::move(missing)](ImageView& v, std::shared_ptr<Image> image) {
        if (!v.hasAssociated(kViewLoadKey)) return;
        const auto* current = std::any_cast<uint64_t>(&v.associated(kViewLoadKey));
        if (!current || *current != load) return;
        v.removeAssociated(kViewLoadKey);
        if (image) {
            v.setImage(std::move(image));
        } else if (missing) {
            v.setImage(missing);
        }
    });
}

}  // namespace

void setImageWithURL(ImageView& view, const QString& url, std::shared_ptr<Image> placeholder) {
    const uint64_t load = beginViewLoad(view);
    PictureFit fit = PictureFit::Fit;
    const QSize box = boxForView(view, &fit);
    if (auto image = RemoteImageLoader::shared().cachedImage(url, box, fit)) {
        view.removeAssociated(kViewLoadKey);
        view.setImage(image);
        return;
    }
    view.setImage(std::move(placeholder));
    RemoteImageLoader::shared().loadImage(url, box, fit, viewAnswer(view, load));
}

void setImageWithContentsOfFile(ImageView& view, const QString& path, std::shared_ptr<Image> placeholder,
                                std::shared_ptr<Image> missing) {
    const uint64_t load = beginViewLoad(view);
    PictureFit fit = PictureFit::Fit;
    const QSize box = boxForView(view, &fit);
    view.setImage(std::move(placeholder));
    RemoteImageLoader::shared().loadFile(path, box, fit, viewAnswer(view, load, std::move(missing)));
}

void cancelImageLoad(ImageView& view) { view.removeAssociated(kViewLoadKey); }

}  // namespace pf
