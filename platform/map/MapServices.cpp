/*
 * Keeps one process-wide set of service addresses in a function-local static and, on each
 * configure, replaces the default tile source that map views without their own source draw from.
 */
#include "platform/map/MapServices.h"

#include "platform/map/MapTileSource.h"
#include "platform/map/OfflineMap.h"
#include "platform/map/MapView.h"

namespace pf {

namespace {

MapServiceAddresses& current() {
    static MapServiceAddresses addresses;
    return addresses;
}

}  // namespace

void MapServices::configure(const MapServiceAddresses& addresses) {
    current() = addresses;
    // With no tile template the default source is cleared, so such map views paint only their
    // background.
    if (addresses.tileUrlTemplate.isEmpty()) {
        MapView::setDefaultTileSource(nullptr);
    } else {
        // Map views read the default source each time they need one, so views already on screen
        // use the new source at their next layout.
        MapView::setDefaultTileSource(std::make_shared<PackageTileSource>(std::make_shared<RemoteTileSource>(
            addresses.tileUrlTemplate, addresses.tileMinimumZoom, addresses.tileMaximumZoom)));
    }
}

const MapServiceAddresses& MapServices::addresses() { return current(); }

void MapServices::reset() { configure({}); }

}  // namespace pf
