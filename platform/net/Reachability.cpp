/*
 * Answers whether a host and port accept a TCP connection within one time budget, and keeps each
 * answer per host and port for kCacheSeconds. The constructor splits the text into host and port
 * once. currentReachabilityStatus checks the forced status first, then the cache, and only then
 * probes. A probe resolves the name and tries each address in turn until the shared deadline. The
 * forced status, time-out and cache are process-wide function-local statics.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/Clock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pf {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

std::optional<Reachability::Status>& forced() {
    static std::optional<Reachability::Status> s;
    return s;
}

double& timeoutSeconds() {
    static double seconds = 1.0;
    return seconds;
}

struct Kept {
    Reachability::Status status;
    double at;  // clock time of the probe
};

// Answers by host and port; read and written on the main thread only.
std::map<std::pair<QString, uint16_t>, Kept>& cache() {
    static std::map<std::pair<QString, uint16_t>, Kept> c;
    return c;
}

struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
};

std::vector<Address> addressesOf(const addrinfo* list) {
    std::vector<Address> out;
    for (const addrinfo* a = list; a; a = a->ai_next) {
        // Entries with no address, or too large for the storage, are skipped rather than copied
        // past its end.
        if (!a->ai_addr || a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        Address address;
        std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        out.push_back(address);
    }
    return out;
}

std::vector<Address> lookUp(const std::string& host, const std::string& service, int flags) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    // With AI_NUMERICSERV the port is always taken as decimal text, so no service-name look-up
    // happens.
    hints.ai_flags = AI_NUMERICSERV | flags;
    addrinfo* list = nullptr;
    // A failure gives an empty list. In the numeric pass this means "not an address", and the name
    // look-up follows.
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0) return {};
    std::vector<Address> out = addressesOf(list);
    ::freeaddrinfo(list);
    return out;
}

// The addresses of the host. An address is read at once; a name is looked up on a thread of its
// own, which owns everything it touches (its copies of the texts and the shared result slot), so
// the probe can stop waiting at the deadline and leave the look-up to end by itself.
std::vector<Address> resolve(const std::string& host, const std::string& service, Deadline deadline) {
    std::vector<Address> numeric = lookUp(host, service, AI_NUMERICHOST);
    if (!numeric.empty()) return numeric;
    auto slot = std::make_shared<std::promise<std::vector<Address>>>();
    std::future<std::vector<Address>> answer = slot->get_future();
    try {
        std::thread([host, service, slot] { slot->set_value(lookUp(host, service, 0)); }).detach();
    } catch (const std::system_error&) {
        // When no thread can be created, the empty list makes the probe report NotReachable.
        return {};
    }
    if (answer.wait_until(deadline) != std::future_status::ready) return {};
    return answer.get();
}

// Whether a TCP connection to the address opens before the deadline; it is closed at once.
bool connects(const Address& address, Deadline deadline) {
    // Non-blocking, so connect returns at once and poll can bound the wait by the deadline.
    const int fd = ::socket(address.storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A zero return means the connection opened at once. Any errno other than EINPROGRESS means
    // failure.
    bool open = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        for (;;) {
            // This is recomputed on every pass. For example, with 1000 ms left, a poll interrupted
            // after 300 ms waits only the remaining 700.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            // Clamped to 0 so that a passed deadline polls once without blocking, since a negative
            // poll time-out would wait forever.
            const int n = ::poll(&p, 1, static_cast<int>(std::max<long long>(0, left.count())));
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                int error = 0;
                socklen_t length = sizeof error;
                // Writable only means the attempt ended. SO_ERROR tells whether it succeeded; for
                // example, a refused connection leaves open false.
                open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
            }
            // A time-out (zero) or any other poll error leaves open false.
            break;
        }
    }
    ::close(fd);
    return open;
}

Reachability::Status probe(const QString& host, uint16_t port) {
    // One budget covers the look-up and every connection attempt together, not each address
    // separately.
    const auto wait = std::chrono::duration<double>(timeoutSeconds());
    const Deadline deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(wait);
    const std::vector<Address> addresses = resolve(host.toStdString(), std::to_string(port), deadline);
    for (const Address& address : addresses) {
        // Addresses are tried in resolver order. Once the shared deadline passes, the rest are
        // skipped.
        if (std::chrono::steady_clock::now() >= deadline) break;
        // Any connection counts as ReachableViaWiFi; the probe never returns ReachableViaWWAN.
        if (connects(address, deadline)) return Reachability::Status::ReachableViaWiFi;
    }
    return Reachability::Status::NotReachable;
}

}  // namespace

// Any parse failure returns early, leaving host_ empty and port_ at 0, which is reported as
// NotReachable. For example, "[::1]:8080" gives ::1 and 8080, and "example.org" gets the default
// port.
Reachability::Reachability(QString hostName, uint16_t defaultPort) : hostName_(std::move(hostName)) {
    const QString text = hostName_.trimmed();
    QString host = text;
    QString portText;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return;
        // "[]" gives an empty host, which is rejected further down.
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':'))) return;
            portText = rest.mid(1);
            if (portText.isEmpty()) return;
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        // Exactly one colon means host:port. Two or more colons mean an unbracketed IPv6 address,
        // taken whole with the default port.
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        host = text.left(colon);
        portText = text.mid(colon + 1);
        if (portText.isEmpty()) return;
    }
    uint16_t port = defaultPort;
    if (!portText.isEmpty()) {
        bool ok = false;
        const uint value = portText.toUInt(&ok);
        // For example, "host:70000" or "host:0" leaves the host unset.
        if (!ok || value == 0 || value > 65535) return;
        port = static_cast<uint16_t>(value);
    }
    // A default port of 0 with no port in the text also leaves the host unset.
    if (host.isEmpty() || port == 0) return;
    host_ = host;
    port_ = port;
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const QString& hostName, uint16_t defaultPort) {
    return std::make_shared<Reachability>(hostName, defaultPort);
}

Reachability::Status Reachability::currentReachabilityStatus() const {
    if (forced()) return *forced();
    if (host_.isEmpty()) return Status::NotReachable;
    const auto key = std::make_pair(host_, port_);
    const double now = Clock::now();
    if (auto it = cache().find(key); it != cache().end()) {
        const double age = now - it->second.at;
        // A kept answer is used only while 0 <= age < kCacheSeconds. For example, a probe at 10.0
        // is reused at 14.9 but not at 15.0. A negative age forces a new probe.
        if (age >= 0 && age < kCacheSeconds) return it->second.status;
    }
    // This blocks the caller for up to the time-out.
    const Status status = probe(host_, port_);
    // Failures are kept too, so an unreachable host is not probed again within kCacheSeconds.
    cache()[key] = {status, now};
    return status;
}

void Reachability::setForcedStatus(std::optional<Status> status) {
    forced() = status;
    // Clearing the cache stops answers kept before the change from being returned once the forced
    // status is lifted.
    clearCache();
}

std::optional<Reachability::Status> Reachability::forcedStatus() { return forced(); }

// Zero and negative values both become 0. The deadline is then the probe's start, the connection
// loop stops before its first attempt, and every probe returns NotReachable.
void Reachability::setTimeout(double seconds) { timeoutSeconds() = seconds > 0 ? seconds : 0; }

double Reachability::timeout() { return timeoutSeconds(); }

void Reachability::clearCache() { cache().clear(); }

}  // namespace pf
