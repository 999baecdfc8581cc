/*
 * Registers the two gallery screens: the wall as target BeautyDiagram, built anew on each request,
 * and the list as a scene of storyboard "Main".
 */
#include "src/gallery/GalleryScreens.h"

#include "platform/ui/controllers/Storyboard.h"
#include "src/screens/ScreenRegistry.h"
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/gallery/BeautyDiagramViewController.h"

void registerGalleryScreens() {
    screens::registerScreen(screens::Target::BeautyDiagram,
                            [] { return std::make_shared<BeautyDiagramRootViewController>(); });
    // The scene name is the class's constant, read as Latin-1.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QString::fromLatin1(BeautyDiagramViewController::sceneName),
                                  [](pf::Storyboard&) { return std::make_shared<BeautyDiagramViewController>(); });
}
