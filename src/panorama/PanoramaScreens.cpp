/*
 * Registers the cell layout, the panorama list's storyboard scene and the virtual tour target,
 * each screen made fresh on every request.
 */
#include "src/panorama/PanoramaScreens.h"

#include "platform/ui/controllers/Storyboard.h"
#include "src/screens/ScreenRegistry.h"
#include "src/panorama/FullScreenRootViewController.h"
#include "src/panorama/ImageCCell.h"
#include "src/panorama/VirtualTourViewController.h"

void registerPanoramaScreens() {
    // The layout is registered before the scene, so the list finds its nib by name.
    ImageCCell::registerLayout();
    // The panorama list: only its scene makes it.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QString::fromLatin1(FullScreenRootViewController::sceneName),
                                  [](pf::Storyboard&) { return std::make_shared<FullScreenRootViewController>(); });
    screens::registerScreen(screens::Target::VirtualTour,
                            [] { return std::make_shared<VirtualTourViewController>(); });
}
