// The OSRM route answer as the map kit reads it for a search by car or on foot, with and without
// way points: routes of sane steps, or a bad answer; never an exception.
#include "platform/map/RouteReader.h"
#include "tests/fuzz/MapChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lqfuzz::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = lqfuzz::bytes(data, size);
    const pf::HttpResponse response = lqfuzz::answerOf(input);
    const pf::RouteSearchOption plain{{{30.2477, 120.1646}, "起"}, {{30.2046, 120.1651}, "渠江古镇"}, {}};
    pf::RouteSearchOption through = plain;
    through.wayPoints = {{{30.25721, 120.15603}, "渠湖国际大酒店"}, {{30.28853, 120.17452}, ""}};
    for (const auto& [mode, option] : {std::pair{pf::RouteMode::Driving, plain}, std::pair{pf::RouteMode::Walking, through}}) {
        int error = -1;
        const auto result = pf::routeanswer::readOsrm(response, mode, option, &error);
        lqfuzz::checkRoutes(result, error, input);
        if (result) {
            for (const pf::RouteLine& line : result->routes) {
                if (line.wayPoints.size() != option.wayPoints.size()) lqfuzz::fail("way points lost", input);
            }
        }
    }
    return 0;
}
