// OpenTripPlanner's plan answer as the map kit reads it for a search by public transport: routes
// of sane legs, or a bad answer; never an exception.
#include "platform/map/RouteReader.h"
#include "tests/fuzz/MapChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const pf::HttpResponse response = lqfuzz::answerOf(input);
    const pf::TransitRouteSearchOption option{"岚渠市", {{30.28853, 120.17452}, "站前快捷酒店"}, {{30.2046, 120.1651}, "渠江古镇"}};
    int error = -1;
    const auto result = pf::routeanswer::readPlan(response, option, &error);
    // The plan's own ends are read as they are; only the steps' points must lie inside the world.
    if (result) {
        for (const pf::RouteLine& line : result->routes) {
            if (line.terminal.title != option.to.name) lqfuzz::fail("the destination lost its name", input);
        }
    }
    lqfuzz::checkRoutes(result, error, input);
    return 0;
}
