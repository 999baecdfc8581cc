#pragma once
// The offline city map ("离线地图"): the map kit's map view over the whole screen, centred once on
// the centre of the city whose offline package the downloads screen hands over (with the
// offline-map service that manages it). The map view reads its tiles from the package, so the
// map shows without a network. Without the package's centre it shows the city's configured
// centre ("Map Centre"), never latitude 0, longitude 0. The map view is the screen's delegate
// while the screen is on show; leaving the screen removes the map view.

#include "platform/map/MapView.h"
#include "platform/map/OfflineMap.h"
#include "platform/ui/controllers/ViewController.h"

#include <memory>

class OfflineMapViewController : public pf::ViewController, public pf::MapViewDelegate {
public:
    OfflineMapViewController() = default;
    ~OfflineMapViewController() override;

    int cityId() const { return cityId_; }
    void setCityId(int cityId) { cityId_ = cityId; }
    const std::shared_ptr<pf::OfflineMapService>& offlineServiceOfMapview() const { return offlineService_; }
    void setOfflineServiceOfMapview(std::shared_ptr<pf::OfflineMapService> service) {
        offlineService_ = std::move(service);
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    pf::MapView* mapView() const { return mapView_.get(); }

private:
    void centreOnCity();

    int cityId_ = 0;
    std::shared_ptr<pf::OfflineMapService> offlineService_;
    std::shared_ptr<pf::MapView> mapView_;
};
