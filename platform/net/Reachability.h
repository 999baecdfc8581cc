#pragma once
// Whether a host can be reached, asked synchronously.
//
// The host is a name or an address, with an optional port ("example.org:8080", "[::1]:8080"; an
// IPv6 address without brackets has no port); without one the probe uses the default port that
// its creator gives. The host is reachable when its name resolves and a TCP connection to the
// port opens within a short time-out (`timeout`, one second unless set); an empty host or a bad
// port is not. The wait is bounded: a name whose look-up does not answer in time counts as not
// reachable, and the look-up is left to finish on its own without touching anything else.
//
// Answers are kept for `kCacheSeconds` on the clock, per host and port, so a run of requests
// pays for one probe. A process-wide forced status (a setting; tests use it for "no network")
// overrides every probe.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace pf {

class Reachability {
public:
    enum class Status { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

    static constexpr double kCacheSeconds = 5.0;

    static std::shared_ptr<Reachability> reachabilityWithHostName(const QString& hostName,
                                                                  uint16_t defaultPort = 80);

    Status currentReachabilityStatus() const;
    const QString& hostName() const { return hostName_; }
    // The host and port that the probe connects to (an empty host when the name cannot be read).
    const QString& host() const { return host_; }
    uint16_t port() const { return port_; }

    static void setForcedStatus(std::optional<Status> status);
    static std::optional<Status> forcedStatus();

    // The longest wait of one probe, in seconds (name look-up and connection together).
    static void setTimeout(double seconds);
    static double timeout();
    // Forgets every kept answer (setting the forced status does so as well).
    static void clearCache();

    Reachability(QString hostName, uint16_t defaultPort);

private:
    QString hostName_;
    QString host_;
    uint16_t port_ = 0;
};

}  // namespace pf
