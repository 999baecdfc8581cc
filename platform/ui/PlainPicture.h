#pragma once
// What a view whose whole painting is one picture offers the renderer: the picture as it is
// copied pixel for pixel at a device scale, its top left at the view's bounds origin. The
// renderer copies a run of such sibling views with the painter's transform set aside once,
// instead of placing the painter for each view (a map shows thousands of pins). It does so only
// for views that paint nothing else (no background, border, shadow or subviews, no transform,
// fully opaque); any other view is painted through `draw` as usual. Main thread only.

class QImage;

namespace pf {

class PlainPicture {
public:
    virtual ~PlainPicture() = default;
    // The picture at `deviceScale` device pixels a point (its size the bounds' size × the scale),
    // or null when the view cannot be copied so at this scale.
    virtual const QImage* plainPicture(double deviceScale) const = 0;
};

}  // namespace pf
