#pragma once
// Loading a picture into an image view through the remote-image loader: by a path relative to the
// image server (configuration "Web IMG"), or by a whole address.

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <QString>

#include <memory>

// The address of an image path on the image server: the base, one "/", the path (a "/" at the end
// of the base or the start of the path is not doubled). A path that already is a whole address
// (it has a scheme) is answered unchanged.
QString imageUrlForPath(const QString& base, const QString& path);

// Loads the path relative to "Web IMG", showing the placeholder until the picture arrives.
void setImageWithUrlString(pf::ImageView& view, const QString& path, std::shared_ptr<pf::Image> placeholder);
// The same with no placeholder.
void setImageWithUrlString(pf::ImageView& view, const QString& path);
// Loads the whole address as given, showing the bundle image `placeholderName` until it arrives.
void setImageWithUrlStringUnAppendingUrl(pf::ImageView& view, const QString& url, const QString& placeholderName);
