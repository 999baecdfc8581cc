#pragma once
// An image: a bitmap and the scale that turns its pixels into points. Bundle images are found by
// name ("back" finds back@2x.png, back.png or the drawing back.svg, rasterised at two pixels per
// point, in the resource folder or its "images" folder) and kept in a cache. Resizable images
// stretch their middle and keep their caps.

#include "platform/foundation/Geometry.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class QPainter;

namespace pf {

class Image {
public:
    Image() = default;
    Image(QImage bitmap, double scale = 1.0);

    // A bundle image by name, or nothing when there is none.
    static std::shared_ptr<Image> named(const QString& name);
    static std::shared_ptr<Image> withContentsOfFile(const QString& path);
    static std::shared_ptr<Image> withData(const QByteArray& data, double scale = 1.0);
    static std::shared_ptr<Image> fromQImage(const QImage& bitmap, double scale = 1.0);
    // A plain image of one colour (tests, placeholders drawn in code).
    static std::shared_ptr<Image> filled(Size size, const Color& color, double scale = 1.0);
    static void clearCache();

    Size size() const;  // in points
    double scale() const { return scale_; }
    const QImage& bitmap() const { return bitmap_; }
    bool isNull() const { return bitmap_.isNull(); }
    // The bundle name it was loaded by, or its file path; empty for images made in code.
    QString name() const { return name_; }

    // A copy whose middle stretches and whose caps (in points) keep their size.
    std::shared_ptr<Image> resizableImage(const EdgeInsets& capInsets) const;
    std::shared_ptr<Image> stretchableImage(int leftCapWidth, int topCapHeight) const;
    EdgeInsets capInsets() const { return caps_; }
    bool isResizable() const { return resizable_; }

    QByteArray pngData() const;
    QByteArray jpegData(double quality) const;

    // Paints the image filling `rect` (stretching around the caps of a resizable image).
    void draw(QPainter& painter, const Rect& rect) const;

private:
    QImage bitmap_;
    double scale_ = 1.0;
    QString name_;
    EdgeInsets caps_;
    bool resizable_ = false;
};

}  // namespace pf
