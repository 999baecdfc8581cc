#pragma once
// RequestToken: "only the latest answer counts", and "one request at a time", for a screen's
// request that it waits on. A screen holds one token per thing it waits on (a result set, a form's
// submission, a detail record). Starting a request takes a ticket; the answer hands the ticket back
// through `finish`, which is true exactly once, and only for the ticket of the latest start that
// was not cancelled: the answer of an older start, a second hand-back of the same ticket and an
// answer after `cancel` all read false, so the screen drops them. Whatever ends the current ticket
// (its answer, `cancel`, a newer start) also ends the busy state that the token reports, so a
// spinner tied to `isBusy` cannot outlive the request it waits on.
//
//     RequestToken loading_;
//
//     void Screen::viewDidLoad() {
//         ...
//         requestwait::spin(loading_, spinner_.get());          // once: turns while a request is on its way
//     }
//
//     void Screen::reload() {
//         const RequestToken::Ticket ticket = loading_.start();   // older answers now drop
//         Service::request(parameters, pf::deliveryTo(this, [ticket](Screen& self, const pf::Value& answer) {
//             if (!self.loading_.finish(ticket)) return;         // an older set's answer
//             ...
//         }), pf::deliveryTo(this, [ticket](Screen& self, const pf::HttpError&) {
//             if (self.loading_.finish(ticket)) requestwait::showFailure(self);
//         }));
//     }
//
//     void Screen::submit() {                       // a control that sends one at a time
//         const std::optional<RequestToken::Ticket> ticket = sending_.startUnlessBusy();
//         if (!ticket) return;                       // one already on its way
//         ...
//     }
//
// What shows the wait (a spinner, the overlay "正在加载...", a disabled button) follows the token
// through requestwait (src/widgets/RequestWait.h), never the screen's memory of it: the screen
// says once what shows it, and starts and stops nothing by hand.
//
// Main run loop only; a token is a plain value of its screen and never fails.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class RequestToken {
public:
    using Ticket = uint64_t;

    // A new request: the ticket it answers with; every earlier ticket is now stale.
    [[nodiscard]] Ticket start();
    // A new request only when none is on its way (a control that sends one at a time).
    [[nodiscard]] std::optional<Ticket> startUnlessBusy();
    // No request is waited on any more: every ticket is stale.
    void cancel();

    // Whether `ticket` is the latest start and its answer has not come in.
    [[nodiscard]] bool isCurrent(Ticket ticket) const;
    // The answer of `ticket`: true exactly once, for the current ticket; the request then ends.
    [[nodiscard]] bool finish(Ticket ticket);

    // A request is on its way: started, and neither answered nor cancelled nor replaced.
    [[nodiscard]] bool isBusy() const { return busy_; }

    // Called with true when a request starts while none is on its way, and with false when the one
    // waited on ends (its answer or failure through `finish`, or `cancel`); a start that replaces
    // a request on its way keeps the wait shown. Each call adds a handler (a spinner and a disabled
    // button on one token); none is ever replaced.
    void addBusyHandler(std::function<void(bool busy)> handler);

private:
    void setBusy(bool busy);

    Ticket latest_ = 0;
    bool busy_ = false;
    std::vector<std::function<void(bool)>> busyHandlers_;
};
