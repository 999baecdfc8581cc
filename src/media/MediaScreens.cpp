/*
 * Adds the video list as the screen opened for the Audio target.
 */
#include "src/media/MediaScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/media/AudioRootViewController.h"

void registerMediaScreens() {
    screens::registerScreen(screens::Target::Audio, [] { return std::make_shared<AudioRootViewController>(); });
}
