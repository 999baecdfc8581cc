#pragma once
// Registers the video screens: the home page's "视频" button opens the video list.

void registerMediaScreens();
