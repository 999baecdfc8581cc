// The offline-map server's list of cities as the offline maps read it: entries with an id, a
// package address, a size of 0 or more and a centre inside the world when there is one, or no
// list; never an exception.
#include "platform/map/OfflineCatalogue.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>


extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const auto cities = pf::offline::readCatalogue(input, QUrl(QStringLiteral("http://127.0.0.1:8790/map/offline/")));
    if (!cities) return 0;
    for (const pf::offline::CatalogueEntry& c : *cities) {
        if (c.size < 0) lqfuzz::fail("a negative size", input);
        if (c.package.isEmpty()) lqfuzz::fail("a city without a package", input);
        if (c.centre && (std::abs(c.centre->latitude) > 90 || std::abs(c.centre->longitude) > 180))
            lqfuzz::fail("a centre outside the world", input);
        (void)c.name.size();
    }
    return 0;
}
