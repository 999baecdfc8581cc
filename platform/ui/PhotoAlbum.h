#pragma once
// The photo album: pictures saved by the app land as PNG files in a folder under the app home
// ("Media/DCIM"), numbered in the order they were saved.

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
    // The saved pictures' paths, oldest first.
    static QStringList photos();
};

}  // namespace pf
