/*
 * Holds the resource folder and an optional Info.plist override in plain static strings with no
 * lock; the folder starts at LQ_DEFAULT_RESOURCE_DIR, "resources" unless the build sets it.
 */
#include "platform/foundation/Bundle.h"

#include <QDir>
#include <QFileInfo>

#ifndef LQ_DEFAULT_RESOURCE_DIR
#define LQ_DEFAULT_RESOURCE_DIR "resources"
#endif

namespace pf::bundle {

namespace {
QString& resourceDir() {
    static QString dir = QString::fromUtf8(LQ_DEFAULT_RESOURCE_DIR);
    return dir;
}
QString& infoPath() {
    static QString path;
    return path;
}
}  // namespace

QString resourcePath() { return resourceDir(); }
void setResourcePath(const QString& path) { resourceDir() = path; }

QString infoPlistPath() {
    // An empty override means none was set.
    if (!infoPath().isEmpty()) return infoPath();
    return QDir(resourceDir()).filePath(QStringLiteral("Info.plist"));
}
void setInfoPlistPath(const QString& path) { infoPath() = path; }

QString pathForResource(const QString& name, const QString& type) {
    // An empty type leaves the name as it is; ("Info", "plist") gives Info.plist.
    const QString file = type.isEmpty() ? name : name + QLatin1Char('.') + type;
    const QString full = QDir(resourceDir()).filePath(file);
    return QFileInfo::exists(full) ? full : QString();
}

}  // namespace pf::bundle
