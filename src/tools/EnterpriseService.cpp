/*
 * Both overloads send the same directory list request built by directory(). They differ only in
 * whether a failure callback goes with the send.
 */
#include "src/tools/EnterpriseService.h"

#include "src/net/ServiceRequest.h"

namespace {

// The channel value goes out as given, and the request expects a list in the answer.
ServiceRequest directory(const pf::Value& channelIds) {
    return {QStringLiteral("content/list.jspx"), {{QStringLiteral("channelIds"), channelIds}},
            ServiceRequest::Expect::list()};
}

}  // namespace

void EnterpriseService::requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success) {
    directory(channelIds).send(ServiceRequest::listOf(std::move(success)));
}

void EnterpriseService::requestEnterpriseWithChannelIds(const pf::Value& channelIds, Completion success,
                                                        RequestFailed failed) {
    directory(channelIds).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
}
