#pragma once
// Draws the demo city's raster tiles (XYZ scheme, Web Mercator, 256 pixels or 512 for "@2x") from
// its map: land, parks, water, district borders, roads by class, and Chinese labels in Noto Sans
// CJK (districts, water, parks, roads, places), placed once per zoom for the whole city so that
// labels meet across tile borders. Zooms outside the range, and tiles away from the city, are
// blank land. Every tile is kept once drawn (up to a bound). Any thread; drawing is serialised.

#include "devserver/MapData.h"

#include <QImage>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace devserver::map {

class TileRenderer {
public:
    TileRenderer(std::shared_ptr<const MapData> data, int minimumZoom, int maximumZoom);

    // The PNG bytes of a tile; `scale` 1 or 2.
    std::string png(int zoom, int x, int y, int scale);
    // The tile drawn afresh (not kept).
    QImage draw(int zoom, int x, int y, int scale);
    // Tiles drawn and kept so far.
    size_t keptCount() const;
    // Tiles that took the drawing path (kept ones answer without drawing).
    size_t drawnCount() const;

    static constexpr size_t keptLimit = 4000;

    struct Label {
        std::string text;
        double x = 0, y = 0;   // anchor in world pixels at the zoom (scale 1)
        double angle = 0;      // degrees
        double size = 12;      // pixels
        int style = 0;
        double boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
    };
    // The labels placed at a zoom.
    const std::vector<Label>& labels(int zoom);

private:
    std::vector<Label> placeLabels(int zoom) const;

    std::shared_ptr<const MapData> data_;
    int minZoom_, maxZoom_;
    mutable std::mutex mutex_;
    std::map<std::tuple<int, int, int, int>, std::string> kept_;
    std::deque<std::tuple<int, int, int, int>> order_;
    std::map<int, std::vector<Label>> labels_;
    size_t drawn_ = 0;
};

}  // namespace devserver::map
