#pragma once
// NearbyRequests: the nearby map's requests for its items, one result set at a time. A set is the
// opening's places, a category (places of some kinds, or the attraction or hotel list in pages),
// a filter choice or a search. Starting a set drops every answer of the sets before it.
//
// The spinner belongs to the current set: it turns from the set's start until its last answer or
// its failure, or until a newer set starts, so an answer of an older set can neither stop nor keep
// it. Every request of the current set ends exactly once: with its handler, or (no network, a
// failed transfer, an answer that lacks what is asked for) with the failure handler, which the map
// uses to say so. Handlers run after the spinner has stopped; a set of pages hands on each page as
// it arrives and reports a failed page once, when the last page is in.
//
// Main run loop only. It is a member of its screen: answers that arrive after it has gone are
// dropped, so handlers may use the screen.

#include "platform/foundation/Value.h"
#include "platform/foundation/Weak.h"
#include "src/content/HotspotService.h"
#include "src/net/RequestToken.h"
#include "src/widgets/RequestWait.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class NearbyRequests : public pf::Trackable {
public:
    using Items = std::function<void(const pf::Array& items)>;
    using Answer = std::function<void(const pf::Value& answer)>;

    // The spinner that turns while the current set waits (held weakly); set before the first set.
    void setSpinner(pf::ActivityIndicatorView* spinner);
    // What runs when a request of the current set fails.
    void setFailureHandler(std::function<void()> failed) { failed_ = std::move(failed); }

    // A set of one place request ("place/list.jspx"): `done` gets the answer's stored records.
    void places(const pf::Dictionary& parameters, Items done);
    // A set of the pages 1 to `pages` of the attraction (2) or hotel (6) list, sent at once, each
    // with its page number alone: `page` gets each page's records in page order, as soon as the
    // pages before it are in.
    void contentPages(int type, int pages, Items page);
    // A set of one request of the attraction (2) or hotel (6) list: `done` gets {"pager", "list"}.
    void list(int type, const pf::Dictionary& parameters, Answer done);
    // A set that asks for nothing: the spinner stops and earlier answers drop.
    void askNothing();

    // The current set waits for an answer.
    bool isBusy() const { return token_.isBusy(); }

    // The place request's parameters: every kind in the city's wider box, 100 a page (the
    // opening); the category of a button tag in the city's box, 50 a page (101 every kind, 105 to
    // 108 one kind each; no value for other tags); every kind in the city's box, 100 a page.
    static pf::Dictionary wholeCityPlaces();
    static std::optional<pf::Dictionary> categoryPlaces(int tag);
    static pf::Dictionary cityPlaces();

private:
    RequestToken::Ticket start();
    // The answer of `ticket`: true once, for the current set; the spinner then follows.
    bool finish(RequestToken::Ticket ticket);
    void fail();

    RequestToken token_;
    HotspotService service_;
    std::function<void()> failed_;
};
