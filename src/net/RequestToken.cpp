#include "src/net/RequestToken.h"

RequestToken::Ticket RequestToken::start() {
    busy_ = true;
    return ++latest_;
}

std::optional<RequestToken::Ticket> RequestToken::startUnlessBusy() {
    if (busy_) return std::nullopt;
    return start();
}

void RequestToken::cancel() {
    ++latest_;
    busy_ = false;
}

bool RequestToken::isCurrent(Ticket ticket) const {
    return busy_ && ticket == latest_;
}

bool RequestToken::finish(Ticket ticket) {
    if (!isCurrent(ticket)) return false;
    busy_ = false;
    return true;
}
