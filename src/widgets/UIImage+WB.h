#pragma once
// Bundle images with the iOS 7 variant preferred, stretchable bundle images, and scaling an image
// to fit a size.

#include "platform/foundation/Geometry.h"
#include "platform/ui/Image.h"

#include <QString>

#include <memory>

// On system 7.0 or later the bundle image `name` + "_os7" when there is one, else the image
// `name`; before 7.0 the image `name`. Nothing when neither exists.
std::shared_ptr<pf::Image> imageWithNamed(const QString& name);

// The image scaled to fit `size` (aspect kept), centred on a transparent canvas of `size` points
// at scale 1 (the offsets rounded down to whole points).
std::shared_ptr<pf::Image> scaleToSize(const pf::Image& image, pf::Size size);

// `imageWithNamed` made stretchable with caps of half its width and height (whole points).
std::shared_ptr<pf::Image> resizeWithNamed(const QString& name);
// The same with the caps at the given fractions of its width and height.
std::shared_ptr<pf::Image> resizedImage(const QString& name, double leftScale, double topScale);
// The bundle image rebuilt from its PNG data at `scale`.
std::shared_ptr<pf::Image> imageWithName(const QString& name, double scale);
