#include "src/media/MediaScreens.h"

#include "src/home/HomeRootViewController.h"
#include "src/media/AudioRootViewController.h"

void registerMediaScreens() {
    HomeRootViewController::registerScreen(HomeRootViewController::Target::Audio,
                                           [] { return std::make_shared<AudioRootViewController>(); });
}
