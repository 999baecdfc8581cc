/*
 * Renders reproducible demo pictures. draw() looks up a named scene, seeds a splitmix64 generator
 * from the FNV-1a hash of the picture's seed text (or its title), picks one of the scene's allowed
 * moods and hands a Canvas to the scene function. Each scene paints back to front with shared
 * helpers (sky, ridges, water, buildings, trees), and all of them take their variation from that
 * one Rng, so the number and order of random draws fix the whole picture. Flat pictures then get a
 * caption band or a slide title. Panoramas are drawn as a mirrored band inside an equirectangular
 * frame.
 */
#include "tools/demo-art/Scenes.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace demoart {

namespace {

constexpr double kPi = 3.14159265358979323846;

// 64-bit FNV-1a of the UTF-8 text: the same on every machine and run.
quint64 fnv1a(const QString& text) {
    // Starts from the 64-bit FNV offset basis. Each byte is XORed in before the multiply by the
    // FNV prime, which is the order that makes this FNV-1a rather than FNV-1.
    quint64 h = 1469598103934665603ULL;
    // Hashing the UTF-8 bytes keeps the seed independent of QString's internal encoding. The cast
    // to unsigned char stops bytes above 127 from sign-extending into the high bits where char is
    // signed.
    for (const char c : text.toUtf8()) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// splitmix64: small, fast and fully determined by its seed.
class Rng {
public:
    // The seed becomes the starting state unchanged, so two Rngs built from equal seeds yield
    // identical sequences.
    explicit Rng(quint64 seed) : state_(seed) {}
    quint64 next() {
        // The state only ever moves by a fixed odd increment, so it runs through all 2^64 values
        // before repeating. The output is a copy of it, scrambled by two xor-shift-multiply
        // rounds.
        quint64 z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits and scales them by 2^-53, giving a double in [0, 1) in which each
    // value is exactly representable; 1.0 never comes out.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Linear map of unit() into [a, b). Example: range(0.6, 1.3) with unit() = 0.5 gives 0.95.
    double range(double a, double b) { return a + (b - a) * unit(); }
    // Reduces a full 64-bit draw modulo n, so n must be positive. Every caller passes a literal or
    // the size of a non-empty list. Example: below(3) answers 0, 1 or 2.
    int below(int n) { return static_cast<int>(next() % static_cast<quint64>(n)); }
    // Consumes exactly one draw whatever the outcome, so the draws that follow stay in step
    // whichever branch a caller takes.
    bool chance(double p) { return unit() < p; }

private:
    // The whole generator state. Copying an Rng would fork the sequence, which is why Canvas and
    // the helpers hold it by reference.
    quint64 state_;
};

// The moods a scene can be drawn in; draw() picks one per picture from the scene's own list.
enum class Light { Day, Dawn, Dusk, Mist, Night };

// Colours for one mood. skyTop and skyBottom form the sky gradient, glow is the disc and halo in
// sky(), far, mid and near are the successive ridge and foliage layers, water and waterDeep make
// the water gradient, and ground is the base for platforms and earth.
struct Palette {
    // Kept with the colours so Canvas::dark() and sky() can branch on the mood when only the
    // palette has been passed along.
    Light light;
    QColor skyTop, skyBottom, glow;
    QColor far, mid, near;
    QColor water, waterDeep;
    QColor ground;
};

// The field order in each brace list must match Palette's member order, because the lists
// initialise the struct by position.
Palette paletteFor(Light light) {
    switch (light) {
    case Light::Day:
        return {light, QColor("#4f8fd0"), QColor("#d3e9f6"), QColor("#fff7dc"), QColor("#9fbccb"), QColor("#6e9c7f"),
                QColor("#3d6a49"), QColor("#86b9cf"), QColor("#3f7e98"), QColor("#c9c2b0")};
    case Light::Dawn:
        return {light, QColor("#8db2da"), QColor("#f6caa6"), QColor("#fff1cc"), QColor("#b6a9bb"), QColor("#7f8f88"),
                QColor("#4b6153"), QColor("#d7bcb3"), QColor("#7b8ea3"), QColor("#cdbfae")};
    case Light::Dusk:
        return {light, QColor("#383e74"), QColor("#f0895b"), QColor("#ffd480"), QColor("#7c6181"), QColor("#4f4765"),
                QColor("#2b293c"), QColor("#b7738b"), QColor("#3a3e63"), QColor("#6d5a63")};
    case Light::Mist:
        return {light, QColor("#b3c2c0"), QColor("#eaeeec"), QColor("#f7f7f0"), QColor("#c4cecb"), QColor("#94aaa2"),
                QColor("#5b796c"), QColor("#bccbc8"), QColor("#86a19b"), QColor("#c8cac2")};
    case Light::Night:
        // Night breaks out to the shared return below. That return also catches any value outside
        // the enumerators, so the function always answers a palette.
        break;
    }
    return {Light::Night, QColor("#0e1530"), QColor("#2d3d6e"), QColor("#f2efd3"), QColor("#28324f"), QColor("#1c2541"),
            QColor("#121a31"), QColor("#1e2b4e"), QColor("#0d1429"), QColor("#2a2d3a")};
}

// Lighter (f > 1) or darker (f < 1) by a factor of the value.
QColor shade(QColor c, double f) {
    // Works in HSV so that only brightness changes while hue and saturation stay. Example: f = 0.8
    // on value 0.5 gives 0.4, and f = 1.25 on value 0.9 gives 1.125, clamped to 1.
    float h, s, v, a;
    c.getHsvF(&h, &s, &v, &a);
    v = static_cast<float>(std::clamp(v * f, 0.0, 1.0));
    QColor out;
    // Qt reports hue -1 for achromatic colours such as greys; that value is written back as 0.
    out.setHsvF(h < 0 ? 0 : h, s, v, a);
    return out;
}

// The colour is taken by value, so the caller's colour keeps its alpha. Alpha is on the 0–255
// scale.
QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// Everything a scene needs: the painter, the frame and the random sequence.
struct Canvas {
    // A reference, so every helper drawing on one Canvas shares a single painter state (pen,
    // brush, clip). A pen or brush one helper sets stays set for whatever is drawn next.
    QPainter& p;
    double w;
    double h;
    Rng& rng;
    // Held by value. Copying a Canvas, as roomScene does, copies the palette but still shares the
    // painter and the generator.
    Palette pal;

    // Converts fractions to pixels: with w = 800, X(0.25) is 200. Scenes lay out in these
    // fractions so they scale to any picture size.
    double X(double f) const { return w * f; }
    double Y(double f) const { return h * f; }
    // True only for Dusk and Night. Lamp glows, lit windows and lit shop fronts are switched on by
    // it.
    bool dark() const { return pal.light == Light::Night || pal.light == Light::Dusk; }
};

// ---- elements --------------------------------------------------------------------------------

void sky(Canvas& c, double horizon, bool withGlow = true) {
    // The gradient runs from the top of the frame to the horizon. The fill reaches one pixel past
    // the horizon so it overlaps whatever layer starts there.
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, c.pal.skyTop);
    g.setColorAt(1, c.pal.skyBottom);
    c.p.fillRect(QRectF(0, 0, c.w, horizon + 1), g);
    if (c.pal.light == Light::Night) {
        c.p.setPen(Qt::NoPen);
        // At night, 45 stars are drawn, each using four draws (radius, alpha, x, y) and kept to
        // the upper three quarters of the sky. Changing a count like this shifts every later
        // random value in the picture.
        for (int i = 0; i < 45; ++i) {
            const double r = c.rng.range(0.6, 1.5);
            c.p.setBrush(withAlpha(QColor("#ffffff"), static_cast<int>(c.rng.range(90, 230))));
            c.p.drawEllipse(QPointF(c.rng.range(0, c.w), c.rng.range(0, horizon * 0.75)), r, r);
        }
    }
    // When withGlow is false or the mood is Mist, the disc is skipped along with its two position
    // draws.
    if (withGlow && c.pal.light != Light::Mist) {
        // The disc sits 12–88% across the frame and 25–60% of the way down to the horizon.
        const QPointF at(c.X(c.rng.range(0.12, 0.88)), horizon * c.rng.range(0.25, 0.6));
        // The radius scales with frame height: at h = 600 it is 24 px at night and 33 px
        // otherwise. The halo reaches 4.5 times that, fading from alpha 150 to 0.
        const double r = c.h * (c.pal.light == Light::Night ? 0.04 : 0.055);
        QRadialGradient halo(at, r * 4.5);
        halo.setColorAt(0, withAlpha(c.pal.glow, 150));
        halo.setColorAt(1, withAlpha(c.pal.glow, 0));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(halo);
        c.p.drawEllipse(at, r * 4.5, r * 4.5);
        // The solid disc is painted after the halo so it lies on top.
        c.p.setBrush(c.pal.glow);
        c.p.drawEllipse(at, r, r);
    }
    if (c.pal.light == Light::Day || c.pal.light == Light::Dawn) {
        c.p.setPen(Qt::NoPen);
        // Only Day and Dawn get clouds: two to four of them, each a cluster of four flat
        // translucent ellipses.
        const int clouds = 2 + c.rng.below(3);
        for (int i = 0; i < clouds; ++i) {
            const double cx = c.rng.range(0, c.w), cy = horizon * c.rng.range(0.1, 0.5);
            const double cw = c.w * c.rng.range(0.08, 0.16);
            for (int k = 0; k < 4; ++k) {
                c.p.setBrush(withAlpha(QColor("#ffffff"), static_cast<int>(c.rng.range(60, 120))));
                // Each puff is 1.4·cw wide and 0.44·cw tall, offset up to ±cw sideways and
                // ±0.15·cw vertically from the cloud's centre.
                c.p.drawEllipse(QPointF(cx + c.rng.range(-cw, cw), cy + c.rng.range(-cw * 0.15, cw * 0.15)), cw * 0.7,
                                cw * 0.22);
            }
        }
    }
}

// A ridge line across the picture, filled down to the bottom; answers the path.
QPainterPath ridge(Canvas& c, double base, double amp, const QColor& color, double roughness = 1.0) {
    // Three sine components with random phases and random wavelengths taken as fractions of the
    // width (0.6–1.3, 0.18–0.35 and 0.05–0.09). The longest sets the broad shape and the shortest
    // adds roughness. Each ridge costs six draws.
    const double f1 = 2 * kPi / (c.w * c.rng.range(0.6, 1.3)), p1 = c.rng.range(0, 2 * kPi);
    const double f2 = 2 * kPi / (c.w * c.rng.range(0.18, 0.35)), p2 = c.rng.range(0, 2 * kPi);
    const double f3 = 2 * kPi / (c.w * c.rng.range(0.05, 0.09)), p3 = c.rng.range(0, 2 * kPi);
    QPainterPath path;
    // The outline starts at the bottom-left corner and closes through the bottom-right one, so the
    // fill runs from the crest all the way down. Later water or ground layers cover the part below
    // the horizon.
    path.moveTo(0, c.h);
    // Samples every 4 px and includes one sample past the right edge, so the crest reaches the
    // border.
    for (double x = 0; x <= c.w + 4; x += 4) {
        // With weights 0.6, 0.3 and 0.1·roughness, v stays within [-1, 1] while roughness ≤ 1. At
        // roughness 2 it can reach ±1.1.
        const double v = 0.6 * std::sin(f1 * x + p1) + 0.3 * std::sin(f2 * x + p2) + 0.1 * roughness * std::sin(f3 * x + p3);
        // v = 1 puts the crest at base − amp and v = −1 puts it at base, so amp is the range's
        // height above base. Example: base 300, amp 80 and v = 0 give y = 260.
        path.lineTo(x, base - amp * (0.5 + 0.5 * v));
    }
    path.lineTo(c.w, c.h);
    path.closeSubpath();
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(color);
    c.p.drawPath(path);
    // The outline is returned so a caller can clip to the hill just drawn, as teaScene does for
    // its terrace rows.
    return path;
}

void mistBand(Canvas& c, double y, double height, int alpha = 140) {
    // The band is centred on y: transparent at both edges and at the given alpha in the middle. It
    // uses the sky's bottom colour, so it reads as haze in any mood.
    QLinearGradient g(0, y - height / 2, 0, y + height / 2);
    g.setColorAt(0, withAlpha(c.pal.skyBottom, 0));
    g.setColorAt(0.5, withAlpha(c.pal.skyBottom, alpha));
    g.setColorAt(1, withAlpha(c.pal.skyBottom, 0));
    c.p.fillRect(QRectF(0, y - height / 2, c.w, height), g);
}

void water(Canvas& c, double top, double bottom) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, c.pal.water);
    g.setColorAt(1, c.pal.waterDeep);
    c.p.fillRect(QRectF(0, top, c.w, bottom - top), g);
    // After the gradient, 38 horizontal highlight streaks are drawn in the water colour at 125%
    // value, five draws each.
    const QColor streak = shade(c.pal.water, 1.25);
    for (int i = 0; i < 38; ++i) {
        const double y = c.rng.range(top + 2, bottom);
        // Streaks may start up to 20 px left of the frame, so they can enter from the left edge.
        const double x = c.rng.range(-20, c.w);
        // Streaks lengthen with depth, by a factor from 0.5 at the top to just under 1.5 at the
        // bottom. Example: top 300, bottom 600 and y = 450 give 0.5 + 150/301 ≈ 1.0. The +1 keeps
        // the division finite when top equals bottom.
        const double len = c.rng.range(15, 70) * (0.5 + (y - top) / (bottom - top + 1));
        c.p.setPen(QPen(withAlpha(streak, static_cast<int>(c.rng.range(40, 110))), c.rng.range(1.0, 2.0)));
        c.p.drawLine(QPointF(x, y), QPointF(x + len, y));
    }
}

void ground(Canvas& c, double top, const QColor& color) {
    // Runs from top down to the frame's bottom edge, darkening to 80% value there.
    QLinearGradient g(0, top, 0, c.h);
    g.setColorAt(0, color);
    g.setColorAt(1, shade(color, 0.8));
    c.p.fillRect(QRectF(0, top, c.w, c.h - top), g);
}

// A Chinese roof: y is the eave line, w the width of the building, h the roof's height; the
// eave tips turn up. `ridgeHalf` is half the ridge's width as a part of w.
void roof(Canvas& c, double cx, double y, double w, double h, const QColor& color, double ridgeHalf = 0.22) {
    // Starts at the left eave tip, curves down to the eave line at −0.3w, runs straight to +0.3w,
    // curves up to the right tip, then rises to the ridge at y − h and returns. The tips at y −
    // 0.3h lie above the eave line, which gives the upturn. The roof spans 1.2w, so it overhangs
    // the building.
    QPainterPath r;
    r.moveTo(cx - w * 0.6, y - h * 0.3);
    r.quadTo(cx - w * 0.5, y + h * 0.05, cx - w * 0.3, y);
    r.lineTo(cx + w * 0.3, y);
    r.quadTo(cx + w * 0.5, y + h * 0.05, cx + w * 0.6, y - h * 0.3);
    r.quadTo(cx + w * (ridgeHalf + 0.12), y - h * 0.55, cx + w * ridgeHalf, y - h);
    r.lineTo(cx - w * ridgeHalf, y - h);
    r.quadTo(cx - w * (ridgeHalf + 0.12), y - h * 0.55, cx - w * 0.6, y - h * 0.3);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(color);
    c.p.drawPath(r);
    // The darker ridge cap is drawn only when ridgeHalf exceeds 0.05. pavilion passes 0.02 to get
    // a pointed roof without it.
    if (ridgeHalf > 0.05) {
        c.p.setBrush(shade(color, 0.8));
        c.p.drawRect(QRectF(cx - w * ridgeHalf, y - h - h * 0.1, 2 * w * ridgeHalf, h * 0.12));
    }
}

void pagoda(Canvas& c, double cx, double base, double height, const QColor& body, const QColor& roofColor) {
    // Five to seven tiers share 85% of the height, th = 0.85·height/tiers. Example: height 200
    // with 5 tiers gives th = 34.
    const int tiers = 5 + c.rng.below(3);
    const double th = height * 0.85 / tiers;
    const double baseW = height * 0.3;
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(shade(body, 0.85));
    // A plinth 0.2·th tall goes under the first tier. From here on, y tracks the top of the last
    // thing drawn.
    c.p.drawRect(QRectF(cx - baseW * 0.45, base - th * 0.2, baseW * 0.9, th * 0.2));
    double y = base - th * 0.2;
    for (int i = 0; i < tiers; ++i) {
        // Each tier is 8% of the base width narrower than the last: the seventh tier (i = 6) is
        // 52% of it.
        const double wi = baseW * (1.0 - 0.08 * i);
        const double bodyTop = y - th * 0.6;
        c.p.setBrush(body);
        // The body is 0.6·th tall; the extra half pixel makes it overlap the layer below so no
        // hairline gap appears.
        c.p.drawRect(QRectF(cx - wi * 0.27, bodyTop, wi * 0.54, th * 0.6 + 0.5));
        c.p.setBrush(withAlpha(shade(body, 0.5), 200));
        c.p.drawRect(QRectF(cx - wi * 0.06, bodyTop + th * 0.18, wi * 0.12, th * 0.32));
        // The roof's eave sits on the body's top, and the next tier starts 0.4·th higher, so each
        // tier climbs exactly th. Above the plinth the tiers use 0.85·height in total.
        roof(c, cx, bodyTop, wi, th * 0.42, roofColor, 0.1);
        y = bodyTop - th * 0.4;
    }
    // The spire rises 12% of the height above the last roof, with three small rings at 3%, 6% and
    // 9% up.
    c.p.setPen(QPen(roofColor, std::max(1.5, height * 0.012)));
    c.p.drawLine(QPointF(cx, y + 1), QPointF(cx, y - height * 0.12));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(roofColor);
    for (int k = 1; k <= 3; ++k) c.p.drawEllipse(QPointF(cx, y - height * 0.03 * k), height * 0.012, height * 0.008);
}

// A humped stone bridge from x0 to x1 over the water line, with `arches` arches and reflections.
void bridge(Canvas& c, double x0, double x1, double waterY, double rise, int arches, const QColor& color) {
    // The deck's outer edge is a quadratic with its control 2·rise above the water. A quadratic's
    // midpoint lies halfway between its chord and its control, so the crown stands exactly rise
    // above the water line.
    const double mid = (x0 + x1) / 2, span = x1 - x0;
    QPainterPath deck;
    deck.moveTo(x0, waterY);
    deck.quadTo(mid, waterY - rise * 2.0, x1, waterY);
    // The inner edge returns 2% of the span inside each end, with its control 0.28·rise lower.
    // That makes the deck band 0.14·rise thick at the crown.
    deck.lineTo(x1 - span * 0.02, waterY);
    deck.quadTo(mid, waterY - rise * 2.0 + rise * 0.28, x0 + span * 0.02, waterY);
    deck.closeSubpath();
    QPainterPath body;
    body.moveTo(x0, waterY);
    // The masonry's control is 0.2·rise below the deck's, so its crown is 0.9·rise up and the deck
    // band caps it.
    body.quadTo(mid, waterY - rise * 2.0 + rise * 0.2, x1, waterY);
    body.closeSubpath();
    QPainterPath holes;
    // Arch centres are spaced one slot apart around mid. Example: span 300 with 3 arches gives
    // slot ≈ 71.4, with centres at mid − 71.4, mid and mid + 71.4.
    const double slot = span / (arches + 1.2);
    for (int i = 0; i < arches; ++i) {
        const double ax = mid + (i - (arches - 1) / 2.0) * slot;
        // The middle arch is wider, with radius 0.42·slot against 0.3. With integer division this
        // picks the exact centre for odd counts, and every caller passes 1, 3 or 5.
        const double r = slot * (i == (arches - 1) / 2 || arches == 1 ? 0.42 : 0.3);
        // The circles are centred on the water line. Subtracting them leaves half-round openings,
        // because their lower halves fall outside the body anyway.
        holes.addEllipse(QPointF(ax, waterY), r, r * 1.05);
    }
    body = body.subtracted(holes);
    c.p.setPen(Qt::NoPen);
    // Reflections first, under the bridge.
    c.p.save();
    // Translating and then scaling by (1, −1) maps y to 2·waterY − y, which mirrors about the
    // water line. save/restore drops the transform before the bridge itself is drawn.
    c.p.translate(0, 2 * waterY);
    c.p.scale(1, -1);
    c.p.setBrush(withAlpha(shade(color, 0.8), 70));
    c.p.drawPath(body);
    c.p.restore();
    c.p.setBrush(color);
    c.p.drawPath(body);
    c.p.setBrush(shade(color, 0.75));
    c.p.drawPath(deck);
    // Railing posts along the deck.
    c.p.setPen(QPen(shade(color, 0.7), std::max(1.0, rise * 0.04)));
    // Thirteen posts stand at t = 1/14 … 13/14. Each is placed by evaluating the deck's own
    // quadratic Bézier (ends x0 and x1, control mid at waterY − 2·rise), so it sits on the deck's
    // outer edge.
    for (int i = 1; i < 14; ++i) {
        const double t = i / 14.0;
        const double x = (1 - t) * (1 - t) * x0 + 2 * (1 - t) * t * mid + t * t * x1;
        const double yy = (1 - t) * (1 - t) * waterY + 2 * (1 - t) * t * (waterY - rise * 2.0) + t * t * waterY;
        c.p.drawLine(QPointF(x, yy), QPointF(x, yy - rise * 0.18));
    }
}

// A hall on a platform: columns, walls and a double roof.
void hall(Canvas& c, double cx, double base, double w, const QColor& wall, const QColor& roofColor, bool doubleRoof) {
    // Layout is in multiples of w, building up from base: a platform 0.07w high and 1.24w wide
    // with a darker central step, a 0.3w wall storey, then the roof.
    c.p.setPen(Qt::NoPen);
    const double plat = w * 0.07;
    // The platform colours come from the palette's ground colour, not from the wall or roof
    // arguments.
    c.p.setBrush(shade(c.pal.ground, 0.95));
    c.p.drawRect(QRectF(cx - w * 0.62, base - plat, w * 1.24, plat));
    c.p.setBrush(shade(c.pal.ground, 0.8));
    c.p.drawRect(QRectF(cx - w * 0.15, base - plat, w * 0.3, plat));
    const double colTop = base - plat - w * 0.3;
    c.p.setBrush(shade(wall, 0.8));
    c.p.drawRect(QRectF(cx - w * 0.45, colTop, w * 0.9, w * 0.3));
    c.p.setBrush(wall);
    for (int i = 0; i < 6; ++i) {
        // The step is (0.9w − 0.04w)/5, so the first column starts at the wall's left edge and the
        // sixth ends at its right. Column 5 spans cx + 0.41w to cx + 0.45w.
        const double x = cx - w * 0.45 + i * (w * 0.9 - w * 0.04) / 5;
        c.p.drawRect(QRectF(x, colTop, w * 0.04, w * 0.3));
    }
    c.p.setBrush(withAlpha(shade(wall, 0.45), 220));
    c.p.drawRect(QRectF(cx - w * 0.1, colTop + w * 0.08, w * 0.2, w * 0.22));
    // The main roof's ridge lies at colTop − 0.2w, which is exactly where upper starts, so the
    // upper storey rises from that ridge.
    roof(c, cx, colTop, w * 1.05, w * 0.2, roofColor);
    if (doubleRoof) {
        const double upper = colTop - w * 0.2;
        c.p.setBrush(shade(wall, 0.7));
        // The upper storey is a short wall 0.12w tall with a narrower roof on top.
        c.p.drawRect(QRectF(cx - w * 0.3, upper - w * 0.1, w * 0.6, w * 0.12));
        roof(c, cx, upper - w * 0.1, w * 0.72, w * 0.18, roofColor);
    }
}

void pavilion(Canvas& c, double cx, double base, double s, const QColor& column, const QColor& roofColor) {
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(shade(c.pal.ground, 0.9));
    c.p.drawRect(QRectF(cx - s * 0.55, base - s * 0.08, s * 1.1, s * 0.08));
    c.p.setBrush(column);
    // Four columns sit at fixed offsets from cx, spanning −0.4s to 0.41s.
    for (const double f : {-0.4, -0.14, 0.1, 0.36}) c.p.drawRect(QRectF(cx + s * f, base - s * 0.68, s * 0.05, s * 0.6));
    // The roof's top is at base − 1.08s (eave at 0.66s plus height 0.42s). The finial starts there
    // and rises another 0.14s.
    roof(c, cx, base - s * 0.66, s * 1.05, s * 0.42, roofColor, 0.02);
    c.p.setPen(QPen(roofColor, std::max(1.5, s * 0.03)));
    c.p.drawLine(QPointF(cx, base - s * 1.08), QPointF(cx, base - s * 1.22));
}

// A white-walled house with dark tiles and stepped gable walls.
void house(Canvas& c, double x, double base, double w, double h, bool lamp) {
    const QColor wall = c.dark() ? QColor("#b9b4ad") : QColor("#f2efe7");
    const QColor tile = QColor("#3a3c42");
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(wall);
    c.p.drawRect(QRectF(x, base - h, w, h));
    c.p.setBrush(tile);
    // The tiled eave strip overhangs the wall by 3% of w on each side.
    c.p.drawRect(QRectF(x - w * 0.03, base - h - h * 0.08, w * 1.06, h * 0.1));
    // Stepped gables at both ends.
    for (const bool left : {true, false}) {
        const double gx = left ? x : x + w - w * 0.16;
        for (int k = 0; k < 2; ++k) {
            const double top = base - h - h * 0.18 * (k + 1);
            const double gw = w * 0.16 * (1.0 - 0.35 * k);
            const double gxx = left ? gx : gx + w * 0.16 - gw;
            c.p.setBrush(wall);
            c.p.drawRect(QRectF(gxx, top, gw, h * 0.18 + 1));
            c.p.setBrush(tile);
            c.p.drawRect(QRectF(gxx - 2, top - h * 0.04, gw + 4, h * 0.06));
        }
    }
    c.p.setBrush(withAlpha(QColor("#2c2a28"), 220));
    // One window per half a wall height of width, with at least one. Example: w = 200 and h = 100
    // give 4 windows centred at 1/8, 3/8, 5/8 and 7/8 of the width.
    const int windows = std::max(1, static_cast<int>(w / (h * 0.5)));
    for (int i = 0; i < windows; ++i) {
        const double wx = x + w * (i + 0.5) / windows - h * 0.08;
        c.p.drawRect(QRectF(wx, base - h * 0.72, h * 0.16, h * 0.18));
    }
    // The lamp hangs at mid-front; its glow is added only when dark().
    if (lamp) {
        const QPointF at(x + w * 0.5, base - h * 0.3);
        c.p.setBrush(QColor("#d8412f"));
        c.p.drawEllipse(at, h * 0.07, h * 0.09);
        if (c.dark()) {
            QRadialGradient g(at, h * 0.4);
            g.setColorAt(0, QColor(255, 170, 90, 120));
            g.setColorAt(1, QColor(255, 170, 90, 0));
            c.p.setBrush(g);
            c.p.drawEllipse(at, h * 0.4, h * 0.4);
        }
    }
}

void tree(Canvas& c, double x, double base, double height, const QColor& leaves) {
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#4a3a2c"));
    // The trunk is 0.45·height tall. Then six leaf ellipses each take five draws (shade, x, y and
    // two radii), thirty draws per tree.
    c.p.drawRect(QRectF(x - height * 0.04, base - height * 0.45, height * 0.08, height * 0.45));
    for (int i = 0; i < 6; ++i) {
        c.p.setBrush(shade(leaves, c.rng.range(0.8, 1.15)));
        c.p.drawEllipse(QPointF(x + c.rng.range(-0.22, 0.22) * height, base - height * c.rng.range(0.55, 0.85)),
                        height * c.rng.range(0.16, 0.26), height * c.rng.range(0.14, 0.22));
    }
}

void pine(Canvas& c, double x, double base, double height, const QColor& color) {
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(color);
    // Three triangles from the bottom up, each 0.28·height higher and 0.07·height narrower in
    // half-width. Example: height 100 gives half-widths 28, 21 and 14.
    for (int k = 0; k < 3; ++k) {
        const double top = base - height * (0.45 + 0.28 * k) - height * 0.1;
        const double halfW = height * (0.28 - 0.07 * k);
        QPolygonF tri;
        tri << QPointF(x, top - height * 0.25) << QPointF(x - halfW, top + height * 0.22) << QPointF(x + halfW, top + height * 0.22);
        c.p.drawPolygon(tri);
    }
    // The trunk comes last, in the same colour, and fills the space under the lowest tier.
    c.p.drawRect(QRectF(x - height * 0.03, base - height * 0.3, height * 0.06, height * 0.3));
}

void willow(Canvas& c, double x, double base, double height, const QColor& leaves) {
    c.p.setPen(QPen(QColor("#4a3a2c"), height * 0.05, Qt::SolidLine, Qt::RoundCap));
    // The round-capped trunk leans right by 5% of the height and reaches 80% up.
    c.p.drawLine(QPointF(x, base), QPointF(x + height * 0.05, base - height * 0.8));
    for (int i = 0; i < 28; ++i) {
        const double sx = x + c.rng.range(-0.3, 0.35) * height;
        const double sy = base - height * c.rng.range(0.7, 0.95);
        const double len = height * c.rng.range(0.35, 0.7);
        QPainterPath strand;
        strand.moveTo(sx, sy);
        // Each strand hangs from 70–95% up and drops 35–70% of the height. Its sway is in pixels:
        // up to ±8 px at the control point and ±6 px at the tip.
        strand.quadTo(sx + c.rng.range(-8, 8), sy + len * 0.5, sx + c.rng.range(-6, 6), sy + len);
        c.p.setPen(QPen(withAlpha(shade(leaves, c.rng.range(0.85, 1.2)), 190), c.rng.range(1.5, 3.0)));
        // The brush is cleared because QPainter would otherwise fill the open curve with whatever
        // brush was last set.
        c.p.setBrush(Qt::NoBrush);
        c.p.drawPath(strand);
    }
}

void blossomTree(Canvas& c, double x, double base, double height) {
    c.p.setPen(QPen(QColor("#5a4033"), height * 0.05, Qt::SolidLine, Qt::RoundCap));
    c.p.drawLine(QPointF(x, base), QPointF(x - height * 0.05, base - height * 0.6));
    c.p.setPen(Qt::NoPen);
    static const char* const pinks[] = {"#f4b6c2", "#f7c8d4", "#ffe1e8", "#e89aae", "#fbd3dc"};
    // 26 clumps, each taking four draws: the colour index (below(5), matching the five entries),
    // the radius, x and y.
    for (int i = 0; i < 26; ++i) {
        c.p.setBrush(withAlpha(QColor(pinks[c.rng.below(5)]), 220));
        const double r = height * c.rng.range(0.06, 0.12);
        c.p.drawEllipse(QPointF(x + c.rng.range(-0.35, 0.35) * height, base - height * c.rng.range(0.5, 0.95)), r, r * 0.85);
    }
}

void birds(Canvas& c, double top, double bottom, int count, const QColor& color) {
    // Each bird is two quadratic strokes meeting at (x, y), with both wing tips raised 0.3·s. s is
    // 4–8 px whatever the canvas size. NoBrush keeps the open paths unfilled.
    c.p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
    c.p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double x = c.rng.range(c.w * 0.1, c.w * 0.9), y = c.rng.range(top, bottom), s = c.rng.range(4, 8);
        QPainterPath b;
        b.moveTo(x - s, y - s * 0.3);
        b.quadTo(x - s * 0.4, y - s * 0.5, x, y);
        b.quadTo(x + s * 0.4, y - s * 0.5, x + s, y - s * 0.3);
        c.p.drawPath(b);
    }
}

void boat(Canvas& c, double x, double y, double s) {
    QPainterPath hull;
    // closeSubpath joins the hull's ends with a straight top edge. All sizes are fractions of s,
    // the half-length.
    hull.moveTo(x - s, y - s * 0.15);
    hull.quadTo(x, y + s * 0.25, x + s, y - s * 0.15);
    hull.closeSubpath();
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#3b2f28"));
    c.p.drawPath(hull);
    QPainterPath canopy;
    canopy.moveTo(x - s * 0.45, y - s * 0.06);
    canopy.quadTo(x, y - s * 0.6, x + s * 0.45, y - s * 0.06);
    canopy.closeSubpath();
    c.p.setBrush(QColor("#2b2b30"));
    c.p.drawPath(canopy);
}

void lanterns(Canvas& c, double x0, double x1, double y, int count) {
    c.p.setPen(QPen(withAlpha(QColor("#30241d"), 200), 1.2));
    c.p.drawLine(QPointF(x0, y), QPointF(x1, y));
    c.p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        // Lanterns hang 9 px below the string, centred in count equal slots, at fixed pixel sizes.
        // Example: x0 = 0, x1 = 700 and count 7 place them at 50, 150, … 650.
        const QPointF at(x0 + (x1 - x0) * (i + 0.5) / count, y + 9);
        // The glow is painted before each lantern body so the body sits on top of it.
        if (c.dark()) {
            QRadialGradient g(at, 26);
            g.setColorAt(0, QColor(255, 150, 80, 110));
            g.setColorAt(1, QColor(255, 150, 80, 0));
            c.p.setBrush(g);
            c.p.drawEllipse(at, 26, 26);
        }
        c.p.setBrush(QColor("#d9382a"));
        c.p.drawEllipse(at, 6.5, 8.5);
        c.p.setBrush(QColor("#e8b33a"));
        c.p.drawRect(QRectF(at.x() - 2.5, at.y() + 8, 5, 3));
    }
}

// A tower block with a grid of windows; lit windows at dusk and night.
void building(Canvas& c, double x, double base, double w, double h, const QColor& color, bool windows) {
    // A horizontal gradient from 108% to 82% value shades the block from left to right.
    QLinearGradient g(x, 0, x + w, 0);
    g.setColorAt(0, shade(color, 1.08));
    g.setColorAt(1, shade(color, 0.82));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(g);
    c.p.drawRect(QRectF(x, base - h, w, h));
    // Without windows, only the block is drawn and no random draws are used.
    if (!windows) return;
    // About one column per 16 px and one row per 18 px, with at least two of each. The loop fills
    // rows − 1 of them. Example: w = 100 and h = 200 give 6 columns and 11 rows, 10 of them
    // glazed.
    const int cols = std::max(2, static_cast<int>(w / 16));
    const int rows = std::max(2, static_cast<int>(h / 18));
    const double cw = w / cols, rh = h / rows;
    for (int r = 0; r < rows - 1; ++r) {
        for (int k = 0; k < cols; ++k) {
            // Exactly one draw per window either way. When dark(), about 55% of windows are lit;
            // otherwise the glass gets a random alpha of 120–200.
            QColor glass = c.dark() ? (c.rng.chance(0.55) ? QColor("#ffd98a") : QColor("#2a3350"))
                                    : withAlpha(QColor("#dbeaf3"), static_cast<int>(c.rng.range(120, 200)));
            c.p.setBrush(glass);
            c.p.drawRect(QRectF(x + k * cw + cw * 0.2, base - h + rh * 0.6 + r * rh, cw * 0.6, rh * 0.5));
        }
    }
}

void skyline(Canvas& c, double base, const QColor& color) {
    // Starts 10 px left of the frame and lays blocks 26–60 px wide until past the right edge. A
    // step of −6 to +4 px lets neighbours overlap or leave small gaps. The block count, and so the
    // number of draws, depends on the canvas width.
    double x = -10;
    while (x < c.w) {
        const double bw = c.rng.range(26, 60), bh = c.h * c.rng.range(0.08, 0.24);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(shade(color, c.rng.range(0.9, 1.1)));
        c.p.drawRect(QRectF(x, base - bh, bw, bh));
        x += bw + c.rng.range(-6, 4);
    }
}

// A label band along the bottom (items) or a title block (slides).
void caption(QPainter& p, const Picture& pic) {
    const double w = pic.width, h = pic.height;
    // Font pixel sizes are set from the picture height below, so the text scales with the image.
    QFont titleFont(fontFamily());
    titleFont.setWeight(QFont::Bold);
    QFont smallFont(fontFamily());
    smallFont.setWeight(QFont::Normal);
    p.setPen(Qt::NoPen);
    // Slides get a dark band from 52% to 88% of the height that fades out at three quarters of the
    // width, plus an accent bar at x = 28. The title is 0.13h tall on a 0.7h baseline, and the
    // optional caption is 0.065h on 0.81h.
    if (pic.slide) {
        QLinearGradient g(0, 0, w * 0.75, 0);
        g.setColorAt(0, QColor(0, 0, 0, 150));
        g.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(0, h * 0.52, w, h * 0.36), g);
        p.setBrush(QColor(89, 167, 58));
        p.drawRect(QRectF(28, h * 0.57, 6, h * 0.26));
        titleFont.setPixelSize(static_cast<int>(h * 0.13));
        p.setFont(titleFont);
        p.setPen(QColor("#ffffff"));
        p.drawText(QPointF(46, h * 0.7), pic.title);
        if (!pic.caption.isEmpty()) {
            smallFont.setPixelSize(static_cast<int>(h * 0.065));
            p.setFont(smallFont);
            p.setPen(QColor(255, 255, 255, 230));
            p.drawText(QPointF(48, h * 0.81), pic.caption);
        }
        return;
    }
    // Items get a band over the bottom 30% that darkens towards alpha 165 at the edge, so the
    // white text stays readable on any scene.
    const double band = h * 0.3;
    QLinearGradient g(0, h - band, 0, h);
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(1, QColor(0, 0, 0, 165));
    p.fillRect(QRectF(0, h - band, w, band), g);
    titleFont.setPixelSize(static_cast<int>(h * 0.075));
    smallFont.setPixelSize(static_cast<int>(h * 0.042));
    // The lines stay clear of the bottom tenth: the detail screens' picture strip (320 × 177
    // points, filled) shows a 16:10 picture without its top and bottom 6%.
    const double x = w * 0.04;
    // With a caption, the title baseline moves up to 0.83h, leaving 0.9h for the caption; without
    // one, the title sits at 0.9h. Example: h = 400 gives a 30 px title at 332 and a 16 px caption
    // at 360.
    const double titleBase = pic.caption.isEmpty() ? h - h * 0.1 : h - h * 0.17;
    p.setFont(titleFont);
    // A translucent black copy, offset 1.5 px, goes first as a drop shadow.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(x + 1.5, titleBase + 1.5), pic.title);
    p.setPen(QColor("#ffffff"));
    p.drawText(QPointF(x, titleBase), pic.title);
    if (!pic.caption.isEmpty()) {
        p.setFont(smallFont);
        p.setPen(QColor(255, 255, 255, 225));
        p.drawText(QPointF(x + 1, h - h * 0.1), pic.caption);
    }
}

// ---- scenes ----------------------------------------------------------------------------------

void lakeScene(Canvas& c) {
    // Back to front: sky, far ridge, haze, mid ridge, then water from the horizon down, which
    // covers the ridges' lower fill. Objects follow in order of depth.
    const double horizon = c.Y(c.rng.range(0.5, 0.58));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.14), c.pal.far);
    mistBand(c, horizon - c.Y(0.02), c.Y(0.06), 110);
    ridge(c, horizon + 2, c.Y(0.07), c.pal.mid);
    water(c, horizon, c.h);
    // Half the pictures get a pagoda based 5% above the horizon. Its own draws happen only when it
    // is drawn, so the outcome shifts every later position.
    if (c.rng.chance(0.5)) {
        const double x = c.X(c.rng.range(0.15, 0.75));
        pagoda(c, x, horizon - c.Y(0.05), c.Y(0.2), shade(c.pal.near, 0.9), shade(c.pal.near, 0.6));
    }
    const double bx = c.X(c.rng.range(0.3, 0.55));
    bridge(c, bx, bx + c.X(0.32), horizon + c.Y(0.12), c.Y(0.05), 1 + 2 * c.rng.below(2), shade(c.pal.far, 0.75));
    // Rooted at 1.02h, just below the frame, so the trunk runs out of the picture.
    willow(c, c.X(c.rng.range(0.04, 0.16)), c.h * 1.02, c.Y(0.55), c.pal.near);
    boat(c, c.X(c.rng.range(0.6, 0.9)), horizon + c.Y(c.rng.range(0.2, 0.3)), c.X(0.04));
    birds(c, c.Y(0.1), horizon * 0.6, 3, shade(c.pal.near, 0.6));
}

void bridgeScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.45, 0.55));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.12), c.pal.far);
    ridge(c, horizon + 2, c.Y(0.05), c.pal.mid);
    water(c, horizon, c.h);
    // The bridge spans 8–92% of the width with 3 or 5 arches and a crown 10% of the height high.
    // Its water line is 28% below the horizon.
    bridge(c, c.X(0.08), c.X(0.92), horizon + c.Y(0.28), c.Y(0.1), 3 + 2 * c.rng.below(2), QColor("#8e8a80"));
    willow(c, c.X(0.93), c.h * 1.02, c.Y(0.6), c.pal.near);
}

void pagodaScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.6, 0.68));
    sky(c, horizon);
    ridge(c, horizon - c.Y(0.05), c.Y(0.12), c.pal.far);
    const double hillTop = horizon - c.Y(0.02);
    const double cx = c.X(c.rng.range(0.35, 0.65));
    // Two quadratic curves meet at the crest (cx, hillTop − 0.08h). The hill's edges start at
    // different heights on the two sides.
    QPainterPath hill;
    hill.moveTo(0, c.h);
    hill.lineTo(0, horizon + c.Y(0.04));
    hill.quadTo(cx - c.X(0.2), hillTop - c.Y(0.1), cx, hillTop - c.Y(0.08));
    hill.quadTo(cx + c.X(0.2), hillTop - c.Y(0.1), c.w, horizon + c.Y(0.06));
    hill.lineTo(c.w, c.h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.pal.mid);
    c.p.drawPath(hill);
    // The pagoda's base at hillTop − 0.07h lies just under the crest line, so its plinth merges
    // into the hill. Its height is 48% of the frame.
    pagoda(c, cx, hillTop - c.Y(0.07), c.Y(0.48), QColor("#9a6a4e"), QColor("#3c3535"));
    // Water starts 10% below the horizon and covers the hill's foot; the trees then stand on that
    // shoreline.
    water(c, horizon + c.Y(0.1), c.h);
    for (int i = 0; i < 5; ++i) tree(c, c.X(c.rng.range(0.0, 1.0)), horizon + c.Y(0.1), c.Y(c.rng.range(0.1, 0.16)), c.pal.near);
}

void mountainScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.55, 0.65));
    sky(c, horizon);
    // Roughness 2 makes the ridges jagged, and a mist band between layers separates them into
    // distances.
    ridge(c, horizon - c.Y(0.1), c.Y(0.28), c.pal.far, 2.0);
    mistBand(c, horizon - c.Y(0.1), c.Y(0.1));
    ridge(c, horizon, c.Y(0.22), c.pal.mid, 2.0);
    mistBand(c, horizon, c.Y(0.08), 110);
    ridge(c, horizon + c.Y(0.18), c.Y(0.16), c.pal.near, 1.5);
    // Nine pines, darker than the near ridge, are rooted between the bottom edge and 12% above it.
    for (int i = 0; i < 9; ++i) {
        pine(c, c.X(c.rng.range(0, 1)), c.h - c.Y(c.rng.range(0.0, 0.12)), c.Y(c.rng.range(0.14, 0.26)), shade(c.pal.near, 0.7));
    }
    if (c.rng.chance(0.5)) pavilion(c, c.X(c.rng.range(0.6, 0.85)), horizon + c.Y(0.05), c.Y(0.12), QColor("#7e2e22"), shade(c.pal.near, 0.6));
    birds(c, c.Y(0.1), horizon * 0.55, 4, shade(c.pal.near, 0.6));
}

void templeScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.62, 0.7));
    sky(c, horizon);
    ridge(c, horizon - c.Y(0.08), c.Y(0.22), c.pal.far);
    ridge(c, horizon - c.Y(0.02), c.Y(0.1), c.pal.mid);
    // Ground covers everything from the horizon down, ridge fill included. The trees then stand
    // just below the horizon, behind the hall.
    ground(c, horizon, c.pal.ground);
    for (int i = 0; i < 6; ++i) tree(c, c.X(c.rng.range(0, 1)), horizon + c.Y(0.02), c.Y(c.rng.range(0.18, 0.28)), c.pal.near);
    // The hall is centred and 42–52% of the width, with its base 12% below the horizon. One draw
    // chooses between two wall colours.
    hall(c, c.X(0.5), horizon + c.Y(0.12), c.X(c.rng.range(0.42, 0.52)), QColor(c.rng.chance(0.5) ? "#c9953a" : "#a33a2a"),
         QColor("#3d3a3c"), true);
    // Incense burner in front.
    c.p.setBrush(QColor("#4b3b2e"));
    // The pen is still NoPen from the hall's last roof, so the burner box has no outline.
    c.p.drawRect(QRectF(c.X(0.48), horizon + c.Y(0.17), c.X(0.04), c.Y(0.06)));
    // A faint thick line from the burner up 11% of the height reads as a wisp of smoke.
    c.p.setPen(QPen(QColor(220, 220, 220, 110), 3));
    c.p.drawLine(QPointF(c.X(0.5), horizon + c.Y(0.16)), QPointF(c.X(0.51), horizon + c.Y(0.05)));
}

void townScene(Canvas& c) {
    const double bank = c.Y(c.rng.range(0.55, 0.62));
    // The sky stops 20% above the bank; the ridge and the houses fill the rest down to the bank.
    sky(c, bank - c.Y(0.2));
    ridge(c, bank - c.Y(0.18), c.Y(0.1), c.pal.far);
    // A translucent sky-coloured wash over the ridge makes it recede.
    c.p.fillRect(QRectF(0, bank - c.Y(0.19), c.w, c.Y(0.2)), withAlpha(c.pal.skyBottom, 90));
    double x = -c.X(0.03);
    int i = 0;
    // Houses 14–22% wide are placed 1% apart, from 3% left of the frame until past the right edge.
    // Every second house (odd i) gets a lamp.
    while (x < c.w) {
        const double hw = c.X(c.rng.range(0.14, 0.22)), hh = c.Y(c.rng.range(0.17, 0.25));
        house(c, x, bank, hw, hh, i % 2 == 1);
        x += hw + c.X(0.01);
        ++i;
    }
    // A stone embankment 3% of the height tall, with the water below it.
    c.p.fillRect(QRectF(0, bank, c.w, c.Y(0.03)), QColor("#8d8a82"));
    water(c, bank + c.Y(0.03), c.h);
    // Reflections of the houses as soft light shapes.
    c.p.setPen(Qt::NoPen);
    // Eight faint rectangles just below the bank act as house reflections; each uses four draws.
    for (int k = 0; k < 8; ++k) {
        c.p.setBrush(withAlpha(QColor("#f2efe7"), 40));
        c.p.drawRect(QRectF(c.X(c.rng.range(0, 1)), bank + c.Y(0.04), c.X(c.rng.range(0.05, 0.15)), c.Y(c.rng.range(0.08, 0.16))));
    }
    boat(c, c.X(c.rng.range(0.3, 0.7)), bank + c.Y(0.2), c.X(0.07));
    willow(c, c.X(0.95), c.h * 1.02, c.Y(0.7), c.pal.near);
}

void streetScene(Canvas& c) {
    const double top = c.Y(0.2);
    // The sky has no glow disc and runs down to the middle; the shop fronts cover its lower part.
    sky(c, c.Y(0.5), false);
    const double base = c.Y(0.72);
    double x = -c.X(0.02);
    // Shops 16–24% wide are placed edge to edge from 2% left of the frame. Each gets a roof band,
    // a mid band, a front lit when dark(), a three-post lattice and a sign.
    while (x < c.w) {
        const double sw = c.X(c.rng.range(0.16, 0.24)), sh = c.Y(c.rng.range(0.38, 0.5));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor(c.rng.chance(0.5) ? "#7a4b2a" : "#6a3f26"));
        c.p.drawRect(QRectF(x, base - sh, sw, sh));
        c.p.setBrush(QColor("#2f2a28"));
        // The bands run 4 px past both sides so neighbouring shops' bands join.
        c.p.drawRect(QRectF(x - 4, base - sh - c.Y(0.03), sw + 8, c.Y(0.035)));
        c.p.drawRect(QRectF(x - 4, base - sh * 0.55, sw + 8, c.Y(0.025)));
        // Shop front and upper lattice.
        c.p.setBrush(c.dark() ? QColor("#ffcf7a") : QColor("#e9dcc2"));
        c.p.drawRect(QRectF(x + sw * 0.12, base - sh * 0.45, sw * 0.76, sh * 0.4));
        c.p.setPen(QPen(QColor("#4a2f1d"), 1.5));
        for (int k = 1; k < 4; ++k) c.p.drawLine(QPointF(x + sw * k / 4, base - sh * 0.95), QPointF(x + sw * k / 4, base - sh * 0.6));
        c.p.drawLine(QPointF(x + sw * 0.1, base - sh * 0.78), QPointF(x + sw * 0.9, base - sh * 0.78));
        // Shop sign.
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor("#1f1f22"));
        c.p.drawRect(QRectF(x + sw * 0.42, base - sh * 0.52 + c.Y(0.03), sw * 0.16, sh * 0.28));
        x += sw;
    }
    (void)top;
    ground(c, base, QColor("#9d968a"));
    c.p.setPen(QPen(QColor(80, 76, 70, 90), 1));
    // Seven paving lines divide the ground into eight equal strips.
    for (int k = 0; k < 7; ++k) {
        const double y = base + (c.h - base) * (k + 1) / 8.0;
        c.p.drawLine(QPointF(0, y), QPointF(c.w, y));
    }
    lanterns(c, 0, c.w, c.Y(0.14), 7);
}

void teaScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.38, 0.46));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.14), c.pal.far);
    // The mist on the horizon softens the join between the far ridge and the first terrace.
    mistBand(c, horizon, c.Y(0.08));
    static const char* const greens[] = {"#6f9f57", "#5d9149", "#4f843f", "#437a36", "#3a6e2f"};
    // Four terrace hills step down 14% of the height each. One draw picks one of two neighbouring
    // shades; band + 1 reaches at most 4, the last of the five entries.
    for (int band = 0; band < 4; ++band) {
        const double base = horizon + c.Y(0.1) + band * c.Y(0.14);
        const QColor g(greens[band + (c.rng.chance(0.5) ? 1 : 0)]);
        // Low roughness keeps the hills smooth. The returned outline becomes the clip for that
        // hill's rows.
        const QPainterPath hill = ridge(c, base, c.Y(0.1), g, 0.3);
        c.p.save();
        // Clipping keeps each hill's rows on that hill; save/restore clears the clip before the
        // next band.
        c.p.setClipPath(hill);
        c.p.setPen(QPen(shade(g, 0.7), 3.0, Qt::SolidLine, Qt::RoundCap));
        const double ph = c.rng.range(0, 2 * kPi);
        // Rows start 0.12h above base, higher than any point of the hill, and repeat every 2.5% of
        // the height down to the bottom. Each row is one sine period across the width, with
        // amplitude 0.02h and a phase set per band.
        for (double y = base - c.Y(0.12); y < c.h; y += c.Y(0.025)) {
            QPainterPath row;
            row.moveTo(0, y);
            for (double xx = 0; xx <= c.w; xx += 10) row.lineTo(xx, y + std::sin(xx / c.w * 2 * kPi + ph) * c.Y(0.02));
            c.p.drawPath(row);
        }
        c.p.restore();
    }
    house(c, c.X(c.rng.range(0.55, 0.8)), horizon + c.Y(0.2), c.X(0.12), c.Y(0.08), false);
}

void museumScene(Canvas& c) {
    const double base = c.Y(0.72);
    sky(c, base);
    // The skyline blocks stand on the base line, in the far colour at alpha 160.
    skyline(c, base, withAlpha(c.pal.far, 160));
    ground(c, base, QColor("#d6d2c8"));
    const double x = c.X(c.rng.range(0.12, 0.22)), bw = c.X(c.rng.range(0.55, 0.66)), bh = c.Y(0.36);
    // Five points: walls at both ends (0.8·bh on the left, 0.7·bh on the right), with the roof
    // peaking at full height 60% of the way across.
    QPolygonF mass;
    mass << QPointF(x, base) << QPointF(x, base - bh * 0.8) << QPointF(x + bw * 0.6, base - bh) << QPointF(x + bw, base - bh * 0.7)
         << QPointF(x + bw, base);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#e9e4da"));
    c.p.drawPolygon(mass);
    QLinearGradient glass(0, base - bh * 0.6, 0, base);
    glass.setColorAt(0, c.dark() ? QColor("#f3c77a") : QColor("#9cc3d8"));
    glass.setColorAt(1, c.dark() ? QColor("#b5803f") : QColor("#4f7f9a"));
    c.p.setBrush(glass);
    // The glazed front covers the lower half at 80% of the building's width, crossed by eleven
    // mullions and one transom.
    c.p.drawRect(QRectF(x + bw * 0.1, base - bh * 0.5, bw * 0.8, bh * 0.5));
    c.p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    for (int k = 1; k < 12; ++k) c.p.drawLine(QPointF(x + bw * 0.1 + bw * 0.8 * k / 12, base - bh * 0.5), QPointF(x + bw * 0.1 + bw * 0.8 * k / 12, base));
    c.p.drawLine(QPointF(x + bw * 0.1, base - bh * 0.25), QPointF(x + bw * 0.9, base - bh * 0.25));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#b8b1a3"));
    // A plinth 1.5% high extends 3% beyond each side; the trees are then rooted 10% below the
    // base, in front of it.
    c.p.drawRect(QRectF(x - c.X(0.03), base - c.Y(0.015), bw + c.X(0.06), c.Y(0.015)));
    for (int i = 0; i < 4; ++i) tree(c, c.X(c.rng.range(0.0, 1.0)), base + c.Y(0.1), c.Y(c.rng.range(0.12, 0.18)), c.pal.near);
}

void gardenScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.5, 0.56));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.08), c.pal.far);
    // A white wall with a moon gate on the left.
    const double wallTop = horizon - c.Y(0.16), wallBase = horizon + c.Y(0.12);
    QPainterPath wall;
    // The wall covers the left half from 16% above to 12% below the horizon. Subtracting the gate
    // circle leaves a real hole, so the sky and ridge behind show through the view painted into
    // it.
    wall.addRect(QRectF(0, wallTop, c.X(0.5), wallBase - wallTop));
    QPainterPath gate;
    const QPointF gc(c.X(0.24), wallBase - c.Y(0.12));
    // Both radii use Y, so the gate stays circular at any aspect ratio.
    gate.addEllipse(gc, c.Y(0.11), c.Y(0.11));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.dark() ? QColor("#b9b4ad") : QColor("#f1eee6"));
    c.p.drawPath(wall.subtracted(gate));
    c.p.setBrush(QColor("#3a3c42"));
    c.p.drawRect(QRectF(0, wallTop - c.Y(0.03), c.X(0.52), c.Y(0.035)));
    // Through the gate: bamboo and a path.
    c.p.save();
    QPainterPath through;
    through.addEllipse(gc, c.Y(0.11), c.Y(0.11));
    // Clipping to the same circle keeps the path and bamboo inside the gate.
    c.p.setClipPath(through);
    c.p.setBrush(shade(c.pal.ground, 1.05));
    c.p.drawRect(QRectF(gc.x() - c.Y(0.11), gc.y() + c.Y(0.04), c.Y(0.22), c.Y(0.08)));
    // Nine stalks within ±10% of the height from the gate's centre, each with one leaf ellipse;
    // four draws per stalk.
    for (int i = 0; i < 9; ++i) {
        const double bx = gc.x() + c.rng.range(-0.1, 0.1) * c.h;
        c.p.setPen(QPen(shade(c.pal.near, c.rng.range(0.9, 1.3)), 2.5));
        c.p.drawLine(QPointF(bx, gc.y() + c.Y(0.05)), QPointF(bx + c.rng.range(-4, 4), gc.y() - c.Y(0.12)));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(withAlpha(shade(c.pal.near, 1.2), 200));
        c.p.drawEllipse(QPointF(bx, gc.y() - c.rng.range(0.0, 0.08) * c.h), c.Y(0.03), c.Y(0.012));
    }
    c.p.restore();
    // The ring is stroked after restore, outside the clip, so it frames the opening.
    c.p.setPen(QPen(QColor("#8f8a80"), 3));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawEllipse(gc, c.Y(0.11), c.Y(0.11));
    c.p.setPen(Qt::NoPen);
    ground(c, wallBase, shade(c.pal.ground, 0.95));
    water(c, wallBase + c.Y(0.06), c.h);
    // The pavilion's base is 2% below the wall's base, on the ground strip.
    pavilion(c, c.X(c.rng.range(0.68, 0.8)), wallBase + c.Y(0.02), c.Y(0.28), QColor("#7e2e22"), QColor("#3a3c42"));
    // Rocks.
    for (int i = 0; i < 3; ++i) {
        QPolygonF rock;
        const double rx = c.X(c.rng.range(0.05, 0.6)), ry = wallBase + c.Y(0.07), rs = c.Y(c.rng.range(0.05, 0.09));
        // Seven points at angles from π to 2π in steps of π/6. With y pointing down, sin is
        // negative there, so the points form a dome above ry: k = 0 lies level with ry on the left
        // and k = 3 straight above. Each radius is jittered by a random factor.
        for (int k = 0; k < 7; ++k) {
            const double a = kPi + k * kPi / 6;
            rock << QPointF(rx + std::cos(a) * rs * c.rng.range(0.7, 1.2), ry + std::sin(a) * rs * c.rng.range(0.7, 1.4));
        }
        c.p.setBrush(QColor("#8f8c86"));
        c.p.drawPolygon(rock);
    }
    willow(c, c.X(0.56), wallBase + c.Y(0.05), c.Y(0.45), c.pal.near);
}

void blossomScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.45, 0.52));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.12), c.pal.far);
    water(c, horizon, c.h);
    const double dike = horizon + c.Y(0.2);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#7d9a5e"));
    // The dike strip lies 20% below the horizon, and the row of trees stands on it.
    c.p.drawRect(QRectF(0, dike - c.Y(0.02), c.w, c.Y(0.045)));
    // Nine trees, each placed at random within its own ninth of the width. Every third one (i = 2,
    // 5, 8) is a willow; the rest are blossom trees.
    for (int i = 0; i < 9; ++i) {
        const double x = c.w * (i + c.rng.range(0.1, 0.9)) / 9;
        if (i % 3 == 2)
            willow(c, x, dike, c.Y(0.26), QColor("#7fae55"));
        else
            blossomTree(c, x, dike, c.Y(c.rng.range(0.22, 0.3)));
    }
    // A large foreground tree is rooted below the frame at the right.
    blossomTree(c, c.X(0.9), c.h * 1.02, c.Y(0.62));
}

void wetlandScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.45, 0.52));
    sky(c, horizon);
    // A low, smooth ridge (amplitude 5%, roughness 0.4) gives flat distant land.
    ridge(c, horizon, c.Y(0.05), c.pal.far, 0.4);
    water(c, horizon, c.h);
    // Four islands, each a flat ellipse with 26 reeds. Reed height grows with depth by 0.6 + (iy −
    // horizon)/h, so an island 0.3h below the horizon gets 0.9 times the base length.
    for (int island = 0; island < 4; ++island) {
        const double ix = c.X(c.rng.range(0, 1)), iy = horizon + c.Y(c.rng.range(0.05, 0.4)), iw = c.X(c.rng.range(0.08, 0.2));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor("#8a9a5a"));
        c.p.drawEllipse(QPointF(ix, iy), iw, c.Y(0.012));
        for (int r = 0; r < 26; ++r) {
            const double rx = ix + c.rng.range(-iw, iw), hgt = c.Y(c.rng.range(0.04, 0.1)) * (0.6 + (iy - horizon) / c.h);
            c.p.setPen(QPen(QColor("#7b8a48"), 1.4));
            c.p.drawLine(QPointF(rx, iy), QPointF(rx + c.rng.range(-3, 3), iy - hgt));
            c.p.setPen(Qt::NoPen);
            c.p.setBrush(QColor("#b7995a"));
            c.p.drawEllipse(QPointF(rx, iy - hgt), 1.6, 4);
        }
    }
    // A boardwalk.
    c.p.setPen(QPen(QColor("#7a5b3d"), c.Y(0.015)));
    // The boardwalk runs from the bottom edge to a bend 18% below the horizon, then almost level
    // to the right.
    c.p.drawLine(QPointF(c.X(0.1), c.h), QPointF(c.X(0.45), horizon + c.Y(0.18)));
    c.p.drawLine(QPointF(c.X(0.45), horizon + c.Y(0.18)), QPointF(c.X(0.85), horizon + c.Y(0.16)));
    // Six light birds fly between 12% of the height and 5% above the horizon.
    birds(c, c.Y(0.12), horizon - c.Y(0.05), 6, c.dark() ? QColor("#e8e8e8") : QColor("#ffffff"));
}

void forestScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.45, 0.55));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.16), c.pal.far);
    mistBand(c, horizon, c.Y(0.1));
    ridge(c, horizon + c.Y(0.12), c.Y(0.1), c.pal.mid);
    // The ground starts 25% below the horizon, under the nearer pines.
    ground(c, horizon + c.Y(0.25), shade(c.pal.near, 1.1));
    for (int i = 0; i < 16; ++i) {
        // One draw d in [0, 1) sets each pine's depth: a larger d gives a lower base, a taller
        // tree and a darker colour. Example: d = 0 gives base horizon + 0.2h, height 0.18h and
        // value 0.8; d near 1 gives base + 0.45h, height 0.48h and value 0.6.
        const double d = c.rng.unit();
        pine(c, c.X(c.rng.range(-0.05, 1.05)), horizon + c.Y(0.2 + 0.25 * d), c.Y(0.18 + 0.3 * d), shade(c.pal.near, 0.8 - 0.2 * d));
    }
    // A path into the trees.
    QPainterPath path;
    // The path narrows from 42–62% across at the bottom edge to a 2%-wide end 26% below the
    // horizon.
    path.moveTo(c.X(0.42), c.h);
    path.quadTo(c.X(0.5), c.Y(0.8), c.X(0.52), horizon + c.Y(0.26));
    path.lineTo(c.X(0.54), horizon + c.Y(0.26));
    path.quadTo(c.X(0.56), c.Y(0.8), c.X(0.62), c.h);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#b8a27d"));
    c.p.drawPath(path);
}

void streamScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.35, 0.42));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.12), c.pal.far);
    // The two banks close on the bottom edge. The left runs from (0, horizon) to 42% across; the
    // right runs from the right edge, 5% above the horizon, to 60%. The channel between them
    // widens towards the viewer.
    QPainterPath left, right;
    left.moveTo(0, horizon);
    left.quadTo(c.X(0.35), horizon + c.Y(0.15), c.X(0.42), c.h);
    left.lineTo(0, c.h);
    right.moveTo(c.w, horizon - c.Y(0.05));
    right.quadTo(c.X(0.65), horizon + c.Y(0.15), c.X(0.6), c.h);
    right.lineTo(c.w, c.h);
    // The water brightens downward to 120% value. It is filled first so the banks are drawn over
    // it.
    QLinearGradient stream(0, horizon, 0, c.h);
    stream.setColorAt(0, c.pal.water);
    stream.setColorAt(1, shade(c.pal.water, 1.2));
    c.p.fillRect(QRectF(0, horizon, c.w, c.h - horizon), stream);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.pal.mid);
    c.p.drawPath(left);
    c.p.setBrush(shade(c.pal.mid, 0.9));
    c.p.drawPath(right);
    // Seven rocks and then fourteen white ripple lines, all placed within the channel's x range.
    for (int i = 0; i < 7; ++i) {
        c.p.setBrush(QColor("#9a968e"));
        c.p.drawEllipse(QPointF(c.X(c.rng.range(0.4, 0.62)), c.Y(c.rng.range(0.6, 0.95))), c.X(c.rng.range(0.015, 0.035)), c.Y(0.018));
    }
    c.p.setPen(QPen(QColor(255, 255, 255, 150), 1.5));
    for (int i = 0; i < 14; ++i) {
        const double y = c.Y(c.rng.range(0.55, 0.98)), x = c.X(c.rng.range(0.44, 0.58));
        c.p.drawLine(QPointF(x, y), QPointF(x + c.X(0.03), y));
    }
    // One draw chooses the left or right third of the width and a second draw picks the spot
    // there, so the trees flank the stream.
    for (int i = 0; i < 6; ++i) tree(c, c.X(c.rng.chance(0.5) ? c.rng.range(0, 0.3) : c.rng.range(0.7, 1)), c.Y(c.rng.range(0.7, 1.0)),
                                     c.Y(c.rng.range(0.2, 0.32)), c.pal.near);
    // An egret on a rock.
    const QPointF e(c.X(0.52), c.Y(0.74));
    // The egret's body, neck and leg use fixed pixel offsets from its anchor at 52% across and 74%
    // down.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#ffffff"));
    c.p.drawEllipse(e, 9, 5);
    c.p.setPen(QPen(QColor("#ffffff"), 2.5));
    c.p.drawLine(e + QPointF(6, -2), e + QPointF(10, -14));
    c.p.setPen(QPen(QColor("#333333"), 1.2));
    c.p.drawLine(e + QPointF(0, 4), e + QPointF(0, 14));
}

void parkScene(Canvas& c) {
    const double base = c.Y(0.74);
    sky(c, base);
    ridge(c, base - c.Y(0.05), c.Y(0.1), c.pal.far);
    ground(c, base, QColor("#8fb36a"));
    // A wheel.
    const QPointF hub(c.X(c.rng.range(0.6, 0.75)), base - c.Y(0.32));
    const double r = c.Y(0.26);
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(QColor("#e7e7ea"), 3));
    c.p.drawEllipse(hub, r, r);
    c.p.setPen(QPen(QColor("#e7e7ea"), 1.2));
    static const char* const cabins[] = {"#e94f4f", "#f2b134", "#4f9de9", "#5cc07a", "#b46ee0"};
    // Twelve spokes 30° apart, each ending in a cabin whose colour cycles through the five
    // entries.
    for (int k = 0; k < 12; ++k) {
        const double a = k * 2 * kPi / 12;
        const QPointF rim(hub.x() + std::cos(a) * r, hub.y() + std::sin(a) * r);
        c.p.setPen(QPen(QColor("#e7e7ea"), 1.2));
        c.p.drawLine(hub, rim);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor(cabins[k % 5]));
        c.p.drawRoundedRect(QRectF(rim.x() - 6, rim.y() - 2, 12, 11), 3, 3);
    }
    c.p.setPen(QPen(QColor("#d0d0d6"), 4));
    // Two legs run from the hub to the ground, half a radius either side.
    c.p.drawLine(hub, QPointF(hub.x() - r * 0.5, base));
    c.p.drawLine(hub, QPointF(hub.x() + r * 0.5, base));
    // A coaster track.
    QPainterPath track;
    // A single cubic from the left edge to 42% across, dipping and rising.
    track.moveTo(0, base - c.Y(0.1));
    track.cubicTo(c.X(0.15), base - c.Y(0.45), c.X(0.25), base + c.Y(0.0), c.X(0.42), base - c.Y(0.25));
    c.p.setPen(QPen(QColor("#e2553f"), 4));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPath(track);
    // Five tents of fixed 36 × 26 px stand on the ground in the left half.
    for (int i = 0; i < 5; ++i) {
        const double x = c.X(c.rng.range(0.05, 0.5));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor(cabins[c.rng.below(5)]));
        QPolygonF tent;
        tent << QPointF(x - 18, base + c.Y(0.08)) << QPointF(x, base + c.Y(0.08) - 26) << QPointF(x + 18, base + c.Y(0.08));
        c.p.drawPolygon(tent);
    }
    for (int i = 0; i < 4; ++i) tree(c, c.X(c.rng.range(0, 1)), c.h, c.Y(c.rng.range(0.16, 0.22)), QColor("#4f8a45"));
}

void towerScene(Canvas& c) {
    const double base = c.Y(0.78);
    sky(c, base);
    skyline(c, base, withAlpha(c.pal.far, 140));
    ground(c, base, c.pal.ground);
    // The gate block is half the frame wide and 22% of the height tall, standing on the base line.
    const double cx = c.X(0.5), bw = c.X(0.5), bh = c.Y(0.22);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#8a3b2c"));
    c.p.drawRect(QRectF(cx - bw / 2, base - bh, bw, bh));
    c.p.setBrush(QColor("#3a2a25"));
    // The doorway has straight sides up to half the block's height. arcTo then sweeps from 180° by
    // −180° over the top to 0°, a semicircular head reaching 0.7·bh.
    QPainterPath arch;
    arch.moveTo(cx - bw * 0.1, base);
    arch.lineTo(cx - bw * 0.1, base - bh * 0.5);
    arch.arcTo(QRectF(cx - bw * 0.1, base - bh * 0.7, bw * 0.2, bh * 0.4), 180, -180);
    arch.lineTo(cx + bw * 0.1, base);
    c.p.drawPath(arch);
    c.p.setBrush(QColor("#6e6a64"));
    // A slab 2% high and 6% wider than the block caps it.
    c.p.drawRect(QRectF(cx - bw * 0.53, base - bh - c.Y(0.02), bw * 1.06, c.Y(0.02)));
    // The hall is 72% of the block's width. Its base is pushed down by about its platform height,
    // so its columns start near the slab's top.
    hall(c, cx, base - bh - c.Y(0.02) + bw * 0.07 * 0.8, bw * 0.72, QColor("#a33a2a"), QColor("#3d3a3c"), true);
    // Lanterns hang along the gate front only at dusk or night.
    if (c.dark()) lanterns(c, cx - bw * 0.45, cx + bw * 0.45, base - bh * 0.98, 5);
}

void nightScene(Canvas& c) {
    const double base = c.Y(0.7);
    // Night is the only mood in this scene's list, so sky() always adds stars and the smaller disc
    // here.
    sky(c, base, true);
    skyline(c, base - c.Y(0.18), QColor("#1c2440"));
    double x = -c.X(0.02);
    static const char* const awnings[] = {"#c0392b", "#d35400", "#8e44ad", "#16a085", "#c0392b"};
    // Stalls 14–20% wide, 1% apart. Each gets a warm glow behind it, then its body, a lit counter
    // and a trapezoid awning in one of five colours.
    while (x < c.w) {
        const double sw = c.X(c.rng.range(0.14, 0.2)), sh = c.Y(c.rng.range(0.2, 0.26));
        c.p.setPen(Qt::NoPen);
        QRadialGradient glow(QPointF(x + sw / 2, base - sh * 0.4), sw);
        glow.setColorAt(0, QColor(255, 190, 100, 120));
        glow.setColorAt(1, QColor(255, 190, 100, 0));
        c.p.setBrush(glow);
        c.p.drawEllipse(QPointF(x + sw / 2, base - sh * 0.4), sw, sw);
        c.p.setBrush(QColor("#3b2c25"));
        c.p.drawRect(QRectF(x + sw * 0.05, base - sh, sw * 0.9, sh));
        c.p.setBrush(QColor("#ffcf7a"));
        c.p.drawRect(QRectF(x + sw * 0.12, base - sh * 0.7, sw * 0.76, sh * 0.5));
        c.p.setBrush(QColor(awnings[c.rng.below(5)]));
        QPolygonF awn;
        awn << QPointF(x, base - sh * 0.7) << QPointF(x + sw * 0.1, base - sh) << QPointF(x + sw * 0.9, base - sh) << QPointF(x + sw, base - sh * 0.7);
        c.p.drawPolygon(awn);
        x += sw + c.X(0.01);
    }
    ground(c, base, QColor("#3a3636"));
    // Twenty-four figures scaled by depth: s = 0.02h·(0.6 + 3(py − base)/h). Example: py = 0.97h
    // with base 0.7h gives 0.6 + 0.81, so 1.41 times the base size.
    for (int i = 0; i < 24; ++i) {
        const double px = c.X(c.rng.range(0, 1)), py = c.Y(c.rng.range(0.74, 0.97)), s = c.Y(0.02) * (0.6 + (py - base) / c.h * 3);
        c.p.setBrush(QColor("#151318"));
        c.p.drawEllipse(QPointF(px, py - s * 2.2), s * 0.45, s * 0.45);
        c.p.drawRoundedRect(QRectF(px - s * 0.5, py - s * 1.7, s, s * 1.7), s * 0.3, s * 0.3);
    }
    // Nine lanterns span the whole width at 18% of the height.
    lanterns(c, 0, c.w, c.Y(0.18), 9);
}

void hotelScene(Canvas& c) {
    const double base = c.Y(0.8);
    sky(c, base);
    skyline(c, base, c.dark() ? QColor("#2a3354") : withAlpha(c.pal.far, 170));
    ground(c, base, c.dark() ? QColor("#34343c") : QColor("#bdb8ae"));
    // The main tower is 26–36% wide and 55–68% tall. A lower wing stands on its left and, on half
    // the pictures, a third block on its right.
    const double bw = c.X(c.rng.range(0.26, 0.36)), bh = c.Y(c.rng.range(0.55, 0.68));
    const double x = c.X(c.rng.range(0.3, 0.45));
    static const char* const facades[] = {"#c9c3b7", "#b8c4cc", "#d3c2a8", "#9fb0bd", "#c7b9b0"};
    const QColor facade(facades[c.rng.below(5)]);
    // The wing is drawn first so the main tower overlaps it.
    building(c, x - bw * 0.55, base, bw * 0.5, bh * 0.55, shade(facade, 0.9), true);
    building(c, x, base, bw, bh, facade, true);
    if (c.rng.chance(0.5)) building(c, x + bw * 1.05, base, bw * 0.55, bh * 0.45, shade(facade, 0.95), true);
    // The crown and the entrance canopy.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(shade(facade, 0.7));
    // A crown strip 3% high and 8% wider than the tower, then a canopy and an entrance that is lit
    // when dark().
    c.p.drawRect(QRectF(x - bw * 0.04, base - bh - c.Y(0.03), bw * 1.08, c.Y(0.03)));
    c.p.setBrush(QColor("#3a3a40"));
    c.p.drawRect(QRectF(x + bw * 0.2, base - c.Y(0.07), bw * 0.6, c.Y(0.02)));
    c.p.setBrush(c.dark() ? QColor("#ffd98a") : QColor("#6b7d8a"));
    c.p.drawRect(QRectF(x + bw * 0.32, base - c.Y(0.05), bw * 0.36, c.Y(0.05)));
    for (int i = 0; i < 5; ++i) tree(c, c.X(c.rng.range(0, 1)), c.h - c.Y(0.02), c.Y(c.rng.range(0.12, 0.18)), c.dark() ? QColor("#1f3327") : QColor("#4f8a45"));
}

void resortScene(Canvas& c) {
    const double horizon = c.Y(c.rng.range(0.45, 0.52));
    sky(c, horizon);
    ridge(c, horizon, c.Y(0.18), c.pal.far);
    ridge(c, horizon + c.Y(0.06), c.Y(0.1), c.pal.mid);
    ground(c, horizon + c.Y(0.12), QColor("#9fbf7a"));
    for (int i = 0; i < 3; ++i) {
        // Three villas at 8%, 38% and 68% across, each with up to 5% jitter, 22% wide, with three
        // windows and a roof whose eave sits on the wall's top.
        const double x = c.X(0.08 + i * 0.3 + c.rng.range(0, 0.05)), base = horizon + c.Y(0.3);
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(QColor("#efe7d8"));
        c.p.drawRect(QRectF(x, base - c.Y(0.13), c.X(0.22), c.Y(0.13)));
        c.p.setBrush(c.dark() ? QColor("#ffd98a") : QColor("#6f8794"));
        for (int k = 0; k < 3; ++k) c.p.drawRect(QRectF(x + c.X(0.02 + 0.07 * k), base - c.Y(0.09), c.X(0.045), c.Y(0.06)));
        roof(c, x + c.X(0.11), base - c.Y(0.13), c.X(0.24), c.Y(0.07), QColor("#5a4a44"), 0.3);
    }
    // A pool with loungers.
    const QRectF pool(c.X(0.12), c.Y(0.8), c.X(0.6), c.Y(0.12));
    // The coping is the pool grown by 8 px sideways and 6 px vertically. It is drawn first so the
    // water sits inside it.
    c.p.setBrush(QColor("#e6dfd1"));
    c.p.drawRoundedRect(pool.adjusted(-8, -6, 8, 6), 6, 6);
    QLinearGradient g(pool.topLeft(), pool.bottomLeft());
    g.setColorAt(0, QColor("#5fd0dd"));
    g.setColorAt(1, QColor("#2aa1b8"));
    c.p.setBrush(g);
    c.p.drawRoundedRect(pool, 5, 5);
    c.p.setBrush(QColor("#ffffff"));
    // Four loungers in a 2 × 2 grid: k % 2 picks the column and k / 2 the row.
    for (int k = 0; k < 4; ++k) c.p.drawRect(QRectF(c.X(0.77 + 0.05 * (k % 2)), c.Y(0.78 + 0.05 * (k / 2)), c.X(0.04), c.Y(0.02)));
    for (int i = 0; i < 4; ++i) tree(c, c.X(c.rng.range(0.75, 1.0)), c.Y(c.rng.range(0.72, 0.8)), c.Y(c.rng.range(0.16, 0.24)), QColor("#4f8a45"));
}

void innScene(Canvas& c) {
    const double base = c.Y(0.76);
    sky(c, c.Y(0.5));
    ridge(c, c.Y(0.5), c.Y(0.14), c.pal.far);
    ground(c, base, QColor("#a9a196"));
    // Two houses stand on the base line: the wider one with a lamp, the other without.
    house(c, c.X(0.06), base, c.X(0.5), c.Y(0.34), true);
    house(c, c.X(0.58), base, c.X(0.34), c.Y(0.28), false);
    // A wooden door and a plaque.
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(QColor("#5c3b24"));
    // The door and plaque fall within the first house's span, 6–56% across.
    c.p.drawRect(QRectF(c.X(0.27), base - c.Y(0.16), c.X(0.08), c.Y(0.16)));
    c.p.setBrush(QColor("#2e2a26"));
    c.p.drawRect(QRectF(c.X(0.25), base - c.Y(0.21), c.X(0.12), c.Y(0.035)));
    for (int i = 0; i < 4; ++i) {
        c.p.setBrush(QColor("#6b5a4a"));
        const double px = c.X(c.rng.range(0.02, 0.95));
        // Each pot gets a small tree centred in it and rooted inside it.
        c.p.drawRect(QRectF(px, base + c.Y(0.02), c.X(0.04), c.Y(0.04)));
        tree(c, px + c.X(0.02), base + c.Y(0.03), c.Y(0.1), QColor("#5b9a4c"));
    }
    // Half the pictures get a blossom tree at the right edge.
    if (c.rng.chance(0.5)) blossomTree(c, c.X(0.95), base + c.Y(0.05), c.Y(0.4));
}

void roomScene(Canvas& c) {
    const double floorY = c.Y(0.68);
    static const char* const walls[] = {"#e8dcc8", "#dfe3e1", "#eadbd0", "#d9d4c6"};
    // One draw picks one of four wall colours. The wall gradient darkens slightly towards the
    // ceiling.
    const QColor wall(walls[c.rng.below(4)]);
    QLinearGradient wg(0, 0, 0, floorY);
    wg.setColorAt(0, shade(wall, 0.92));
    wg.setColorAt(1, wall);
    c.p.fillRect(QRectF(0, 0, c.w, floorY), wg);
    QLinearGradient fg(0, floorY, 0, c.h);
    fg.setColorAt(0, QColor("#9b7654"));
    fg.setColorAt(1, QColor("#6f5239"));
    c.p.fillRect(QRectF(0, floorY, c.w, c.h - floorY), fg);
    // A window with a view.
    const QRectF win(c.X(0.62), c.Y(0.1), c.X(0.3), c.Y(0.42));
    c.p.save();
    c.p.setClipRect(win);
    // The copy shares the painter, size, generator and palette. sky() fills the full width down to
    // the window's bottom, but the clip shows only the window, so stars or the disc can fall
    // outside it and stay hidden.
    Canvas view{c.p, c.w, c.h, c.rng, c.pal};
    sky(view, win.bottom(), true);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(c.pal.far);
    // The hill ellipse is centred below the window's bottom edge, so only its top shows.
    c.p.drawEllipse(QPointF(win.center().x(), win.bottom() + c.Y(0.05)), win.width() * 0.7, c.Y(0.12));
    c.p.restore();
    // The frame and centre bar are drawn after restore, over the edges of the view.
    c.p.setPen(QPen(QColor("#f4f1ea"), 5));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawRect(win);
    c.p.drawLine(QPointF(win.center().x(), win.top()), QPointF(win.center().x(), win.bottom()));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(withAlpha(QColor("#b89c7a"), 230));
    // Curtains 5% wide on both sides, a little taller than the window.
    c.p.drawRect(QRectF(win.left() - c.X(0.05), win.top() - c.Y(0.03), c.X(0.05), win.height() + c.Y(0.1)));
    c.p.drawRect(QRectF(win.right(), win.top() - c.Y(0.03), c.X(0.05), win.height() + c.Y(0.1)));
    // A painting, the bed and a lamp.
    c.p.setBrush(QColor("#4a3a2c"));
    c.p.drawRect(QRectF(c.X(0.14), c.Y(0.14), c.X(0.26), c.Y(0.2)));
    c.p.setBrush(QColor("#e9e2d2"));
    c.p.drawRect(QRectF(c.X(0.15), c.Y(0.155), c.X(0.24), c.Y(0.17)));
    c.p.save();
    // The painting's hill is clipped to its inner mat so the polygon's corners stay off the frame.
    c.p.setClipRect(QRectF(c.X(0.15), c.Y(0.155), c.X(0.24), c.Y(0.17)));
    c.p.setBrush(QColor("#7c8e86"));
    QPolygonF inkHill;
    inkHill << QPointF(c.X(0.15), c.Y(0.33)) << QPointF(c.X(0.22), c.Y(0.2)) << QPointF(c.X(0.28), c.Y(0.27)) << QPointF(c.X(0.33), c.Y(0.19))
            << QPointF(c.X(0.39), c.Y(0.33));
    c.p.drawPolygon(inkHill);
    c.p.restore();
    c.p.setBrush(QColor("#5b4636"));
    // Back to front: headboard, mattress, a throw in one of four colours, then two pillows.
    c.p.drawRect(QRectF(c.X(0.08), c.Y(0.42), c.X(0.44), c.Y(0.3)));
    c.p.setBrush(QColor("#f7f5f0"));
    c.p.drawRoundedRect(QRectF(c.X(0.05), c.Y(0.58), c.X(0.5), c.Y(0.22)), 8, 8);
    static const char* const throws[] = {"#7a8f6e", "#8a5a4a", "#5a6f8a", "#b08a4a"};
    c.p.setBrush(QColor(throws[c.rng.below(4)]));
    c.p.drawRect(QRectF(c.X(0.05), c.Y(0.7), c.X(0.5), c.Y(0.06)));
    c.p.setBrush(QColor("#ffffff"));
    c.p.drawRoundedRect(QRectF(c.X(0.1), c.Y(0.52), c.X(0.15), c.Y(0.08)), 10, 10);
    c.p.drawRoundedRect(QRectF(c.X(0.31), c.Y(0.52), c.X(0.15), c.Y(0.08)), 10, 10);
    const QPointF lamp(c.X(0.57), c.Y(0.5));
    // The lamp's glow reaches 25% of the height around the shade; its stand below is drawn last.
    QRadialGradient glow(lamp, c.Y(0.25));
    glow.setColorAt(0, QColor(255, 220, 150, 130));
    glow.setColorAt(1, QColor(255, 220, 150, 0));
    c.p.setBrush(glow);
    c.p.drawEllipse(lamp, c.Y(0.25), c.Y(0.25));
    c.p.setBrush(QColor("#f3e2bf"));
    c.p.drawRect(QRectF(lamp.x() - c.X(0.02), lamp.y() - c.Y(0.03), c.X(0.04), c.Y(0.05)));
    c.p.setBrush(QColor("#4a3a2c"));
    c.p.drawRect(QRectF(lamp.x() - c.X(0.035), c.Y(0.6), c.X(0.07), c.Y(0.12)));
}

void lobbyScene(Canvas& c) {
    // Only fixed colours are used here, so lobby pictures vary only through the plant's random
    // leaves.
    const double floorY = c.Y(0.66);
    QLinearGradient wg(0, 0, 0, floorY);
    wg.setColorAt(0, QColor("#5a4a3c"));
    wg.setColorAt(1, QColor("#c9b79c"));
    c.p.fillRect(QRectF(0, 0, c.w, floorY), wg);
    QLinearGradient fg(0, floorY, 0, c.h);
    fg.setColorAt(0, QColor("#e8e2d6"));
    fg.setColorAt(1, QColor("#bdb4a4"));
    c.p.fillRect(QRectF(0, floorY, c.w, c.h - floorY), fg);
    c.p.setPen(QPen(QColor(120, 110, 95, 80), 1));
    // Seventeen lines fan out from the floor line to the bottom edge. Line k starts k·2% of the
    // width from the centre and ends k·12% from it, which gives the floor depth.
    for (int k = -8; k <= 8; ++k) c.p.drawLine(QPointF(c.X(0.5) + k * c.X(0.02), floorY), QPointF(c.X(0.5) + k * c.X(0.12), c.h));
    c.p.setPen(Qt::NoPen);
    // Four columns, each shaded across a 24 px gradient, with a faint reflection 20% of the height
    // tall on the floor.
    for (const double f : {0.12, 0.32, 0.68, 0.88}) {
        QLinearGradient col(c.X(f) - 12, 0, c.X(f) + 12, 0);
        col.setColorAt(0, QColor("#d9cbb0"));
        col.setColorAt(1, QColor("#a8977b"));
        c.p.setBrush(col);
        c.p.drawRect(QRectF(c.X(f) - c.X(0.025), c.Y(0.05), c.X(0.05), floorY - c.Y(0.05)));
        c.p.setBrush(withAlpha(QColor("#a8977b"), 60));
        c.p.drawRect(QRectF(c.X(f) - c.X(0.025), floorY, c.X(0.05), c.Y(0.2)));
    }
    const QPointF light(c.X(0.5), c.Y(0.16));
    QRadialGradient glow(light, c.Y(0.3));
    glow.setColorAt(0, QColor(255, 230, 170, 200));
    glow.setColorAt(1, QColor(255, 230, 170, 0));
    c.p.setBrush(glow);
    c.p.drawEllipse(light, c.Y(0.3), c.Y(0.3));
    c.p.setBrush(QColor("#fff4d6"));
    c.p.drawEllipse(light, c.X(0.07), c.Y(0.04));
    // The front desk and a plant.
    c.p.setBrush(QColor("#4a3528"));
    // The desk stands on the floor line and extends 2% below it, topped by a darker counter.
    c.p.drawRect(QRectF(c.X(0.38), floorY - c.Y(0.12), c.X(0.24), c.Y(0.14)));
    c.p.setBrush(QColor("#2e2119"));
    c.p.drawRect(QRectF(c.X(0.37), floorY - c.Y(0.13), c.X(0.26), c.Y(0.02)));
    tree(c, c.X(0.22), floorY + c.Y(0.1), c.Y(0.24), QColor("#4f7f45"));
}

using SceneFn = std::function<void(Canvas&)>;

// A scene's drawing function and the moods it may be shown in. draw() indexes lights with
// rng.below(size), so each list must be non-empty, as every entry in the table is.
struct SceneInfo {
    SceneFn draw;
    std::vector<Light> lights;
};

const std::map<QString, SceneInfo>& scenes() {
    // Built once on first use and shared afterwards. It is keyed by name, so iteration follows the
    // map's sorted order of names.
    static const std::map<QString, SceneInfo> table = {
        {"lake", {lakeScene, {Light::Day, Light::Dawn, Light::Dusk, Light::Mist}}},
        {"bridge", {bridgeScene, {Light::Day, Light::Dawn, Light::Mist}}},
        {"pagoda", {pagodaScene, {Light::Day, Light::Dusk, Light::Dawn}}},
        {"mountain", {mountainScene, {Light::Day, Light::Mist, Light::Dawn}}},
        {"temple", {templeScene, {Light::Day, Light::Mist, Light::Dawn}}},
        {"town", {townScene, {Light::Day, Light::Mist, Light::Dusk}}},
        {"street", {streetScene, {Light::Day, Light::Dusk}}},
        {"tea", {teaScene, {Light::Day, Light::Mist, Light::Dawn}}},
        {"museum", {museumScene, {Light::Day, Light::Dusk}}},
        {"garden", {gardenScene, {Light::Day, Light::Mist, Light::Dawn}}},
        {"blossom", {blossomScene, {Light::Day, Light::Dawn}}},
        {"wetland", {wetlandScene, {Light::Day, Light::Dawn, Light::Dusk, Light::Mist}}},
        {"forest", {forestScene, {Light::Day, Light::Mist}}},
        {"stream", {streamScene, {Light::Day, Light::Mist}}},
        {"park", {parkScene, {Light::Day}}},
        {"tower", {towerScene, {Light::Day, Light::Dusk, Light::Night}}},
        {"night", {nightScene, {Light::Night}}},
        {"hotel", {hotelScene, {Light::Day, Light::Dusk, Light::Night}}},
        {"resort", {resortScene, {Light::Day, Light::Dawn}}},
        {"inn", {innScene, {Light::Day, Light::Mist, Light::Dusk}}},
        {"room", {roomScene, {Light::Day, Light::Dusk}}},
        {"lobby", {lobbyScene, {Light::Day}}},
    };
    return table;
}

}  // namespace

// The family used for every caption and panorama title.
QString fontFamily() { return QStringLiteral("Noto Sans CJK SC"); }

QStringList sceneNames() {
    // The table's keys in sorted order; these are the only scene names draw() accepts.
    QStringList names;
    for (const auto& [name, info] : scenes()) names << name;
    return names;
}

namespace {

// The mean colour of one row of a picture.
QColor rowColour(const QImage& image, int y) {
    // Averages each channel over the whole row, ignoring alpha. The caller must pass an image with
    // at least one column.
    double r = 0, g = 0, b = 0;
    const int w = image.width();
    for (int x = 0; x < w; ++x) {
        const QRgb px = image.pixel(x, y);
        r += qRed(px);
        g += qGreen(px);
        b += qBlue(px);
    }
    return QColor(static_cast<int>(r / w), static_cast<int>(g / w), static_cast<int>(b / w));
}

// The equirectangular picture: the scene as a band round the horizon (90° of the 180° from
// zenith to nadir), drawn over half the width and mirrored over the other half, so that the
// picture's two ends meet; above it the sky darkens to the zenith, below it the ground to the
// nadir; the title and caption stand on the ground in front of the first half.
QImage drawPanorama(const Picture& picture, const SceneInfo& info, Rng& rng, Light light) {
    // The band is half the width and half the height, starting a quarter of the way down. Example:
    // 4096 × 2048 gives a 2048 × 1024 band at y = 512.
    const int w = picture.width, h = picture.height;
    const int bandTop = static_cast<int>(h * 0.25), bandHeight = h / 2;
    QImage band(w / 2, bandHeight, QImage::Format_RGB32);
    band.fill(Qt::white);
    {
        // The band's painter lives only inside this block, so it has ended before the band is read
        // or copied below.
        QPainter p(&band);
        p.setRenderHint(QPainter::Antialiasing);
        // The scene draws on a canvas the size of the band, not the whole panorama.
        Canvas canvas{p, static_cast<double>(band.width()), static_cast<double>(bandHeight), rng, paletteFor(light)};
        info.draw(canvas);
    }
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The band's first and last rows give the colours for the fills above and below, so those
    // fills continue the scene's sky and ground.
    const QColor top = rowColour(band, 0), bottom = rowColour(band, bandHeight - 1);
    QLinearGradient skyward(0, 0, 0, bandTop + 1);
    skyward.setColorAt(0, shade(top, 0.72));
    skyward.setColorAt(1, top);
    // Above the band, the top row's colour darkens to 72% value at the zenith. The fill overlaps
    // the band by one row so no gap appears.
    p.fillRect(QRectF(0, 0, w, bandTop + 1), skyward);
    QLinearGradient earthward(0, bandTop + bandHeight - 1, 0, h);
    earthward.setColorAt(0, bottom);
    // Below the band, the bottom row's colour darkens to 55% value at the nadir.
    earthward.setColorAt(1, shade(bottom, 0.55));
    p.fillRect(QRectF(0, bandTop + bandHeight - 1, w, h - bandTop - bandHeight + 1), earthward);
    p.drawImage(QPoint(0, bandTop), band);
    // The mirrored copy makes the image's right edge repeat the band's first column, so the
    // picture's two ends meet without a seam.
    p.drawImage(QPoint(w / 2, bandTop), band.mirrored(true, false));
    // The title in front of the viewer at the start (a quarter of the way round).
    QFont titleFont(fontFamily());
    // Font sizes follow the height, with floors of 14 and 11 px. Example: h = 2048 gives 93 and 51
    // px.
    titleFont.setPixelSize(std::max(14, h / 22));
    titleFont.setWeight(QFont::Bold);
    QFont smallFont(fontFamily());
    smallFont.setPixelSize(std::max(11, h / 40));
    // The text is centred on a quarter of the width, the middle of the unmirrored half, at 86% of
    // the band's height.
    const double cx = w / 4.0, base = bandTop + bandHeight * 0.86;
    p.setFont(titleFont);
    // The box is 40% of the width wide, with its bottom 0.2 font sizes below base. A shadow copy 2
    // px down and right is drawn first.
    const QRectF titleBox(cx - w * 0.2, base - titleFont.pixelSize() * 1.3, w * 0.4, titleFont.pixelSize() * 1.5);
    p.setPen(QColor(0, 0, 0, 130));
    p.drawText(titleBox.translated(2, 2), Qt::AlignCenter, picture.title);
    p.setPen(QColor("#ffffff"));
    p.drawText(titleBox, Qt::AlignCenter, picture.title);
    if (!picture.caption.isEmpty()) {
        p.setFont(smallFont);
        p.setPen(QColor(255, 255, 255, 225));
        p.drawText(QRectF(cx - w * 0.2, base + h * 0.01, w * 0.4, smallFont.pixelSize() * 1.6), Qt::AlignCenter,
                   picture.caption);
    }
    p.end();
    return image;
}

}  // namespace

// Returns a null QImage for an unknown scene or a non-positive size. Otherwise the result depends
// only on the Picture's fields.
QImage draw(const Picture& picture) {
    const auto it = scenes().find(picture.scene);
    if (it == scenes().end() || picture.width <= 0 || picture.height <= 0) return {};
    // An empty seed falls back to the title, so two pictures with the same title and no seed share
    // one random sequence.
    Rng rng(fnv1a(picture.seed.isEmpty() ? picture.title : picture.seed));
    const auto& lights = it->second.lights;
    // The first draw picks the mood, and every later draw in the scene follows it. Example: a
    // scene with three moods takes below(3), giving index 0, 1 or 2.
    const Light light = lights[static_cast<size_t>(rng.below(static_cast<int>(lights.size())))];
    // Panoramas need at least 4 × 4 pixels so the band has at least two rows and two columns;
    // smaller sizes return a null image. Panoramas lay out their own title and skip caption().
    if (picture.panorama) return picture.width >= 4 && picture.height >= 4 ? drawPanorama(picture, it->second, rng, light) : QImage();
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    // The image is filled white first, so any area a scene leaves unpainted is white.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Canvas canvas{p, static_cast<double>(picture.width), static_cast<double>(picture.height), rng, paletteFor(light)};
    it->second.draw(canvas);
    // The caption is drawn after the scene so its text sits on top.
    caption(p, picture);
    // The painter is ended before returning, so all painting has reached the image.
    p.end();
    return image;
}

}  // namespace demoart
