/*
 * Tickets come from a counter that only grows: start and cancel both advance latest_, so no
 * earlier ticket can equal it again. busy_ changes only through setBusy, which calls the handlers
 * on a real change.
 */
#include "src/net/RequestToken.h"

RequestToken::Ticket RequestToken::start() {
    const Ticket ticket = ++latest_;
    setBusy(true);
    return ticket;
}

std::optional<RequestToken::Ticket> RequestToken::startUnlessBusy() {
    if (busy_) return std::nullopt;
    return start();
}

void RequestToken::cancel() {
    ++latest_;
    setBusy(false);
}

bool RequestToken::isCurrent(Ticket ticket) const {
    return busy_ && ticket == latest_;
}

bool RequestToken::finish(Ticket ticket) {
    if (!isCurrent(ticket)) return false;
    setBusy(false);
    return true;
}

void RequestToken::addBusyHandler(std::function<void(bool busy)> handler) {
    if (handler) busyHandlers_.push_back(std::move(handler));
}

void RequestToken::setBusy(bool busy) {
    // Returning on no change is why a start that replaces a running request calls no handler: busy
    // stays true throughout.
    if (busy == busy_) return;
    busy_ = busy;
    // A copy: a handler may add handlers.
    const auto handlers = busyHandlers_;
    for (const auto& handler : handlers) handler(busy);
}
