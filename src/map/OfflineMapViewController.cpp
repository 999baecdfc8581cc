/*
 * Builds a full-screen map view on load and centres it once, on the offline package's centre or,
 * failing that, on the configured default. The map view becomes the delegate when the screen
 * appears, and is detached and removed when it disappears. Destruction detaches it again before
 * releasing it.
 */
#include "src/map/OfflineMapViewController.h"

#include "src/map/MapSettings.h"

OfflineMapViewController::~OfflineMapViewController() {
    // The map view goes first.
    if (mapView_) {
        // Clearing the delegate first stops callbacks into a controller that is being destroyed.
        mapView_->setDelegate(nullptr);
        mapView_->removeFromSuperview();
    }
    mapView_.reset();
}

void OfflineMapViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("离线地图"));
    mapView_ = std::make_shared<pf::MapView>(view()->bounds());
    view()->addSubview(mapView_);
    centreOnCity();
}

// The package's state lives on the main run loop, so the look-up is made there.
void OfflineMapViewController::centreOnCity() {
    std::optional<pf::LocationCoordinate2D> centre;
    if (offlineService_) {
        // With no service, or no update info for cityId_, the centre stays empty.
        if (auto info = offlineService_->getUpdateInfo(cityId_)) centre = info->pt;
    }
    mapView_->setCenterCoordinate(centre.value_or(MapSettings::defaultCentre()), false);
}

void OfflineMapViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    if (mapView_) {
        mapView_->setDelegate(this);
        mapView_->viewWillAppear();
    }
}

void OfflineMapViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    if (mapView_) {
        mapView_->viewWillDisappear();
        mapView_->setDelegate(nullptr);
        // viewWillAppear does not add the map view back, so after this it stays out of the view
        // hierarchy.
        mapView_->removeFromSuperview();
    }
}
