#pragma once
// PagedQuery: where a paged list stands in its current result set. It builds the parameters of the
// next page (the fixed parameters, then the query keys, then the page number under the list's
// page key, "pageNo" or "page"), keeps the one page that is on its way, and takes answers back:
// an answer of an earlier result set, or of a page that is no longer awaited, is refused, so the
// screen drops it; an accepted answer moves on to the next page, and once the last page is in (by
// the rule of PagedList) or the page limit is reached no further page is offered, so no page past
// the last is ever asked. It sends nothing itself: the screen sends each page with its own
// service and hands the answer back, so the query holds no callbacks and needs no window. Rows
// stay the screen's. The page on its way is a ticket of the query's RequestToken: a failed page
// hands its ticket back through `fail`, and a wait tied to `token()` (a footer, a spinner) ends
// with the page whatever becomes of it. Main run loop only; nothing here fails.
//
// A list screen with it:
//
//     PagedQuery paging_{QStringLiteral("pageNo")};
//
//     void Screen::loadNextPage() {                     // the footer's action
//         const std::optional<PagedQuery::Page> page = paging_.nextPage();
//         if (!page) return;                            // one on its way, or the last is in
//         Service::request(page->parameters, pf::deliveryTo(this, [page = *page](Screen& self, const pf::Value& answer) {
//             if (!self.paging_.accept(page, answer)) return;
//             self.appendRows(answer["list"]);
//             if (self.paging_.isComplete()) self.footer()->setHidden(true);
//         }), pf::deliveryTo(this, [page = *page](Screen& self, const pf::HttpError&) {
//             if (self.paging_.fail(page)) showRequestFailure(self);
//         }));
//     }
//
//     void Screen::searchFor(const QString& text) {     // a new result set
//         paging_.setQueryValue(QStringLiteral("search"), text);
//         paging_.startResultSet();
//         clearRows();
//         loadNextPage();
//     }

#include "platform/foundation/Value.h"
#include "src/net/RequestToken.h"

#include <QString>

#include <cstdint>
#include <optional>

class PagedQuery {
public:
    // One page request: its number, what to send, the result set it belongs to and its ticket.
    struct Page {
        int number = 1;
        pf::Dictionary parameters;
        uint64_t resultSet = 0;
        RequestToken::Ticket ticket = 0;
    };

    explicit PagedQuery(QString pageKey = QStringLiteral("pageNo"));

    QString pageKey() const { return pageKey_; }

    // Sent with every page (a channel, a content model, a type).
    const pf::Dictionary& fixedParameters() const { return fixed_; }
    void setFixedParameters(pf::Dictionary parameters) { fixed_ = std::move(parameters); }

    // The keys that make the result set (search text, filter keys). Changing them alone starts no
    // new set: the next page is asked with the new keys.
    const pf::Dictionary& query() const { return query_; }
    void setQuery(pf::Dictionary query) { query_ = std::move(query); }
    void setQueryValue(const QString& key, pf::Value value) { query_.set(key, std::move(value)); }
    void removeQueryValue(const QString& key) { query_.remove(key); }

    // At most this many pages per result set; 0 (the default) for no limit.
    int pageLimit() const { return pageLimit_; }
    void setPageLimit(int pages) { pageLimit_ = pages; }

    // A new result set: page 1 (or `firstPage`) next, nothing on its way, every answer of earlier
    // sets refused.
    void startResultSet(int firstPage = 1);

    // The next page, now on its way; nothing while a page is on its way or once the set is complete.
    [[nodiscard]] std::optional<Page> nextPage();
    // The answer of a page. True when it is the page awaited: the page is in, its pager kept, and
    // the next page number moves on. False when the screen must drop it (an earlier set, a page
    // not awaited, an answer already taken).
    [[nodiscard]] bool accept(const Page& page, const pf::Value& answer);
    // The answer of the awaited page brought no page by the screen's own rule (an empty result):
    // nothing moves on and the same page is offered next. False when it is not the page awaited.
    bool decline(const Page& page);
    // The page failed (no network, an error, an answer that does not decode): as `decline`, the
    // same page is offered next. False when it is not the page awaited, so the screen says nothing.
    bool fail(const Page& page);

    // The token of the page on its way, for the waits that follow it (its busy handlers); the
    // query alone starts and ends its tickets.
    RequestToken& token() { return token_; }
    // The next page to ask for (from 1).
    int pageNo() const { return pageNo_; }
    // The "pager" of the last page taken in this set; nothing before the first.
    const pf::Value& pager() const { return pager_; }
    uint64_t resultSet() const { return resultSet_; }
    // A page of this set is on its way.
    bool isLoading() const { return token_.isBusy(); }
    // The last page taken said it was the last ("pageNo" equals "totalPage").
    [[nodiscard]] bool isLastPage() const { return lastPageIn_; }
    // No page is left to ask for: the last page is in, or the page limit is reached.
    [[nodiscard]] bool isComplete() const;

private:
    bool awaits(const Page& page) const;

    QString pageKey_;
    pf::Dictionary fixed_;
    pf::Dictionary query_;
    int pageLimit_ = 0;
    int pageNo_ = 1;
    pf::Value pager_;
    uint64_t resultSet_ = 0;
    RequestToken token_;
    bool lastPageIn_ = false;
};
