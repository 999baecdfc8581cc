#pragma once
// Registers the panorama screens: the panorama list's scene, the virtual tour for the home page's
// "720°" button and the attraction detail's media part.
void registerPanoramaScreens();
