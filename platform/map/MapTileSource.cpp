/*
 * Implements the remote tile source: each tile's URL comes from the template by text substitution,
 * and both the cache lookup and the load go through the shared remote-image loader, decoded to
 * fill decodeBox(), so the same URL and box find the same cached picture.
 */
#include "platform/map/MapTileSource.h"

#include "platform/foundation/RunLoop.h"
#include "platform/net/RemoteImageLoader.h"

namespace pf {

RemoteTileSource::RemoteTileSource(QString urlTemplate, int minimumZoom, int maximumZoom)
    : template_(std::move(urlTemplate)), min_(minimumZoom), max_(maximumZoom) {}

QString RemoteTileSource::urlForTile(const TileKey& t) const {
    QString url = template_;
    // Each placeholder is replaced wherever it appears, e.g. ".../{z}/{x}/{y}.png" for tile (zoom
    // 5, 3, 7) becomes ".../5/3/7.png"; a placeholder the template lacks is simply not used.
    url.replace(QLatin1String("{z}"), QString::number(t.zoom));
    url.replace(QLatin1String("{x}"), QString::number(t.x));
    url.replace(QLatin1String("{y}"), QString::number(t.y));
    return url;
}

std::shared_ptr<Image> RemoteTileSource::cachedTile(const TileKey& tile) const {
    // An invalid key or an empty template gives no cached tile rather than asking the loader for a
    // bad URL.
    if (!tile.isValid() || template_.isEmpty()) return nullptr;
    return RemoteImageLoader::shared().cachedImage(urlForTile(tile), decodeBox(), PictureFit::Fill);
}

void RemoteTileSource::loadTile(const TileKey& tile, Completion done) {
    if (!tile.isValid() || template_.isEmpty()) {
        // The failure is posted rather than called at once, so done always runs later on the main
        // run loop, as it does for a real load.
        runloop::postMain([done] {
            if (done) done(nullptr);
        });
        return;
    }
    RemoteImageLoader::shared().loadImage(urlForTile(tile), decodeBox(), PictureFit::Fill, std::move(done));
}

}  // namespace pf
