#pragma once
// Where a map view's raster tiles come from. The map view asks for the tiles it shows: those at
// hand are drawn at once, the others are loaded and drawn when they arrive (on the main run loop).
// A tile that cannot be loaded leaves its square to the nearest loaded ancestor tile, or blank.
//
// RemoteTileSource loads `{z}/{x}/{y}` addresses made from a URL template through the remote-image
// loader, so tiles share its memory and disk caches; a headless stand-in (tests, benchmarks) can
// answer from memory instead.

#include "platform/map/MapGeometry.h"
#include "platform/ui/Image.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace pf {

class MapTileSource {
public:
    using Completion = std::function<void(std::shared_ptr<Image> tile)>;
    virtual ~MapTileSource() = default;

    // The pixels a tile is decoded within (filled): a tile drawn 256 points wide at the screen's
    // two pixels per point. Larger tile pictures are reduced, and those over the picture decoder's
    // cap are refused.
    static QSize decodeBox() { return {512, 512}; }

    // The tile zooms it has; a map view shows deeper zooms by enlarging the deepest tiles.
    virtual int minimumZoom() const { return 0; }
    virtual int maximumZoom() const = 0;
    // The tile's image when it is at hand, else nothing (never loads).
    virtual std::shared_ptr<Image> cachedTile(const TileKey& tile) const = 0;
    // Loads the tile; `done` runs once on the main run loop, with nothing on failure.
    virtual void loadTile(const TileKey& tile, Completion done) = 0;
};

class RemoteTileSource : public MapTileSource {
public:
    // `urlTemplate` holds "{z}", "{x}" and "{y}", e.g. "https://tiles.example/{z}/{x}/{y}.png".
    explicit RemoteTileSource(QString urlTemplate, int minimumZoom = 3, int maximumZoom = 18);

    QString urlTemplate() const { return template_; }
    QString urlForTile(const TileKey& tile) const;

    int minimumZoom() const override { return min_; }
    int maximumZoom() const override { return max_; }
    std::shared_ptr<Image> cachedTile(const TileKey& tile) const override;
    void loadTile(const TileKey& tile, Completion done) override;

private:
    QString template_;
    int min_;
    int max_;
};

}  // namespace pf
