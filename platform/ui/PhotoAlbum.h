#pragma once
// The photo album: pictures saved by the app land as PNG files in a folder under the app home
// ("Media/DCIM"), "IMG_0001.PNG", "IMG_0002.PNG", ..., numbered in the order they were saved (by
// number: IMG_10000 follows IMG_9999). A saved picture is never overwritten, and a picture is in
// the album only once it is written whole (a full disk leaves nothing of it).

#include "platform/ui/Image.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace pf {

class PhotoAlbum {
public:
    // Saves the image; `completion` runs on the main run loop with whether it was written.
    static void saveImage(const Image& image, std::function<void(bool saved)> completion = {});

    static QString folder();
    // The saved pictures' paths, oldest (lowest number) first; other files are not pictures of it.
    static QStringList photos();
};

}  // namespace pf
