// Nominatim's answers as the map kit reads them: an address for a point (reverse geocoding) and a
// page of places (nearby search), or a bad answer; never an exception.
#include "platform/map/NominatimReader.h"
#include "tests/fuzz/MapChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const pf::HttpResponse response = lqfuzz::answerOf(input);

    const pf::LocationCoordinate2D asked{30.2477, 120.1646};
    int error = -1;
    const auto address = pf::nominatim::readReverse(response, asked, &error);
    if (address && error != pf::SearchNoError && error != pf::SearchResultNotFound) lqfuzz::fail("an address with a failure", input);
    if (!address && error != pf::SearchBadAnswer) lqfuzz::fail("no address, and not a bad answer", input);
    if (address && !pf::RouteSearch::isValidPoint(address->location)) lqfuzz::fail("an address outside the world", input);

    // The page and its size come from the input, as a screen's paging would ask.
    const int page = static_cast<int>(qHash(input) % 4);
    const int capacity = 1 + static_cast<int>(input.size() % 20);
    error = -1;
    const auto places = pf::nominatim::readSearch(response, page, capacity, &error);
    if (places && error != pf::SearchNoError && error != pf::SearchResultNotFound) lqfuzz::fail("places with a failure", input);
    if (!places && error != pf::SearchBadAnswer) lqfuzz::fail("no places, and not a bad answer", input);
    if (!places) return 0;
    if (static_cast<int>(places->pois.size()) > capacity) lqfuzz::fail("more places than a page holds", input);
    if (places->pois.empty() != (error == pf::SearchResultNotFound)) lqfuzz::fail("'not found' with places", input);
    for (const pf::PoiInfo& p : places->pois) {
        if (!pf::RouteSearch::isValidPoint(p.location)) lqfuzz::fail("a place outside the world", input);
    }
    return 0;
}
