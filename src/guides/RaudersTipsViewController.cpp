/*
 * Pages through one content channel's guides in the shared grid, with the channel chosen by the
 * opener's index.
 */
#include "src/guides/RaudersTipsViewController.h"

#include "src/guides/RaidersService.h"

void RaudersTipsViewController::viewDidLoad() {
    RaidersGridViewController::viewDidLoad();
    const bool mustSee = index_ == 5;
    setTitle(mustSee ? QStringLiteral("不可错过") : QString());
    channelId_ = mustSee ? 171 : 0;
    // The channel id goes into the result set's parameters, so sendPage reads it from each page
    // rather than from the controller.
    startResultSet({{QStringLiteral("channelIds"), channelId_}});
    maskWait_.start();
    reloadData();
    setupFooter();
}

void RaudersTipsViewController::reloadData() { loadNextPage(); }

void RaudersTipsViewController::sendPage(const PagedQuery::Page& page, PageAnswer done) {
    // A failure reaches the grid as no page (see RaidersGridViewController::takePage).
    RaidersService::requestHumanAndTipsListWithPage(page.number, page.parameters[QStringLiteral("channelIds")], done,
                                                    [done](const pf::HttpError&) { done(pf::Value()); });
}
