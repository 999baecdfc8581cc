#include "platform/ui/PhotoAlbum.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/RunLoop.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace pf {

QString PhotoAlbum::folder() { return QDir(home::path()).filePath(QStringLiteral("Media/DCIM")); }

namespace {

// The number of a picture's file name "IMG_<digits>.PNG", or none for any other name.
std::optional<qlonglong> pictureNumber(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral(R"(^IMG_([0-9]{1,15})\.PNG$)"));
    const QRegularExpressionMatch m = name.match(fileName);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).toLongLong();
}

// The album's pictures with their numbers, in the order of the numbers (IMG_9999 before IMG_10000).
std::vector<std::pair<qlonglong, QString>> numbered() {
    const QDir dir(PhotoAlbum::folder());
    std::vector<std::pair<qlonglong, QString>> out;
    for (const QString& name : dir.entryList({QStringLiteral("IMG_*.PNG")}, QDir::Files)) {
        if (const auto n = pictureNumber(name)) out.emplace_back(*n, dir.filePath(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

QStringList PhotoAlbum::photos() {
    QStringList out;
    for (const auto& [number, path] : numbered()) out << path;
    return out;
}

void PhotoAlbum::saveImage(const Image& image, std::function<void(bool saved)> completion) {
    bool saved = false;
    const QByteArray png = image.isNull() ? QByteArray() : image.pngData();
    if (!png.isEmpty() && QDir().mkpath(folder())) {
        const auto existing = numbered();
        // The number after the highest; a name taken all the same (written meanwhile, or a number
        // written with more leading zeros) is passed over: a saved picture is never overwritten.
        qlonglong number = existing.empty() ? 1 : existing.back().first + 1;
        QString path;
        do {
            path = QDir(folder()).filePath(QStringLiteral("IMG_%1.PNG").arg(number++, 4, 10, QChar('0')));
        } while (QFileInfo::exists(path));
        // Written whole or not at all, and never over a picture that took the name meanwhile.
        FileWriter file(path, FileWriter::Existing::Keep);
        saved = file.open() && file.write(png) && file.commit();
    }
    if (completion) runloop::postMain([completion = std::move(completion), saved] { completion(saved); });
}

}  // namespace pf
