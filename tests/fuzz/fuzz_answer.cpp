// The content-server client's reading of an answer body: decoded or refused, then handed on by
// its kind, as it is, or as records of a result class.
#include "src/net/RequestCore.h"
#include "src/net/WebHttpService.h"
#include "src/store/DomainClass.h"
#include "tests/fuzz/FuzzSupport.h"


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body = lqfuzz::bytes(data, size);
    // A GET takes any value at the top level; a post only an object or an array.
    const RequestCore::Decoded any = RequestCore::decodeBody(body, RequestCore::TopLevel::AnyValue);
    if (any.failed && any.value) lqfuzz::fail("failed with a value", body);
    const RequestCore::Decoded decoded = RequestCore::decodeBody(body, RequestCore::TopLevel::ObjectOrArray);
    if (decoded.failed && decoded.value) lqfuzz::fail("failed with a value", body);
    if (decoded.value && !decoded.value->isArray() && !decoded.value->isDictionary())
        lqfuzz::fail("a post's answer decoded to a bare value", body);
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
