// Remote pictures: any bytes either decode into an image of sensible size or are refused; decoded
// for a small box, a picture is never larger than the box asks, never over the pixel cap, only of
// the kinds the app shows, and within the decodes' byte budget, which it gives back whole.
#include "platform/ui/Image.h"
#include "platform/ui/PictureDecoder.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const std::shared_ptr<pf::Image> image = pf::Image::withData(input);
    if (image) {
        const pf::Size s = image->size();
        if (!(s.width > 0 && s.height > 0)) lqfuzz::fail("a decoded image without a size", input);
    }
    const QSize box(64, 48);
    const QImage small = pf::picture::decode(input, box, pf::PictureFit::Fill);
    if (small.isNull()) return 0;
    const pf::PictureHeader header = pf::picture::inspect(input);
    if (!pf::picture::isDecodable(header)) lqfuzz::fail("a picture decoded that the decoder refuses", input);
    if (header.format != "png" && header.format != "jpeg" && header.format != "gif") {
        lqfuzz::fail("a kind decoded that the app does not show", input);
    }
    if (pf::picture::budget::inUse() != 0) lqfuzz::fail("a decode kept its share of the budget", input);
    const QSize wanted = pf::picture::sizeFor(header.pixelSize, box, pf::PictureFit::Fill);
    if (small.width() > wanted.width() || small.height() > wanted.height()) {
        lqfuzz::fail("a picture decoded larger than its box asks", input);
    }
    return 0;
}
