#pragma once
// MapPointController ("导航"): one titled destination on the map, with the user's location, and a
// navigate bar button that opens the route search. The attraction and hotel details and the
// nearby map set `titleText` and `coordinate` and push it. Everything on the main run loop.

#include "platform/map/MapView.h"
#include "platform/ui/controllers/ViewController.h"

#include <QString>

#include <memory>

class MapPointController : public pf::ViewController, public pf::MapViewDelegate {
public:
    MapPointController();

    pf::LocationCoordinate2D coordinate() const { return coordinate_; }
    void setCoordinate(pf::LocationCoordinate2D coordinate) { coordinate_ = coordinate; }
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }
    pf::MapView* mapView() const { return mapView_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The navigate button: the route search for this destination.
    void goNavigation();

    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView& map,
                                                                 const std::shared_ptr<pf::Annotation>& annotation) override;

private:
    pf::LocationCoordinate2D coordinate_;
    QString titleText_;
    std::shared_ptr<pf::MapView> mapView_;
};
