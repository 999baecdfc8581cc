// The place answer: text wrapped in parentheses (or anything else a server sends) unwrapped and
// decoded, or refused.
#include "src/attractions/HotspotService.h"
#include "tests/fuzz/FuzzSupport.h"

// See fuzz_json.cpp.
constexpr int kMaxNesting = 400;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    if (lqfuzz::jsonNesting(input) > kMaxNesting) return 0;
    const std::optional<pf::Value> place = HotspotService::unwrapPlaceAnswer(pf::Value(QString::fromUtf8(input)));
    if (place) (void)place->description();
    return 0;
}
