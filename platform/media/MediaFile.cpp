#include "platform/media/MediaFile.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"

#include <QDir>
#include <QFileInfo>

namespace pf::media {

namespace {

MediaFile failure(const QString& error) {
    MediaFile file;
    file.error = error;
    return file;
}

}  // namespace

void fetchMediaFile(const QUrl& url, const QString& prefix, std::weak_ptr<void> alive,
                    std::function<void(MediaFile file)> done) {
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        runloop::postMain([alive, path, done] {
            if (alive.expired()) return;
            if (!QFileInfo(path).isReadable()) return done(failure(QStringLiteral("cannot read ") + path));
            MediaFile file;
            file.path = path;
            done(std::move(file));
        });
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        runloop::postMain([alive, scheme, done] {
            if (!alive.expired()) done(failure(QStringLiteral("unsupported address scheme ") + scheme));
        });
        return;
    }
    HttpClient client;
    client.setAcceptableContentTypes(std::nullopt);
    const QString suffix = QFileInfo(url.path()).suffix();
    client.GET(url.toString(), Dictionary(), [alive, prefix, suffix, done](const HttpResponse& response) {
        if (alive.expired()) return;
        if (response.failed()) return done(failure(response.error.text));
        if (response.body.isEmpty()) return done(failure(QStringLiteral("empty answer")));
        QDir().mkpath(home::caches());
        const QString pattern = home::caches() + QStringLiteral("/") + prefix + QStringLiteral("-XXXXXX") +
                                (suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix);
        MediaFile file;
        file.download = std::make_unique<QTemporaryFile>(pattern);
        if (!file.download->open() || file.download->write(response.body) != response.body.size() ||
            !file.download->flush())
            return done(failure(QStringLiteral("cannot keep the downloaded file")));
        file.path = file.download->fileName();
        done(std::move(file));
    });
}

}  // namespace pf::media
