#include "platform/foundation/AppHome.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace pf::home {

namespace {
QString& homeDir() {
    static QString dir;
    return dir;
}
std::vector<std::unique_ptr<QTemporaryDir>>& temporaries() {
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}
}  // namespace

QString path() {
    if (homeDir().isEmpty()) {
        setPath(QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("home")));
    }
    return homeDir();
}

void setPath(const QString& dir) {
    homeDir() = QDir(dir).absolutePath();
    QDir d(homeDir());
    d.mkpath(QStringLiteral("Documents"));
    d.mkpath(QStringLiteral("Library/Caches"));
    d.mkpath(QStringLiteral("Library/Preferences"));
}

QString useTemporary() {
    auto dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("lanqu-home-XXXXXX")));
    const QString p = dir->path();
    temporaries().push_back(std::move(dir));
    setPath(p);
    return p;
}

QString documents() { return QDir(path()).filePath(QStringLiteral("Documents")); }
QString caches() { return QDir(path()).filePath(QStringLiteral("Library/Caches")); }
QString library() { return QDir(path()).filePath(QStringLiteral("Library")); }

}  // namespace pf::home
