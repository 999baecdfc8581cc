/*
 * Both requests go to the same path with a single parameter. They differ only in the key and in
 * the check made on the answer: the channel request requires an array, the area request takes any
 * decoded answer.
 */
#include "src/panorama/PanoramaService.h"

#include "src/net/ServiceRequest.h"

namespace {

ServiceRequest panoramaList(const QString& key, const pf::Value& ids, ServiceRequest::Expect expect) {
    // The ids value is sent as given, under the one key.
    return {QString::fromLatin1(PanoramaService::path), {{key, ids}}, std::move(expect)};
}

}  // namespace

void PanoramaService::requestPanoramasOfChannel(const pf::Value& channelIds, Completion success, RequestFailed failed) {
    panoramaList(QStringLiteral("channelIds"), channelIds, ServiceRequest::Expect::array())
        .send(std::move(success), std::move(failed));
}

void PanoramaService::requestPanoramasOfAreas(const pf::Value& areaIds, Completion success, RequestFailed failed) {
    panoramaList(QStringLiteral("jingquIds"), areaIds, ServiceRequest::Expect::anything())
        .send(std::move(success), std::move(failed));
}
