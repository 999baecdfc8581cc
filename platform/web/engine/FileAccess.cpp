/*
 * Decides whether a page may read a file address: the target must be a local file address whose
 * resolved path lies in the bundle folder, and then only the app's own existing page, or an asset
 * asked for by a page itself in the folder, passes.
 */
#include "platform/web/engine/FileAccess.h"

#include <QDir>
#include <QFileInfo>

namespace pf::web {

namespace {

// The local path of a file address on this machine, or "" (another host, not a file address).
QString localPath(const QUrl& url) {
    if (!url.isValid() || url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return {};
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0) return {};
    return url.path(QUrl::FullyDecoded);
}

}  // namespace

bool isInsideFolder(const QString& path, const QString& folder) {
    if (path.isEmpty() || folder.isEmpty()) return false;
    // canonicalFilePath gives "" for a path that does not exist, so missing files are refused just
    // below.
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty() || root.isEmpty() || !QFileInfo(root).isDir()) return false;
    if (real == root) return true;
    // The added slash keeps "/app/bundle2/x" from matching root "/app/bundle".
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return real.startsWith(prefix);
}

bool mayReadLocalFile(const QUrl& target, const QUrl& pageUrl, FileRequest kind, const QString& bundleFolder) {
    const QString path = localPath(target);
    if (path.isEmpty() || !isInsideFolder(path, bundleFolder)) return false;
    switch (kind) {
        case FileRequest::AppPage: return QFileInfo(path).isFile();
        // A page outside the folder, or not a file address, gives "" here and so is refused every
        // asset.
        case FileRequest::Asset: return isInsideFolder(localPath(pageUrl), bundleFolder);
        case FileRequest::PageNavigation:
        case FileRequest::Frame:
        case FileRequest::Data: return false;
    }
    return false;
}

}  // namespace pf::web
