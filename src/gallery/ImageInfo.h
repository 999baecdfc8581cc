#pragma once
// One picture of the gallery wall: the local file it was downloaded to, the size of the image read
// from that file (in points), its name (caption on the wall, title in the viewer) and its tags as
// the answer delivered them (handed to the viewer).

#include "platform/foundation/Value.h"
#include "platform/ui/Image.h"

#include <QString>

#include <memory>

class ImageInfo {
public:
    ImageInfo() = default;
    // From a prepared-picture dictionary {"imgPath": local path, "name", "tags"}: the image is read
    // from the local file; without one the size stays 0 × 0.
    explicit ImageInfo(const pf::Value& dic);
    static std::shared_ptr<ImageInfo> initWithDic(const pf::Value& dic) { return std::make_shared<ImageInfo>(dic); }

    QString thumbUrl;  // local file path; empty when the download failed
    double width = 0;
    double height = 0;
    QString desc;
    pf::Value tags;

    // The image read from the file, or null.
    const std::shared_ptr<pf::Image>& image() const { return image_; }
    // Whether an image with a usable size was read (a tile can be laid out for it).
    bool hasImage() const { return image_ && width > 0 && height > 0; }

    // "thumbURL:%@ width:%f height:%f".
    QString description() const;

private:
    std::shared_ptr<pf::Image> image_;
};
