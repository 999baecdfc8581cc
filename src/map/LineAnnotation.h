#pragma once
// A labelled point of a line with an angle. A plain model; nothing in the app makes one.

#include "platform/map/Annotation.h"

#include <QString>

#include <memory>

class LineAnnotation : public pf::Annotation {
public:
    static std::shared_ptr<LineAnnotation> initWithCoordinate(pf::LocationCoordinate2D coordinate) {
        auto a = std::make_shared<LineAnnotation>();
        a->coordinate_ = coordinate;
        return a;
    }

    pf::LocationCoordinate2D coordinate() const override { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString title() const override { return title_; }
    void setTitle(const QString& title) { title_ = title; }
    QString subtitle() const override { return subtitle_; }
    void setSubtitle(const QString& subtitle) { subtitle_ = subtitle; }

    QString textInfo;
    double angle = 0;

private:
    pf::LocationCoordinate2D coordinate_;
    QString title_;
    QString subtitle_;
};
