/*
 * Sends the coach station list request to "content/list.jspx" through ServiceRequest. Both
 * overloads build the same request; the second also passes the failure callback on.
 */
#include "src/tools/TrafficService.h"

#include "src/net/ServiceRequest.h"

namespace {

// The coach stations' channel when the caller gives no parameters.
ServiceRequest coachStations(const pf::Dictionary& parameters) {
    return {QStringLiteral("content/list.jspx"),
            parameters.isEmpty() ? pf::Dictionary{{QStringLiteral("channelIds"), QStringLiteral("363")}} : parameters,
            ServiceRequest::Expect::list()};
}

}  // namespace

void TrafficService::requestLongDistanceList(const pf::Dictionary& parameters, Completion success) {
    coachStations(parameters).send(ServiceRequest::listOf(std::move(success)));
}

void TrafficService::requestLongDistanceList(const pf::Dictionary& parameters, Completion success,
                                             RequestFailed failed) {
    coachStations(parameters).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
}
