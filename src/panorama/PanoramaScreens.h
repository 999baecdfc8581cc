#pragma once
// Registers the panorama screens: the panorama list's scene and the virtual tour for the home
// page's "720°" button.
void registerPanoramaScreens();
