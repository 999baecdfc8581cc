#pragma once
// What the gallery's picture screens share: their tool-bar buttons, and saving a picture to the
// photo album with the alert that tells how it went.

#include "platform/ui/Image.h"
#include "platform/ui/controls/Button.h"

#include <functional>
#include <memory>

namespace gallery {

// A white 16-point title on the tool bar.
std::shared_ptr<pf::Button> toolBarButton(const pf::Rect& frame, const QString& title);

// Saves the picture to the album; "存储照片成功" only once the album has the file, otherwise (and at
// once for no picture) "存储照片失败". `finished` runs after the album has answered. Answers
// whether a save was started.
bool savePictureToAlbum(const std::shared_ptr<pf::Image>& image, std::function<void()> finished);

}  // namespace gallery
