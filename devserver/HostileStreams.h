#pragma once
// Hostile streams, for tests and memory measurements: bodies without end (sent chunked, without a
// length, never finishing) and Motion-JPEG clips in AVI whose frames are far larger than any screen
// shows, though small on disk (a 16000 × 16000 frame of one flat shade is about 1 MB), written
// without ever holding a frame's pixels. The pages that carry them are stand-ins, like those of
// HostilePictures.h.

#include "devserver/DevServer.h"

#include <string>

namespace devserver::hostile {

// A baseline grey JPEG of `width` × `height` pixels of one mid-grey shade, written block by block.
std::string flatJpeg(int width, int height);
// A Motion-JPEG clip in AVI of `frames` flat frames of `frameWidth` × `frameHeight` at `fps`, whose
// headers say `width` × `height` (the frames' own size unless given).
std::string flatClip(int frameWidth, int frameHeight, int frames, int fps = 8, int width = 0, int height = 0);

// The pages of a `--hostile-streams` mode: "endless" (the gallery page: twenty pictures, every
// other one a PNG whose body never ends, the others small PNGs), "clip" (the video list: one clip
// of three 16000 × 16000 frames). False for an unknown mode; nothing is mounted then.
bool mountStreams(DevServer& server, const std::string& mode);

}  // namespace devserver::hostile
