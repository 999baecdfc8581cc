/*
 * The home folder lives in one process-wide string behind a mutex; path() fills it on first use
 * with a "home" folder under the platform's app data location, and every setting makes the
 * standard subfolders. Temporary homes are kept in a static list so their folders last until exit.
 */
#include "platform/foundation/AppHome.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <vector>

namespace pf::home {

namespace {
// The home folder; background work reads it too (a download into Documents), so it is guarded.
std::mutex& homeMutex() {
    static std::mutex m;
    return m;
}
QString& homeDir() {
    static QString dir;
    return dir;
}
void setPathLocked(const QString& dir) {
    // A relative folder is made absolute against the current folder at the moment it is set.
    homeDir() = QDir(dir).absolutePath();
    QDir d(homeDir());
    d.mkpath(QStringLiteral("Documents"));
    d.mkpath(QStringLiteral("Library/Caches"));
    d.mkpath(QStringLiteral("Library/Preferences"));
}
std::vector<std::unique_ptr<QTemporaryDir>>& temporaries() {
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}
}  // namespace

QString path() {
    std::lock_guard lock(homeMutex());
    if (homeDir().isEmpty()) {
        setPathLocked(
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("home")));
    }
    return homeDir();
}

void setPath(const QString& dir) {
    std::lock_guard lock(homeMutex());
    setPathLocked(dir);
}

QString useTemporary() {
    auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("lanqu-home-XXXXXX")));
    const QString p = dir->path();
    // Destroying a QTemporaryDir removes its folder, so each one stays in the list until static
    // destruction.
    temporaries().push_back(std::move(dir));
    setPath(p);
    return p;
}

QString documents() { return QDir(path()).filePath(QStringLiteral("Documents")); }
QString caches() { return QDir(path()).filePath(QStringLiteral("Library/Caches")); }
QString library() { return QDir(path()).filePath(QStringLiteral("Library")); }

}  // namespace pf::home
