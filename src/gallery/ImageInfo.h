#pragma once
// One picture of the gallery wall: the local file it was downloaded to, the size of the image read
// from that file's header (in points), its name (caption on the wall, title in the viewer) and its
// tags as the answer delivered them (handed to the viewer). The pixels are not read here: the wall
// decodes each picture at the size of its tile.

#include "platform/foundation/Value.h"

#include <QString>

#include <memory>

class ImageInfo {
public:
    ImageInfo() = default;
    // From a prepared-picture dictionary {"imgPath": local path, "name", "tags"}: the size is read
    // from the local file's header; without a file, or for one that is cut short or larger than the
    // picture decoder takes, it stays 0 × 0.
    explicit ImageInfo(const pf::Value& dic);
    static std::shared_ptr<ImageInfo> initWithDic(const pf::Value& dic) { return std::make_shared<ImageInfo>(dic); }

    QString thumbUrl;  // local file path; empty when the download failed
    double width = 0;
    double height = 0;
    QString desc;
    pf::Value tags;

    // Whether a picture with a usable size is there (a tile can be laid out for it).
    bool hasImage() const { return width > 0 && height > 0; }

    // "thumbURL:%@ width:%f height:%f".
    QString description() const;
};
