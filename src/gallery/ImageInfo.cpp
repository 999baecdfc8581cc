/*
 * Fills one wall picture from its prepared dictionary and can describe it as text.
 */
#include "src/gallery/ImageInfo.h"

#include "platform/ui/PictureDecoder.h"

ImageInfo::ImageInfo(const pf::Value& dic) {
    thumbUrl = dic["imgPath"].toString();
    desc = dic["name"].toString();
    tags = dic["tags"];
    // With an empty path the header is never read, so hasImage() stays false.
    if (thumbUrl.isEmpty()) return;
    const pf::PictureHeader header = pf::picture::inspectFile(thumbUrl);
    if (!pf::picture::isDecodable(header)) return;
    width = header.pixelSize.width();
    height = header.pixelSize.height();
}

QString ImageInfo::description() const {
    // For example, "thumbURL:/a.jpg width:320.000000 height:240.000000".
    return QString::asprintf("thumbURL:%s width:%f height:%f", qUtf8Printable(thumbUrl), width, height);
}
