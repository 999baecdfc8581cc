#include "platform/net/Reachability.h"

#include <QHostAddress>
#include <QHostInfo>

namespace pf {

namespace {
std::optional<Reachability::Status>& forced() {
    static std::optional<Reachability::Status> s;
    return s;
}
}  // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const QString& hostName) {
    return std::make_shared<Reachability>(hostName);
}

Reachability::Status Reachability::currentReachabilityStatus() const {
    if (forced()) return *forced();
    const QString host = host_.trimmed();
    if (host.isEmpty()) return Status::NotReachable;
    if (QHostAddress(host).protocol() != QAbstractSocket::UnknownNetworkLayerProtocol ||
        host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return Status::ReachableViaWiFi;
    }
    const QHostInfo info = QHostInfo::fromName(host);
    if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) return Status::NotReachable;
    return Status::ReachableViaWiFi;
}

void Reachability::setForcedStatus(std::optional<Status> status) { forced() = status; }

std::optional<Reachability::Status> Reachability::forcedStatus() { return forced(); }

}  // namespace pf
