// A downloaded offline-map package (an MBTiles file: SQLite with "metadata" and "tiles") as the
// offline maps read it: refused, or metadata with a zoom range and a centre inside the world, and
// tiles read by their keys; never an exception or a crash, whatever the file holds.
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
    const auto meta = pf::mbtiles::readMetadata(path);
    if (meta) {
        if (meta->centre && (std::abs(meta->centre->latitude) > 90 || std::abs(meta->centre->longitude) > 180))
            lqfuzz::fail("a centre outside the world", input);
        for (int zoom : {0, meta->minZoom, meta->maxZoom, 12}) {
            const pf::TileKey key{zoom, 3, 5};
            (void)pf::mbtiles::readTile(path, key);
        }
    }
    QFile::remove(path);
    return 0;
}
