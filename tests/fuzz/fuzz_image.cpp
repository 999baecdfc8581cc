// Remote pictures: any bytes either decode into an image of sensible size or are refused.
#include "platform/ui/Image.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const std::shared_ptr<pf::Image> image = pf::Image::withData(input);
    if (!image) return 0;
    const pf::Size s = image->size();
    if (!(s.width > 0 && s.height > 0)) lqfuzz::fail("a decoded image without a size", input);
    return 0;
}
