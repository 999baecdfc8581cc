#pragma once
// Drawn pictures of the demo city: simple scenes (sky, hills, water, pagodas, bridges, halls,
// houses, hotel buildings, rooms) with the item's name written on them. Every choice comes from
// a random sequence seeded by the picture's seed text, so the same picture is drawn every time.

#include <QImage>
#include <QString>
#include <QStringList>

namespace demoart {

struct Picture {
    QString scene;    // one of sceneNames()
    QString title;    // the item's name, written on the picture
    QString caption;  // a smaller line under the title; may be empty
    QString seed;     // picks every random choice (the item's name and the picture's number)
    int width = 640;
    int height = 400;
    bool slide = false;  // the slideshow layout: a larger title with an accent bar
    // A 360° picture in the equirectangular projection (width twice the height): the scene goes
    // round the horizon (drawn over half the width, then mirrored, so the two ends meet), the sky
    // runs up to the zenith and the ground down to the nadir; the title stands below the horizon.
    bool panorama = false;
};

// The scenes that draw() knows.
QStringList sceneNames();

// The picture; a null image when the scene is unknown or the size is not positive.
QImage draw(const Picture& picture);

// The font family used for the texts.
QString fontFamily();

}  // namespace demoart
