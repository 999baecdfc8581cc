/*
 * Matches each answer against the awaited page with three checks: the ticket is current, the
 * result set is the same, and the page number is the same. Only an answer that passes all three
 * moves the page counter on.
 */
#include "src/net/PagedQuery.h"

#include "src/net/PagedList.h"

#include <algorithm>

PagedQuery::PagedQuery(QString pageKey) : pageKey_(std::move(pageKey)) {}

void PagedQuery::startResultSet(int firstPage) {
    // Raising the set number and cancelling the token together make every answer of the old set
    // fail the checks. A firstPage of 0 or below starts at 1.
    ++resultSet_;
    pageNo_ = std::max(1, firstPage);
    pager_ = pf::Value();
    token_.cancel();
    lastPageIn_ = false;
}

bool PagedQuery::isComplete() const {
    // For example, with a limit of 3, accepting page 3 moves pageNo_ to 4, which is past the
    // limit, so the set is complete.
    return lastPageIn_ || (pageLimit_ > 0 && pageNo_ > pageLimit_);
}

std::optional<PagedQuery::Page> PagedQuery::nextPage() {
    if (token_.isBusy() || isComplete()) return std::nullopt;
    Page page;
    page.number = pageNo_;
    page.resultSet = resultSet_;
    page.parameters = fixed_;
    // Query keys are set after the fixed ones, so a shared key takes the query's value. The page
    // key is set last and overrides both.
    for (const auto& [key, value] : query_) page.parameters.set(key, value);
    page.parameters.set(pageKey_, pageNo_);
    page.ticket = token_.start();
    return page;
}

bool PagedQuery::awaits(const Page& page) const {
    return token_.isCurrent(page.ticket) && page.resultSet == resultSet_ && page.number == pageNo_;
}

bool PagedQuery::accept(const Page& page, const pf::Value& answer) {
    if (!awaits(page) || !token_.finish(page.ticket)) return false;
    pager_ = answer["pager"];
    lastPageIn_ = PagedList::isLastPage(answer);
    ++pageNo_;
    return true;
}

bool PagedQuery::decline(const Page& page) {
    return awaits(page) && token_.finish(page.ticket);
}

bool PagedQuery::fail(const Page& page) { return decline(page); }
