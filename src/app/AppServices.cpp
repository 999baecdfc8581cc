/*
 * Wires start-up services. installAppServices installs the post path used by TagsService first,
 * then the screens' additions, then each feature's screen registrations in a fixed order.
 */
#include "src/app/AppServices.h"

#include "src/attractions/AttractionScreens.h"
#include "src/gallery/GalleryScreens.h"
#include "src/guides/GuideScreens.h"
#include "src/media/MediaScreens.h"
#include "src/news/NewsScreens.h"
#include "src/panorama/PanoramaScreens.h"
#include "src/member/MemberScreens.h"
#include "src/nearby/NearbyScreens.h"
#include "src/net/WebHttpService.h"
#include "src/routes/RouteScreens.h"
#include "src/search/SearchScreens.h"
#include "src/store/TagsService.h"
#include "src/tools/ToolScreens.h"
#include "src/tours/TourScreens.h"
#include "src/widgets/ScreenAdditions.h"

void installRequestPaths() {
    TagsService::setPostFunction([](const QString& path, const pf::Dictionary& parameters,
                                    TagsService::Completion success) {
        // Path, parameters and completion are forwarded unchanged; the completion is moved rather
        // than copied.
        WebHttpService::postWithUrl(path, parameters, std::move(success));
    });
}

void installAppServices() {
    // The request path is in place before any screen is registered.
    installRequestPaths();
    installScreenAdditions();
    registerAttractionScreens();
    registerToolScreens();
    registerGuideScreens();
    registerNewsScreens();
    registerSearchScreens();
    registerRouteScreens();
    registerTourScreens();
    registerNearbyScreens();
    registerMemberScreens();
    registerGalleryScreens();
    registerMediaScreens();
    registerPanoramaScreens();
}
