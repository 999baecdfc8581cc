// The place answer: text wrapped in parentheses (or anything else a server sends) unwrapped and
// decoded, or refused.
#include "src/content/HotspotService.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const std::optional<pf::Value> place = HotspotService::unwrapPlaceAnswer(pf::Value(QString::fromUtf8(input)));
    if (place) (void)place->description();
    return 0;
}
