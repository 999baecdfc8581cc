#pragma once
// Compares two pictures of a screen within a stated tolerance: a pixel differs when one of its
// channels differs by more than `channelDelta`; the pictures match when they are of one size and
// at most `differingFraction` of their pixels differ. What differs is reported as a count, a
// fraction and the rectangle around it, so a failure says where to look. Header-only.

#include <QImage>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdlib>

namespace lqtest {

struct PictureTolerance {
    int channelDelta = 24;            // per channel, 0–255: antialiasing and scaling noise
    double differingFraction = 0.01;  // of all pixels
};

struct PictureDifference {
    bool sameSize = false;
    qsizetype differing = 0;
    qsizetype total = 0;
    QRect bounds;  // around the differing pixels; empty when none differ

    double fraction() const { return total > 0 ? double(differing) / double(total) : 1.0; }
    bool within(const PictureTolerance& t) const { return sameSize && fraction() <= t.differingFraction; }
    QString describe() const {
        if (!sameSize) return QStringLiteral("the pictures differ in size");
        return QStringLiteral("%1 of %2 pixels differ (%3%), within (%4,%5) %6×%7")
            .arg(differing)
            .arg(total)
            .arg(fraction() * 100.0, 0, 'f', 2)
            .arg(bounds.x())
            .arg(bounds.y())
            .arg(bounds.width())
            .arg(bounds.height());
    }
};

inline PictureDifference comparePictures(const QImage& a, const QImage& b, int channelDelta) {
    PictureDifference d;
    if (a.isNull() || b.isNull() || a.size() != b.size()) return d;
    d.sameSize = true;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    d.total = qsizetype(x.width()) * x.height();
    int left = x.width(), top = x.height(), right = -1, bottom = -1;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int delta = std::max({std::abs(qRed(p[col]) - qRed(q[col])), std::abs(qGreen(p[col]) - qGreen(q[col])),
                                        std::abs(qBlue(p[col]) - qBlue(q[col])), std::abs(qAlpha(p[col]) - qAlpha(q[col]))});
            if (delta <= channelDelta) continue;
            ++d.differing;
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (d.differing > 0) d.bounds = QRect(QPoint(left, top), QPoint(right, bottom));
    return d;
}

inline PictureDifference comparePictures(const QImage& a, const QImage& b, const PictureTolerance& t = {}) {
    return comparePictures(a, b, t.channelDelta);
}

}  // namespace lqtest
