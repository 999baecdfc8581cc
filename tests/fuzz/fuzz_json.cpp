// JSON decoding into pf::Value: any bytes either decode or report an error; a decoded value
// encodes to JSON that decodes again.
#include "platform/foundation/Json.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    QString error;
    const std::optional<pf::Value> value = pf::json::decode(input, &error);
    if (!value) {
        if (error.isEmpty()) lqfuzz::fail("no value and no reason", input);
        return 0;
    }
    (void)value->description();
    const QByteArray again = pf::json::encode(*value);
    if (!pf::json::decode(again)) lqfuzz::fail("the encoded value does not decode", input);
    return 0;
}
