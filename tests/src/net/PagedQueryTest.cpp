// The paged query of the list screens: which pages are asked for a sequence of pulls, answers and
// new result sets, and which answers' rows reach the screen.
#include "src/net/PagedQuery.h"

#include "tests/support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One thing that happens to a list: the footer pulls, the answer of the n-th page asked arrives
// (or is declined by the screen's rule), or the query changes into a new result set.
struct Step {
    // Only Answer, Decline and Fail read request. Pull and NewSet read no field.
    enum Kind { Pull, Answer, Decline, Fail, NewSet } kind = Pull;
    int request = 0;     // Answer, Decline: which page asked (counted from 0 over the whole case)
    int totalPage = 0;   // Answer: the pager's "totalPage"; 0 for an answer without a pager
};

Step pull() { return {Step::Pull}; }
Step answer(int request, int totalPage) { return {Step::Answer, request, totalPage}; }
// Answer and bareArray differ only in totalPage. A 0 makes play hand the two rows on as a bare
// array, without a pager dictionary.
Step bareArray(int request) { return {Step::Answer, request, 0}; }
Step decline(int request) { return {Step::Decline, request}; }
Step fail(int request) { return {Step::Fail, request}; }
Step newSet() { return {Step::NewSet}; }

// A screen that appends the two rows of each accepted page ("s1p2" rows: set 1, page 2).
struct Played {
    // Gets an entry only for a pull that returned a page. A pull made while a page is loading or
    // after the last page adds nothing here.
    std::vector<std::string> asked;  // "s1p2": set 1, page 2
    std::vector<std::string> rows;
    // Holds the handed-out pages in the order asked, so a Step's request n names pages[n]. An
    // index beyond the pages handed out throws from at() and fails the test.
    std::vector<PagedQuery::Page> pages;
};

// Drives one query through the steps in order, acting as the screen. It records each page it was
// given and appends a page's rows only when accept takes the answer.
Played play(PagedQuery& query, const std::vector<Step>& steps) {
    Played run;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Pull:
            if (auto page = query.nextPage()) {
                run.asked.push_back("s" + std::to_string(page->resultSet) + "p" + std::to_string(page->number));
                run.pages.push_back(*page);
            }
            break;
        case Step::NewSet:
            query.startResultSet();
            break;
        case Step::Decline:
            query.decline(run.pages.at(static_cast<size_t>(step.request)));
            break;
        case Step::Fail:
            query.fail(run.pages.at(static_cast<size_t>(step.request)));
            break;
        case Step::Answer: {
            const PagedQuery::Page& page = run.pages.at(static_cast<size_t>(step.request));
            const std::string name = "s" + std::to_string(page.resultSet) + "p" + std::to_string(page.number);
            // Each row names its set and page, for example "s1p2.0" and "s1p2.1". The rows test
            // can then tell which answer's rows reached the screen.
            pf::Array list{pf::Value(QString::fromStdString(name + ".0")), pf::Value(QString::fromStdString(name + ".1"))};
            pf::Value value;
            if (step.totalPage > 0) {
                value = pf::Dictionary{{"list", list},
                                       {"pager", pf::Dictionary{{"pageNo", page.number}, {"totalPage", step.totalPage}}}};
            } else {
                value = list;  // a service that hands on the records alone
            }
            // A false here leaves the rows untouched. That happens for a second answer to the same
            // page or for an answer of an earlier result set, which is how the "counts once" and
            // "dropped" cases show.
            if (!query.accept(page, value)) break;
            // A bare array is the rows itself. Otherwise the rows sit under "list".
            const pf::Array& rows = value.isArray() ? value.toArray() : value["list"].toArray();
            for (const pf::Value& row : rows) run.rows.push_back(row.toString().toStdString());
            break;
        }
        }
    }
    return run;
}

TEST(PagedQueryTest, AnswerSequencesGiveThePagesAskedAndTheRowsKept) {
    using Strings = std::vector<std::string>;
    struct Case {
        const char* name;
        int pageLimit;
        std::vector<Step> steps;
        Strings asked;
        Strings rows;
        bool complete;
        int next;  // the page number asked next
    };
    // Trace of the fifth case. The first pull gives s0p1 and its 2-page answer is kept; the next
    // pull gives s0p2. newSet then abandons that page, and the following pull gives s1p1. The
    // answer to request 2 (s1p1) is kept, while the late answer to request 1 (s0p2) is dropped.
    // The last pull gives s1p2, so the next number is 2 and the list is not complete.
    const std::vector<Case> cases = {
        {"pages follow one another up to the last", 0,
         {pull(), answer(0, 3), pull(), answer(1, 3), pull(), answer(2, 3), pull()},
         {"s0p1", "s0p2", "s0p3"},
         {"s0p1.0", "s0p1.1", "s0p2.0", "s0p2.1", "s0p3.0", "s0p3.1"}, true, 4},
        {"a first page that is the last asks nothing more", 0,
         {pull(), answer(0, 1), pull(), pull()}, {"s0p1"}, {"s0p1.0", "s0p1.1"}, true, 2},
        {"a pull while a page is on its way asks nothing", 0,
         {pull(), pull(), pull(), answer(0, 2), pull()}, {"s0p1", "s0p2"}, {"s0p1.0", "s0p1.1"}, false, 2},
        {"an answer taken twice counts once", 0,
         {pull(), answer(0, 3), answer(0, 3), pull()}, {"s0p1", "s0p2"}, {"s0p1.0", "s0p1.1"}, false, 2},
        {"an answer of the set before is dropped", 0,
         {pull(), newSet(), pull(), answer(0, 3), answer(1, 3), pull()},
         {"s0p1", "s1p1", "s1p2"}, {"s1p1.0", "s1p1.1"}, false, 2},
        {"an answer of the set before that comes last is dropped", 0,
         {pull(), answer(0, 2), pull(), newSet(), pull(), answer(2, 2), answer(1, 2), pull()},
         {"s0p1", "s0p2", "s1p1", "s1p2"}, {"s0p1.0", "s0p1.1", "s1p1.0", "s1p1.1"}, false, 2},
        {"a new set after the last page starts at page 1 again", 0,
         {pull(), answer(0, 1), pull(), newSet(), pull(), answer(1, 2), pull()},
         {"s0p1", "s1p1", "s1p2"}, {"s0p1.0", "s0p1.1", "s1p1.0", "s1p1.1"}, false, 2},
        {"a new set while its first page is on its way asks page 1 once more", 0,
         {pull(), newSet(), newSet(), pull(), pull()}, {"s0p1", "s2p1"}, {}, false, 1},
        {"answers without a pager never end the list", 0,
         {pull(), bareArray(0), pull(), bareArray(1), pull()}, {"s0p1", "s0p2", "s0p3"},
         {"s0p1.0", "s0p1.1", "s0p2.0", "s0p2.1"}, false, 3},
        {"a declined answer asks the same page again", 0,
         {pull(), answer(0, 3), pull(), decline(1), pull(), answer(2, 3), pull()},
         {"s0p1", "s0p2", "s0p2", "s0p3"}, {"s0p1.0", "s0p1.1", "s0p2.0", "s0p2.1"}, false, 3},
        {"a declined answer of the set before changes nothing", 0,
         {pull(), newSet(), pull(), decline(0), pull(), answer(1, 1)},
         {"s0p1", "s1p1"}, {"s1p1.0", "s1p1.1"}, true, 2},
        {"a failed page is asked again by the next pull", 0,
         {pull(), answer(0, 3), pull(), fail(1), pull(), answer(2, 3), pull()},
         {"s0p1", "s0p2", "s0p2", "s0p3"}, {"s0p1.0", "s0p1.1", "s0p2.0", "s0p2.1"}, false, 3},
        {"a failure of the set before changes nothing", 0,
         {pull(), newSet(), pull(), fail(0), pull(), answer(1, 1)},
         {"s0p1", "s1p1"}, {"s1p1.0", "s1p1.1"}, true, 2},
        {"the page limit ends the list without a pager", 2,
         {pull(), bareArray(0), pull(), bareArray(1), pull()}, {"s0p1", "s0p2"},
         {"s0p1.0", "s0p1.1", "s0p2.0", "s0p2.1"}, true, 3},
        {"the last page ends the list before the limit", 5,
         {pull(), answer(0, 1), pull()}, {"s0p1"}, {"s0p1.0", "s0p1.1"}, true, 2},
        {"a new set may again ask up to the limit", 1,
         {pull(), bareArray(0), pull(), newSet(), pull(), bareArray(1), pull()}, {"s0p1", "s1p1"},
         {"s0p1.0", "s0p1.1", "s1p1.0", "s1p1.1"}, true, 2},
    };
    // Each case starts from a fresh query, so set numbers start at 0 and page numbers at 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedQuery query;
        // In these cases a limit of 0 puts no cap on the pages, as the pagerless case that asks
        // three pages shows.
        query.setPageLimit(c.pageLimit);
        const Played run = play(query, c.steps);
        EXPECT_EQ(run.asked, c.asked);
        EXPECT_EQ(run.rows, c.rows);
        EXPECT_EQ(query.isComplete(), c.complete);
        // After a complete list this is one past the last page, for example 4 after three pages of
        // a 3-page list.
        EXPECT_EQ(query.pageNo(), c.next);
    }
}

TEST(PagedQueryTest, APageCarriesTheFixedParametersTheQueryAndItsNumberUnderThePageKey) {
    struct Case {
        const char* name;
        const char* pageKey;
        pf::Dictionary fixed;
        pf::Dictionary query;
        pf::Dictionary sent;  // in order
    };
    const std::vector<Case> cases = {
        {"a bare list", "pageNo", {}, {}, {{"pageNo", 1}}},
        {"the search and filter keys", "pageNo", {}, {{"search", "湖"}, {"areaIds", "101"}},
         {{"search", "湖"}, {"areaIds", "101"}, {"pageNo", 1}}},
        {"a fixed channel under the key \"page\"", "page", {{"channelIds", 171}}, {},
         {{"channelIds", 171}, {"page", 1}}},
        {"the query overrides a fixed key and the page number overrides both", "pageNo",
         {{"channelIds", 169}, {"modelIds", 13}, {"pageNo", 9}}, {{"channelIds", "170"}, {"pageNo", 8}},
         {{"channelIds", "170"}, {"modelIds", 13}, {"pageNo", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedQuery query{QString::fromLatin1(c.pageKey)};
        query.setFixedParameters(c.fixed);
        query.setQuery(c.query);
        const auto page = query.nextPage();
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->number, 1);
        // The key lists are compared before the whole dictionaries, so the order given in sent is
        // checked as well as the values.
        ASSERT_EQ(page->parameters.keys(), c.sent.keys());
        EXPECT_EQ(page->parameters, c.sent);
    }
}

TEST(PagedQueryTest, ChangedQueryKeysGoWithTheNextPageOfTheSameSet) {
    PagedQuery query;
    query.setQueryValue("q", "湖");
    auto first = query.nextPage();
    ASSERT_TRUE(first.has_value());
    // An answer with a pager and no list is still accepted. pager() then gives back the pager of
    // the last accepted answer.
    ASSERT_TRUE(query.accept(*first, pf::Dictionary{{"pager", pf::Dictionary{{"pageNo", 1}, {"totalPage", 3}}}}));
    EXPECT_EQ(query.pager(), (pf::Value(pf::Dictionary{{"pageNo", 1}, {"totalPage", 3}})));

    // Keys changed between pages are sent with the next page of the same result set, together with
    // the page number that follows.
    query.setQueryValue("q", "山");
    query.setQueryValue("modelId", 11);
    auto second = query.nextPage();
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->resultSet, first->resultSet);
    EXPECT_EQ(second->parameters, (pf::Dictionary{{"q", "山"}, {"modelId", 11}, {"pageNo", 2}}));

    query.removeQueryValue("modelId");
    // Starting a new set forgets the pager and drops the page still on its way. isLoading is false
    // until the next pull, even though the second page was never answered.
    query.startResultSet();
    EXPECT_TRUE(query.pager().isNothing());
    EXPECT_FALSE(query.isLoading());
    auto restarted = query.nextPage();
    ASSERT_TRUE(restarted.has_value());
    EXPECT_EQ(restarted->parameters, (pf::Dictionary{{"q", "山"}, {"pageNo", 1}}));
    EXPECT_TRUE(query.isLoading());
    // The second page belongs to the abandoned set, so its answer is refused. The restarted page
    // keeps the query loading.
    EXPECT_FALSE(query.accept(*second, pf::Value()));
    EXPECT_TRUE(query.isLoading());
}

}  // namespace

namespace {

// The query's token reports busy while a page is on its way. It reports idle once that page is
// answered, failed, declined or dropped by a new set.
TEST(PagedQueryTest, AWaitOnTheTokenEndsWithThePageWhateverBecomesOfIt) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool busyAfter;
    };
    const std::vector<Case> cases = {
        {"answered", {pull(), answer(0, 3)}, false},
        {"failed", {pull(), fail(0)}, false},
        {"declined", {pull(), decline(0)}, false},
        {"dropped by a new set", {pull(), newSet()}, false},
        {"on its way", {pull()}, true},
        {"the answer of an older set leaves the newer page's wait", {pull(), newSet(), pull(), answer(0, 3)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedQuery query;
        bool shown = false;
        // Only the last value given to the handler is kept. It starts false, like an idle query.
        query.token().addBusyHandler([&](bool busy) { shown = busy; });
        play(query, c.steps);
        EXPECT_EQ(shown, c.busyAfter);
        EXPECT_EQ(query.isLoading(), c.busyAfter);
    }
}

}  // namespace
