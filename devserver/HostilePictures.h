#pragma once
// Hostile pictures and the pages that carry them, for tests and memory measurements: pictures
// far larger than they are shown (a 5600 × 5600 PNG of about 200 KB decodes to 125 MB), headers
// that claim more pixels than there are, bodies cut short, and pages that show them:
//  - the gallery page ("member/meidu.jspx"): `galleryPictures` pictures of `side` × `side`;
//  - the attraction list ("hotspot/list.jspx"): `listRows` rows, each with its own picture: the
//    first `hugeRows` of `side` × `side`, the others distinct pictures of `rowWidth` × `rowHeight`;
// the pictures themselves under "/hostile/". Plain C++ over Qt's image writer; the pages are
// stand-ins, so they beat the demo data of the same paths (and fixtures beat them).

#include "devserver/DevServer.h"

#include <string>

namespace devserver::hostile {

// A PNG of `width` × `height` RGB pixels: one colour crossed by a line every 40 rows, compressed
// hard (5600 × 5600 makes about 200 KB).
std::string png(int width, int height, unsigned rgb = 0x3c7a5a);
// A JPEG of the same drawing, baseline or progressive.
std::string jpeg(int width, int height, bool progressive = false, unsigned rgb = 0x3c7a5a);
// A small PNG whose header (with a right checksum) claims `width` × `height` pixels.
std::string pngClaiming(int width, int height);
// The first `fraction` of the bytes, as a transfer cut short leaves them.
std::string cut(const std::string& bytes, double fraction);

struct Pages {
    int galleryPictures = 20;
    int listRows = 10;
    int hugeRows = 10;
    int side = 5600;
    int rowWidth = 640;
    int rowHeight = 400;
};

// Mounts the pages and their pictures on the server (tagged "hostile"). The huge picture is made
// once, the row pictures as they are asked for.
void mountPages(DevServer& server, const Pages& pages);

}  // namespace devserver::hostile
