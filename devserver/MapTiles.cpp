/*
 * Renders raster tiles by projecting map geometry to Web Mercator world pixels and painting it
 * with Qt, then encodes each tile as PNG and keeps it in a bounded cache. `png` holds the
 * renderer's mutex through lookup, drawing and storing, so drawing and the per-zoom label cache
 * are serialised. `draw` paints layers in a fixed order: parks off land, water, land, parks on
 * land, district borders, road casings then road fills, and finally labels. Labels are placed once
 * per zoom for the whole city by priority and collision, and each tile draws only those whose box
 * reaches into it.
 */
#include "devserver/MapTiles.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace devserver::map {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Side of a tile in pixels at scale 1.
constexpr double kTile = 256.0;
const QColor kLand(244, 241, 234);
const QColor kWater(170, 211, 242);
const QColor kHalo(255, 255, 255, 230);

struct Pixel {
    double x = 0, y = 0;
};

// World pixels at a zoom (scale 1).
Pixel pixel(LatLng p, int zoom) {
    // size is the world width in pixels, 256·2^zoom; at zoom 10 that is 262144.
    const double size = kTile * std::exp2(zoom);
    // Latitude is clamped to the Mercator limit so the log below stays finite near the poles.
    const double lat = std::clamp(p.lat, -85.05112878, 85.05112878);
    const double s = std::sin(lat * kPi / 180.0);
    // x maps longitude −180..180 linearly onto 0..size; y is the Mercator ordinate, 0 at the top
    // and growing southwards. The point (0, 0) lands at (size/2, size/2).
    return {(p.lng + 180.0) / 360.0 * size, (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * size};
}

double metresPerPixel(double lat, int zoom) {
    // Ground metres under one scale-1 pixel: the equator's length (radius 6378137 m) times
    // cos(lat), over the world width. At the equator and zoom 0 this is about 156543 m.
    return 2 * kPi * 6378137.0 * std::cos(lat * kPi / 180.0) / (kTile * std::exp2(zoom));
}

QPolygonF polygonAt(const std::vector<LatLng>& ring, int zoom) {
    QPolygonF poly;
    for (const LatLng& p : ring) {
        const Pixel q = pixel(p, zoom);
        poly << QPointF(q.x, q.y);
    }
    return poly;
}

QPainterPath lineAt(const std::vector<LatLng>& pts, int zoom) {
    QPainterPath path;
    // The first point starts the subpath and each later one extends it; an empty list gives an
    // empty path.
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pixel q = pixel(pts[i], zoom);
        if (i == 0) path.moveTo(q.x, q.y);
        else path.lineTo(q.x, q.y);
    }
    return path;
}

QFont labelFont(double size, bool bold = false) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // The pixel size is rounded and never below 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

struct RoadStyle {
    double width;      // pixels at zoom 16
    int fromZoom;      // hidden below
    QColor fill, casing;
    bool dashed = false;
    int rank;          // drawing order: higher over lower
    int labelFromZoom;
};

// Any class not listed falls to the last style: thin, dashed, a fully transparent casing, rank 0
// and shown only from zoom 14.
RoadStyle styleOf(const std::string& cls) {
    if (cls == "primary") return {12, 10, QColor(251, 211, 141), QColor(226, 169, 90), false, 5, 13};
    if (cls == "secondary") return {10, 11, QColor(255, 255, 255), QColor(201, 194, 181), false, 4, 14};
    if (cls == "tertiary") return {8, 12, QColor(255, 255, 255), QColor(214, 208, 196), false, 3, 15};
    if (cls == "residential") return {6, 13, QColor(255, 255, 255), QColor(221, 215, 204), false, 2, 15};
    if (cls == "pedestrian") return {5, 14, QColor(240, 230, 224), QColor(212, 196, 188), false, 1, 16};
    return {2.5, 14, QColor(200, 144, 122), QColor(0, 0, 0, 0), true, 0, 16};
}

// Width scales by 2^(0.7·(zoom−16)), growing slower than the map: the primary road's 12 pixels
// become about 19.5 at zoom 17 and 7.4 at zoom 15, never below 0.8.
double roadWidth(const RoadStyle& s, int zoom) { return std::max(0.8, s.width * std::exp2((zoom - 16) * 0.7)); }

QColor parkColour(const std::string& kind) {
    if (kind == "forest") return QColor(197, 225, 177);
    if (kind == "garden") return QColor(214, 238, 196);
    if (kind == "leisure") return QColor(238, 226, 236);
    return QColor(206, 234, 190);
}

// These values serve both as label styles and as keys for `styleColour`; District labels are also
// drawn bold.
enum Style { District, Water, Park, RoadName, Attraction, Hotel, OtherPlace };

QColor styleColour(int style) {
    switch (style) {
    case District: return QColor(122, 100, 140);
    case Water: return QColor(56, 112, 168);
    case Park: return QColor(62, 120, 62);
    case RoadName: return QColor(80, 80, 80);
    case Attraction: return QColor(176, 72, 40);
    case Hotel: return QColor(50, 100, 180);
    default: return QColor(100, 100, 100);
    }
}

bool overlaps(const TileRenderer::Label& a, const TileRenderer::Label& b) {
    // Strict comparisons, so boxes that only touch edges do not clash.
    return a.boxLeft < b.boxRight && b.boxLeft < a.boxRight && a.boxTop < b.boxBottom && b.boxTop < a.boxBottom;
}

}  // namespace

TileRenderer::TileRenderer(std::shared_ptr<const MapData> data, int minimumZoom, int maximumZoom)
    : data_(std::move(data)), minZoom_(minimumZoom), maxZoom_(maximumZoom) {}

size_t TileRenderer::keptCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return kept_.size();
}

size_t TileRenderer::drawnCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return drawn_;
}

std::string TileRenderer::png(int zoom, int x, int y, int scale) {
    // Any scale other than 2 is treated as 1, so both share one cache key.
    scale = scale == 2 ? 2 : 1;
    const auto key = std::make_tuple(zoom, x, y, scale);
    // The lock stays held through drawing, so a second request for the same tile waits and then
    // finds it kept.
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = kept_.find(key); it != kept_.end()) return it->second;
    const QImage image = draw(zoom, x, y, scale);
    ++drawn_;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    std::string out(bytes.constData(), static_cast<size_t>(bytes.size()));
    // Eviction is first in, first out: a cache hit does not move a tile in `order_`, so the oldest
    // drawn tile goes first once more than `keptLimit` are kept.
    kept_[key] = out;
    order_.push_back(key);
    while (order_.size() > keptLimit) {
        kept_.erase(order_.front());
        order_.pop_front();
    }
    return out;
}

// Labels are placed lazily on the first tile of a zoom and kept for every zoom seen; the returned
// reference stays valid because map entries never move.
const std::vector<TileRenderer::Label>& TileRenderer::labels(int zoom) {
    auto it = labels_.find(zoom);
    if (it == labels_.end()) it = labels_.emplace(zoom, placeLabels(zoom)).first;
    return it->second;
}

std::vector<TileRenderer::Label> TileRenderer::placeLabels(int zoom) const {
    const MapData& d = *data_;
    struct Candidate {
        Label label;
        int priority;
    };
    std::vector<Candidate> candidates;
    // Builds a label with its collision box in world pixels and queues it with its priority;
    // nothing is placed yet.
    auto add = [&](const std::string& text, Pixel at, double angle, double size, int style, int priority, double dotRadius) {
        Label l;
        l.text = text;
        l.x = at.x;
        l.y = at.y;
        l.angle = angle;
        l.size = size;
        l.style = style;
        const QFontMetricsF m(labelFont(size, style == District));
        const double w = m.horizontalAdvance(QString::fromStdString(text)), h = m.height();
        // Dotted labels: box from the dot's left edge less 2, past the dot, a 4-pixel gap and the
        // text, plus 2; vertically the text height plus 2 on each side.
        if (dotRadius > 0) {
            // A dot at the anchor, the name to its right.
            l.boxLeft = at.x - dotRadius - 2;
            l.boxRight = at.x + dotRadius + 4 + w + 2;
            l.boxTop = at.y - h / 2 - 2;
            l.boxBottom = at.y + h / 2 + 2;
        } else {
            const double a = angle * kPi / 180.0;
            // Half-extents of the axis-aligned box around a w×h text turned by the angle, plus 3;
            // at 90° they swap to h/2+3 and w/2+3.
            const double hw = std::abs(std::cos(a)) * w / 2 + std::abs(std::sin(a)) * h / 2 + 3;
            const double hh = std::abs(std::sin(a)) * w / 2 + std::abs(std::cos(a)) * h / 2 + 3;
            l.boxLeft = at.x - hw;
            l.boxRight = at.x + hw;
            l.boxTop = at.y - hh;
            l.boxBottom = at.y + hh;
        }
        candidates.push_back({l, priority});
    };
    // District names only up to zoom 13, at 13 pixels up to zoom 11 and 15 above.
    if (zoom <= 13) {
        for (const Polygon& p : d.districts) {
            if (p.label) add(p.name, pixel(*p.label, zoom), 0, zoom <= 11 ? 13 : 15, District, 100, 0);
        }
    }
    if (zoom >= 12) {
        for (const Polygon& p : d.water) {
            // Lakes are named from zoom 12, other water from zoom 13.
            if (p.label && (p.kind == "lake" ? zoom >= 12 : zoom >= 13)) add(p.name, pixel(*p.label, zoom), 0, 13, Water, 90, 0);
        }
    }
    if (zoom >= 13) {
        for (const Polygon& p : d.parks) {
            // Forests are named from zoom 13, other parks from zoom 14.
            if (p.label && (p.kind == "forest" || zoom >= 14)) add(p.name, pixel(*p.label, zoom), 0, 12, Park, 60, 0);
        }
    }
    for (const Place& p : d.places) {
        const bool attraction = p.kind == "attraction", hotel = p.kind == "hotel";
        // Places appear by kind from zoom 13, 15 or 16, each with a dot of radius 3.
        const int from = attraction ? 13 : hotel ? 15 : 16;
        if (zoom < from) continue;
        add(p.name, pixel(p.at, zoom), 0, 11, attraction ? Attraction : hotel ? Hotel : OtherPlace,
            attraction ? 80 : hotel ? 50 : 40, 3);
    }
    // Road names along their longer segments, at most one per 600 pixels of road.
    for (const Road& r : d.roads) {
        const RoadStyle s = styleOf(r.cls);
        if (zoom < s.labelFromZoom) continue;
        const QFontMetricsF m(labelFont(11));
        // A segment must fit the name plus 24 pixels to carry it.
        const double need = m.horizontalAdvance(QString::fromStdString(r.name)) + 24;
        // Starting far over 600 lets the first segment long enough take a label.
        double sinceLast = 1e9;
        for (size_t i = 0; i + 1 < r.points.size(); ++i) {
            const Pixel a = pixel(r.points[i], zoom), b = pixel(r.points[i + 1], zoom);
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            sinceLast += len;
            // A label needs 600 pixels plus half this segment's length since the last one's
            // midpoint; after labelling, the count restarts from this midpoint at len/2.
            if (len < need || sinceLast < 600 + len / 2) continue;
            double angle = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
            // The angle is folded into −90..90 so names never read upside down.
            if (angle > 90) angle -= 180;
            if (angle < -90) angle += 180;
            // Priority 70 − 5·(5 − rank): primary roads 70, secondary 65, down to 45 for rank 0.
            add(r.name, {(a.x + b.x) / 2, (a.y + b.y) / 2}, angle, 11, RoadName, 70 - (5 - s.rank) * 5, 0);
            sinceLast = len / 2;
        }
    }
    // A stable sort keeps data order among equal priorities, so earlier items win ties.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.priority > b.priority; });
    std::vector<Label> placed;
    // Greedy placement: each candidate, highest priority first, is kept only if it overlaps no
    // label already kept.
    for (const Candidate& c : candidates) {
        const bool clash = std::any_of(placed.begin(), placed.end(), [&](const Label& l) { return overlaps(l, c.label); });
        if (!clash) placed.push_back(c.label);
    }
    return placed;
}

QImage TileRenderer::draw(int zoom, int x, int y, int scale) {
    const int size = static_cast<int>(kTile) * scale;
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kLand);
    const MapData& d = *data_;
    // Blank beyond the zoom range and away from the city.
    const Pixel sw = pixel({d.southWest.lat - 0.02, d.southWest.lng - 0.02}, zoom);
    const Pixel ne = pixel({d.northEast.lat + 0.02, d.northEast.lng + 0.02}, zoom);
    const double left = x * kTile, top = y * kTile;
    // Outside the zoom range, or with no overlap with the padded bounds, the tile stays plain land
    // colour.
    if (zoom < minZoom_ || zoom > maxZoom_ || left > ne.x || left + kTile < sw.x || top > sw.y || top + kTile < ne.y) {
        return image;
    }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // Scaling then translating maps world pixels at scale 1 onto this tile, so at @2x each world
    // pixel covers two image pixels.
    p.scale(scale, scale);
    p.translate(-left, -top);
    const double px = 1.0;  // one pixel of the tile at scale 1

    auto fillRing = [&](const std::vector<LatLng>& ring, const QColor& colour) {
        if (ring.size() < 3) return;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(polygonAt(ring, zoom));
    };
    const double centreLat = (d.southWest.lat + d.northEast.lat) / 2;
    // A park counts as on land when its first point lies inside any land polygon; an empty ring
    // never does.
    auto onLand = [&](const Polygon& park) {
        return std::any_of(d.land.begin(), d.land.end(), [&](const Polygon& l) {
            return !park.ring.empty() && MapData::inside(l.ring, park.ring.front());
        });
    };
    // Parks off land go first so water and land painted next cover them where they meet.
    for (const Polygon& park : d.parks) {
        if (!onLand(park)) fillRing(park.ring, parkColour(park.kind));
    }
    for (const Polygon& w : d.water) {
        if (w.kind == "river") {
            // River width converts metres to pixels at the map's middle latitude, at least 1.5
            // pixels.
            const double width = std::max(1.5, w.widthMetres / metresPerPixel(centreLat, zoom));
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(kWater, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(lineAt(w.line, zoom));
        } else {
            fillRing(w.ring, kWater);
        }
    }
    // Land is painted over water, then parks on land go over that.
    for (const Polygon& l : d.land) fillRing(l.ring, kLand);
    for (const Polygon& park : d.parks) {
        if (onLand(park)) fillRing(park.ring, parkColour(park.kind));
    }
    // District borders.
    if (zoom <= 16) {
        // Borders only up to zoom 16; each ring is closed by repeating its first point.
        QPen border(QColor(184, 168, 200), 1.4 * px, Qt::DashLine);
        border.setDashPattern({6, 4});
        p.setPen(border);
        p.setBrush(Qt::NoBrush);
        for (const Polygon& dist : d.districts) {
            QPolygonF poly = polygonAt(dist.ring, zoom);
            poly << poly.front();
            p.drawPolyline(poly);
        }
    }
    // Roads: casings under fills, lesser classes first.
    std::vector<const Road*> roads;
    for (const Road& r : d.roads) {
        if (zoom >= styleOf(r.cls).fromZoom) roads.push_back(&r);
    }
    std::stable_sort(roads.begin(), roads.end(), [](const Road* a, const Road* b) {
        return styleOf(a->cls).rank < styleOf(b->cls).rank;
    });
    // Pass 0 draws every casing and pass 1 every fill, so fills of crossing roads join with no
    // casing line across them; dashed roads draw only in pass 1.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Road* r : roads) {
            const RoadStyle s = styleOf(r->cls);
            const double w = roadWidth(s, zoom);
            const QPainterPath path = lineAt(r->points, zoom);
            if (s.dashed) {
                if (pass == 1) {
                    QPen pen(s.fill, std::max(1.0, w), Qt::CustomDashLine, Qt::FlatCap, Qt::RoundJoin);
                    pen.setDashPattern({3, 2});
                    p.setPen(pen);
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(path);
                }
                continue;
            }
            p.setBrush(Qt::NoBrush);
            if (pass == 0) {
                // The casing is 2 pixels wider than the fill from zoom 14, 1 pixel below.
                p.setPen(QPen(s.casing, w + (zoom >= 14 ? 2.0 : 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            } else {
                p.setPen(QPen(s.fill, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            }
            p.drawPath(path);
        }
    }
    // Labels that reach into this tile.
    const auto& placed = labels(zoom);
    for (const Label& l : placed) {
        // Box and tile are compared in world pixels, so a label straddling a border is drawn by
        // both tiles.
        if (l.boxRight < left || l.boxLeft > left + kTile || l.boxBottom < top || l.boxTop > top + kTile) continue;
        const QFont font = labelFont(l.size, l.style == District);
        const QString text = QString::fromStdString(l.text);
        const QFontMetricsF m(font);
        QPainterPath path;
        const bool dot = l.style == Attraction || l.style == Hotel || l.style == OtherPlace;
        p.save();
        p.translate(l.x, l.y);
        if (dot) {
            p.setPen(QPen(Qt::white, 1.2));
            p.setBrush(styleColour(l.style));
            p.drawEllipse(QPointF(0, 0), 3, 3);
            // Text starts 7 pixels right of the dot and is centred vertically on the anchor.
            path.addText(QPointF(7, m.ascent() - m.height() / 2), font, text);
        } else {
            p.rotate(l.angle);
            // Road and area names are centred on the anchor along the rotated baseline.
            path.addText(QPointF(-m.horizontalAdvance(text) / 2, m.ascent() - m.height() / 2), font, text);
        }
        p.setBrush(Qt::NoBrush);
        // A 3-pixel halo is stroked first and the fill drawn over it, keeping text readable over
        // roads and water.
        p.setPen(QPen(kHalo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.fillPath(path, styleColour(l.style));
        p.restore();
    }
    p.end();
    return image;
}

}  // namespace devserver::map
