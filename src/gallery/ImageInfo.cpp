#include "src/gallery/ImageInfo.h"

ImageInfo::ImageInfo(const pf::Value& dic) {
    thumbUrl = dic["imgPath"].toString();
    desc = dic["name"].toString();
    tags = dic["tags"];
    if (!thumbUrl.isEmpty()) image_ = pf::Image::withContentsOfFile(thumbUrl);
    if (image_) {
        width = image_->size().width;
        height = image_->size().height;
    }
}

QString ImageInfo::description() const {
    return QString::asprintf("thumbURL:%s width:%f height:%f", qUtf8Printable(thumbUrl), width, height);
}
