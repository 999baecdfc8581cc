// Property lists (the tag files, user defaults and the configuration): any bytes either read or
// are refused; what was read writes out as XML that reads back.
#include "platform/foundation/PropertyList.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const std::optional<pf::Value> value = pf::plist::parse(input);
    if (!value) return 0;
    (void)value->description();
    if (value->kind() == pf::Value::Kind::Nothing || value->kind() == pf::Value::Kind::Null) return 0;
    const QByteArray xml = pf::plist::toXml(*value);
    if (!pf::plist::parse(xml)) lqfuzz::fail("the written property list does not read back", input);
    return 0;
}
