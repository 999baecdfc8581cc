#pragma once
// Hostile clips, for tests and memory measurements: Motion-JPEG films in AVI whose frames are far
// larger than any screen shows, though small on disk (a 16000 × 16000 frame of one flat shade is
// about 1 MB), and films whose headers say less than their frames hold. Written without ever
// holding a frame's pixels.

#include <string>

namespace devserver::hostile {

// A baseline grey JPEG of `width` × `height` pixels of one mid-grey shade, written block by block.
std::string flatJpeg(int width, int height);
// A Motion-JPEG clip in AVI of `frames` flat frames of `frameWidth` × `frameHeight` at `fps`, whose
// headers say `width` × `height` (the frames' own size unless given).
std::string flatClip(int frameWidth, int frameHeight, int frames, int fps = 8, int width = 0, int height = 0);

}  // namespace devserver::hostile
