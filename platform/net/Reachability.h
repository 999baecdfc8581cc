#pragma once
// Whether a host can be reached, asked synchronously.
//
// The probe resolves the host's name: an address literal or "localhost" is reachable at once, a
// name that resolves is reachable, anything else (an empty name, a failed look-up) is not. A
// process-wide forced status (a setting; tests use it for "no network") overrides every probe.

#include <QString>

#include <memory>
#include <optional>

namespace pf {

class Reachability {
public:
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    static std::shared_ptr<Reachability> reachabilityWithHostName(const QString& hostName);

    Status currentReachabilityStatus() const;
    const QString& hostName() const { return host_; }

    static void setForcedStatus(std::optional<Status> status);
    static std::optional<Status> forcedStatus();

    explicit Reachability(QString hostName) : host_(std::move(hostName)) {}

private:
    QString host_;
};

}  // namespace pf
