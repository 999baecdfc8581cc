#pragma once
// Hostile pictures and the pages that carry them, for tests and memory measurements: pictures
// far larger than they are shown (a 5600 × 5600 PNG of about 200 KB decodes to 125 MB), headers
// that claim more pixels than there are, bodies cut short, pictures whose decode is far more work
// than their size tells, pictures that carry far more than their pixels, and pages that show them:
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
// The same drawing written row by row (never held whole): RGBA with `bitDepth` 8 or 16 bits a
// sample, Adam7-interlaced when asked (16-bit RGBA 3900 × 3900 makes about 200 KB).
std::string pngRows(int width, int height, int bitDepth, bool interlaced, unsigned rgb = 0x3c7a5a);
// An 8-bit run-length-encoded BMP of the same drawing (4096 × 4096 makes about 150 KB).
std::string rleBmp(int width, int height);
// A GIF whose logical screen is `width` × `height` with one small frame of 64 × 64 in its corner
// (a few KB, read onto a canvas of the whole screen).
std::string gif(int width, int height);
// An SVG drawing that claims `width` × `height`; an SVGZ (gzip) whose document is padded with a
// comment to `documentBytes` (1 GB of document makes about 1 MB).
std::string svg(int width, int height);
std::string svgz(long long documentBytes);
// A JPEG of the same drawing, baseline or progressive.
std::string jpeg(int width, int height, bool progressive = false, unsigned rgb = 0x3c7a5a);
// The progressive JPEG of the drawing followed by `emptyScans` more scans that change nothing: each
// is one end-of-band run over every block of the first component (12 bytes), so every header check
// passes, yet each is a pass of the decoder over the picture.
std::string scanHeavyJpeg(int width, int height, int emptyScans, unsigned rgb = 0x3c7a5a);
// What a picture carries besides its pixels, before them: the PNG of the drawing with a text chunk
// ("tEXt") of `textBytes`; the baseline JPEG of the drawing with comment segments of `commentBytes`
// in all; the PNG of the drawing with `compressedTexts` compressed text chunks ("zTXt"), each
// inflating to `textBytes`, and `palettes` suggested palettes ("sPLT") of `paletteEntries` entries.
std::string pngWithText(int width, int height, long long textBytes, unsigned rgb = 0x3c7a5a);
std::string jpegWithComments(int width, int height, long long commentBytes, unsigned rgb = 0x3c7a5a);
std::string pngWithChunks(int width, int height, int compressedTexts, long long textBytes, int palettes,
                          int paletteEntries, unsigned rgb = 0x3c7a5a);
// A small PNG whose header (with a right checksum) claims `width` × `height` pixels.
std::string pngClaiming(int width, int height);
// The first `fraction` of the bytes, as a transfer cut short leaves them.
std::string cut(const std::string& bytes, double fraction);

// The kinds of huge picture the pages carry.
enum class Kind {
    Png,                // 8-bit RGB PNG, rows in order
    Png16,              // 16-bit RGBA PNG
    InterlacedPng16,    // 16-bit RGBA PNG, interlaced
    InterlacedPng,      // 8-bit RGBA PNG, interlaced
    ProgressiveJpeg,
    RleBmp,
    Gif,                // a huge logical screen
    Svgz,               // `svgzDocumentBytes` of document, gzipped
    ScanHeavyJpeg,      // a progressive JPEG with `emptyScans` scans that change nothing
    PngText,            // a PNG with a text chunk of `extraBytes`
    JpegComments,       // a JPEG with `extraBytes` of comment segments
    PngChunks,          // a PNG with 32 compressed text chunks of 7 MB each and 500 palettes of 2,000 entries
};

struct Pages {
    int galleryPictures = 20;
    int listRows = 10;
    int hugeRows = 10;
    int side = 5600;
    int rowWidth = 640;
    int rowHeight = 400;
    Kind kind = Kind::Png;
    long long svgzDocumentBytes = 1LL << 30;
    int emptyScans = 250000;
    long long extraBytes = 30LL << 20;
};

// The pages of a `--hostile-pictures` mode: "huge" (twenty 5600 × 5600 PNGs on the gallery, ten
// rows of them on the list), "rows" (2,400 rows of distinct 640 × 400 pictures), or forty
// gallery pictures and forty list rows of one kind: "png16" (16-bit RGBA, 3900 × 3900),
// "png16-wall" (the same at 5600 × 5600), "png16-interlaced", "png-interlaced",
// "jpeg-progressive", "bmp-rle", "gif" (each 4096 × 4096), "svgz" (1 GB of document),
// "png16-within" (16-bit RGBA, 2400 × 2400: read whole, yet within the decode budget) and
// "jpeg-scans" (1024 × 1024 progressive JPEGs of 250,000 empty scans, about 3 MB); or ten gallery
// pictures and ten list rows of 1024 × 1024 pictures that carry more than their pixels:
// "png-text" (a 30 MB text chunk), "jpeg-comments" (30 MB of comments) and "png-chunks" (224 MB
// of compressed text and 500 palettes in 6 MB). False for an unknown mode.
bool pagesForMode(const std::string& mode, Pages* pages);
// The picture of a kind at `side` × `side`, as the pages serve it.
std::string picture(Kind kind, int side, long long svgzDocumentBytes = 1LL << 30);
std::string picture(const Pages& pages);

// Mounts the pages and their pictures on the server (tagged "hostile"). The huge picture is made
// once, the row pictures as they are asked for.
void mountPages(DevServer& server, const Pages& pages);

}  // namespace devserver::hostile
