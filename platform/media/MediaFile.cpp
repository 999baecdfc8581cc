/*
 * Turns an address into a local file that can be played. Paths on this machine are accepted only
 * inside the app's home folder or bundle. http and https addresses are downloaded by HttpClient
 * into a temporary file under the caches, and any other scheme is refused. Every outcome reaches
 * `done` either through a task posted to the main loop or through the download's completion
 * callback, and is dropped once `alive` has expired. The markup sniffer serves as the download's
 * body check, so a web page is refused.
 */
#include "platform/media/MediaFile.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace pf::media {

namespace {

MediaFile failure(const QString& error) {
    MediaFile file;
    file.error = error;
    return file;
}

// Comparing canonical paths means links and ".." cannot lead out of the folder. Adding '/' stops
// "/data/app2/x" from matching the root "/data/app". A folder that is empty or does not exist (its
// canonical path is empty) matches nothing.
bool inside(const QString& canonicalPath, const QString& folder) {
    if (folder.isEmpty()) return false;
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty()) return false;
    return canonicalPath.startsWith(root.endsWith('/') ? root : root + '/');
}

}  // namespace

// isFile turns away folders and devices. A dangling link has an empty canonical path and is
// refused as well.
bool isAppFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) return false;
    const QString canonical = info.canonicalFilePath();
    return !canonical.isEmpty() && (inside(canonical, home::path()) || inside(canonical, bundle::resourcePath()));
}

// Only the first byte that is not a blank decides. "  <html" gives true, "ID3…" gives false, and
// empty or all-blank input gives false.
bool looksLikeMarkup(const QByteArray& firstBytes) {
    for (const char c : firstBytes) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '<';
    }
    return false;
}

// The starts lambda checks the length first, so a short buffer is never read past its end. "ftyp"
// is looked for at offset 4, after the four bytes that precede it. For the frame test, bytes FF FB
// pass: FB & E0 = E0 and FB & 06 = 02, which is not zero.
bool looksLikeSound(const QByteArray& b) {
    const auto starts = [&b](const char* magic, int at = 0) {
        const int n = static_cast<int>(std::strlen(magic));
        return b.size() >= at + n && std::memcmp(b.constData() + at, magic, n) == 0;
    };
    if (starts("ID3") || starts("RIFF") || starts("OggS") || starts("fLaC") || starts("ftyp", 4)) return true;
    // An MPEG audio frame: eleven set bits of sync, then a layer that is not the reserved one.
    return b.size() >= 2 && static_cast<uchar>(b[0]) == 0xFF && (static_cast<uchar>(b[1]) & 0xE0) == 0xE0 &&
           (static_cast<uchar>(b[1]) & 0x06) != 0;
}

void fetchMediaFile(const QUrl& url, const QString& prefix, qint64 maximumBytes, std::weak_ptr<void> alive,
                    std::function<void(MediaFile file)> done) {
    // Even a local file is answered from a posted task, so `done` never runs inside this call.
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        runloop::postMain([alive, path, done] {
            if (alive.expired()) return;
            if (!isAppFile(path)) return done(failure(QStringLiteral("not a file of the app: ") + path));
            if (!QFileInfo(path).isReadable()) return done(failure(QStringLiteral("cannot read ") + path));
            MediaFile file;
            file.path = path;
            done(std::move(file));
        });
        return;
    }
    if (!isWebAddress(url)) {
        const QString scheme = url.scheme();
        runloop::postMain([alive, scheme, done] {
            if (!alive.expired()) done(failure(QStringLiteral("unsupported address scheme ") + scheme));
        });
        return;
    }
    // The temporary file names the place; the download is put there only once it is whole.
    QDir().mkpath(home::caches());
    // The suffix is kept only if it is one to five letters or digits. With prefix "video",
    // "/clip.mp4" gives caches/video-XXXXXX.mp4; any other suffix is dropped, and the name then
    // has none.
    const QString suffix = QFileInfo(url.path()).suffix();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString pattern = home::caches() + QStringLiteral("/") + prefix + QStringLiteral("-XXXXXX") +
                            (plain.match(suffix).hasMatch() ? QStringLiteral(".") + suffix : QString());
    // The shared_ptr lets the copyable completion lambda move the unique_ptr out later. The file
    // is opened once so that it exists, then closed so the download can write to its name.
    auto target = std::make_shared<std::unique_ptr<QTemporaryFile>>(std::make_unique<QTemporaryFile>(pattern));
    if (!(*target)->open()) {
        runloop::postMain([alive, done] {
            if (!alive.expired()) done(failure(QStringLiteral("cannot make a file for the download")));
        });
        return;
    }
    (*target)->close();
    URLRequest request;
    request.url = url;
    request.maximumBodyBytes = maximumBytes;
    HttpClient client;
    // Any content type is accepted. The body check refuses an empty start, or one that begins as
    // markup, such as an HTML page.
    client.setAcceptableContentTypes(std::nullopt);
    client.setBodyCheck([](const QByteArray& firstBytes) { return !firstBytes.isEmpty() && !looksLikeMarkup(firstBytes); });
    // Once nothing waits for the file any more (the player went away), the download stops.
    auto task = std::make_shared<std::weak_ptr<DownloadTask>>();
    // `task` is filled only after download() returns. The progress callback cancels only once
    // `alive` has expired and the task is still running.
    const auto stopWhenUnwanted = [alive, task](qint64, qint64) {
        if (!alive.expired()) return;
        if (auto running = task->lock()) running->cancel();
    };
    *task = client.download(request, (*target)->fileName(), stopWhenUnwanted, [alive, target, done](const HttpResponse& response) {
        if (alive.expired()) return;
        if (response.failed()) return done(failure(response.error.text));
        MediaFile file;
        file.path = (*target)->fileName();
        // Ownership of the temporary file moves into the result, so the file outlives this
        // callback and lasts as long as the caller keeps it.
        file.download = std::move(*target);
        done(std::move(file));
    });
}

}  // namespace pf::media
