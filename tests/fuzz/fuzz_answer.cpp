// The content-server client's reading of an answer body: decoded or refused, then handed on by
// its kind, as it is, or as records of a result class.
#include "src/net/RequestCore.h"
#include "src/net/WebHttpService.h"
#include "src/store/DomainClass.h"
#include "tests/fuzz/FuzzSupport.h"

// See fuzz_json.cpp.
constexpr int kMaxNesting = 400;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = lqfuzz::bytes(data, size);
    if (lqfuzz::jsonNesting(body) > kMaxNesting) return 0;
    const RequestCore::Decoded decoded = RequestCore::decodeBody(body);
    if (decoded.failed && decoded.value) lqfuzz::fail("failed with a value", body);
    if (!decoded.value) return 0;
    const pf::Value& answer = *decoded.value;

    int calls = 0;
    const WebHttpService::Success success = [&calls](const pf::Value& handed) {
        ++calls;
        (void)handed.description();
    };
    WebHttpService::responseData(answer, nullptr, false, success);
    if (calls != 1) lqfuzz::fail("without a result class the answer goes on once", body);

    // As records of one of the classes, chosen by the input.
    const auto& classes = DomainClass::all();
    if (classes.empty()) return 0;
    const DomainClass& cls = classes[static_cast<size_t>(qHash(body)) % classes.size()];
    calls = 0;
    WebHttpService::responseData(answer, &cls, false, success);
    if (calls != (answer.isArray() ? 1 : 0)) lqfuzz::fail("records go on only for an array answer", body);
    return 0;
}
