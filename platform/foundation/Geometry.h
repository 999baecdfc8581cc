/*
 * Plain value types for layout and drawing: points, sizes and rectangles in doubles, edge insets,
 * a 2-D affine transform and an RGBA colour that converts to and from QColor. Each is compared
 * field by field with a defaulted ==, so equality is exact, with no tolerance.
 */
#pragma once
// Geometry in points (double precision) and colours, shared by every platform kind.

#include <QColor>
#include <cmath>

namespace pf {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(double x_, double y_, double w, double h) : x(x_), y(y_), width(w), height(h) {}
    Rect(Point o, Size s) : x(o.x), y(o.y), width(s.width), height(s.height) {}

    Point origin() const { return {x, y}; }
    Size size() const { return {width, height}; }
    double minX() const { return x; }
    double minY() const { return y; }
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    double midX() const { return x + width / 2; }
    double midY() const { return y + height / 2; }
    Point center() const { return {midX(), midY()}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    // Half-open: the left and top edges are inside and the right and bottom are not, so
    // Rect(0,0,10,10) contains (0,0) but not (10,5).
    bool contains(Point p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool intersects(const Rect& o) const {
        // Rectangles that only touch, such as (0,0,10,10) and (10,0,5,5), do not intersect, and an
        // empty one intersects nothing.
        return !isEmpty() && !o.isEmpty() && x < o.maxX() && o.x < maxX() && y < o.maxY() && o.y < maxY();
    }
    Rect offsetBy(double dx, double dy) const { return {x + dx, y + dy, width, height}; }
    // Shrinks by dx on the left and right and by dy on the top and bottom; negative insets grow
    // it, and insets that are too large leave a negative size that isEmpty reports.
    Rect insetBy(double dx, double dy) const { return {x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

inline Rect insetRect(const Rect& r, const EdgeInsets& in) {
    return {r.x + in.left, r.y + in.top, r.width - in.left - in.right, r.height - in.top - in.bottom};
}

// An affine transform (a b c d tx ty), as the platform's views use.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians) {
        const double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    bool isIdentity() const { return *this == AffineTransform{}; }
    // this followed by other
    AffineTransform concat(const AffineTransform& o) const {
        // Points are row vectors, so this transform is applied first:
        // translation(5,0).concat(scale(2,2)) gets a of 2 and tx of 10 and takes (1,0) to (12,0).
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d, tx * o.a + ty * o.c + o.tx,
                tx * o.b + ty * o.d + o.ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool operator==(const AffineTransform&) const = default;
};

// A colour with components from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 0;  // default: clear

    static Color rgb(int r, int g, int b, double a = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
    static Color white(double w = 1.0, double a = 1.0) { return {w, w, w, a}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {}; }
    // The hue is wrapped into [0,1) first: -0.25 becomes 0.75 and 1.0 becomes 0.
    static Color fromHSB(double h, double s, double v, double a = 1.0) {
        QColor c = QColor::fromHsvF(static_cast<float>(std::fmod(std::fmod(h, 1.0) + 1.0, 1.0)), static_cast<float>(s),
                                    static_cast<float>(v), static_cast<float>(a));
        return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
    }
    QColor toQColor() const {
        return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), static_cast<float>(a));
    }
    // Any colour with alpha zero or below counts as clear, whatever its other components.
    bool isClear() const { return a <= 0; }
    bool operator==(const Color&) const = default;
};

}  // namespace pf
