// A downloaded offline-map package (an MBTiles file: SQLite with "metadata" and "tiles") as the
// offline maps read it: refused by the check with a reason, or metadata with a zoom range and a
// centre inside the world, and tiles within the byte cap read by their keys; never a hang, an
// exception or a crash, whatever the file holds (views that never end included).
#include "platform/foundation/AppHome.h"
#include "platform/map/OfflineMap.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <cmath>


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const QString path = QDir(pf::home::path()).filePath(QStringLiteral("package.mbtiles"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size()) {
            lqfuzz::fail("cannot write the package", input);
        }
    }
    const pf::mbtiles::Check check = pf::mbtiles::checkPackage(path);
    if (check.metadata.has_value() == !check.failure.isEmpty()) lqfuzz::fail("a check both passed and failed, or neither", input);
    const auto& meta = check.metadata;
    if (meta) {
        if (meta->minZoom < 0 || meta->maxZoom > 22) lqfuzz::fail("a zoom beyond the map's", input);
        if (meta->centre && (std::abs(meta->centre->latitude) > 90 || std::abs(meta->centre->longitude) > 180))
            lqfuzz::fail("a centre outside the world", input);
        for (int zoom : {0, meta->minZoom, meta->maxZoom, 12}) {
            const pf::TileKey key{zoom, 3, 5};
            if (pf::mbtiles::readTile(path, key).size() > pf::mbtiles::maxTileBytes) lqfuzz::fail("a tile over the cap", input);
        }
    }
    QFile::remove(path);
    return 0;
}
