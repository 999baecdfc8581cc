#include "platform/ui/PhotoAlbum.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/RunLoop.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace pf {

QString PhotoAlbum::folder() { return QDir(home::path()).filePath(QStringLiteral("Media/DCIM")); }

QStringList PhotoAlbum::photos() {
    const QDir dir(folder());
    QStringList out;
    for (const QString& name : dir.entryList({QStringLiteral("IMG_*.PNG")}, QDir::Files, QDir::Name)) {
        out << dir.filePath(name);
    }
    return out;
}

void PhotoAlbum::saveImage(const Image& image, std::function<void(bool saved)> completion) {
    bool saved = false;
    const QByteArray png = image.isNull() ? QByteArray() : image.pngData();
    if (!png.isEmpty() && QDir().mkpath(folder())) {
        const QStringList existing = photos();
        const int number = existing.isEmpty() ? 1 : QFileInfo(existing.last()).baseName().mid(4).toInt() + 1;
        const QString path = QDir(folder()).filePath(QStringLiteral("IMG_%1.PNG").arg(number, 4, 10, QChar('0')));
        QSaveFile file(path);
        saved = file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit();
    }
    if (completion) runloop::postMain([completion = std::move(completion), saved] { completion(saved); });
}

}  // namespace pf
