/*
 * Checks RequestToken, which hands out a ticket on each start so that only the newest ticket's
 * finish is accepted, and only once. cancel ends the wait, and the ticket it cut off is refused
 * afterwards. startUnlessBusy gives no ticket while one is outstanding. Busy handlers are told of
 * each real change of isBusy, in order: repeats, stale finishes and cancels with nothing running
 * say nothing.
 */
#include "src/net/RequestToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RequestTokenTest, OnlyTheLatestStartIsAnsweredAndOnlyOnce) {
    RequestToken token;
    EXPECT_FALSE(token.isBusy());
    // Two starts in a row: the second supersedes the first without the first ever being finished,
    // so only second is current from here on.
    const RequestToken::Ticket first = token.start();
    const RequestToken::Ticket second = token.start();
    EXPECT_TRUE(token.isBusy());
    EXPECT_FALSE(token.isCurrent(first));
    EXPECT_FALSE(token.finish(first)) << "an older set's answer is dropped";
    EXPECT_TRUE(token.isBusy()) << "and does not end the current request";
    // Finishing the current ticket is what clears the busy state; the stale finish just before
    // left it set.
    EXPECT_TRUE(token.finish(second));
    EXPECT_FALSE(token.isBusy());
    EXPECT_FALSE(token.finish(second)) << "a second hand-back of the same answer is dropped";
}

TEST(RequestTokenTest, CancelEndsTheRequestAndDropsItsAnswer) {
    RequestToken token;
    const RequestToken::Ticket ticket = token.start();
    // Cancel with a ticket outstanding ends the busy state at once, so a later finish of that same
    // ticket must be refused rather than end a request that no longer exists.
    token.cancel();
    EXPECT_FALSE(token.isBusy());
    EXPECT_FALSE(token.finish(ticket));
    EXPECT_FALSE(token.isBusy());
}

TEST(RequestTokenTest, SendsOneAtATimeUntilTheAnswerOrACancel) {
    struct Case {
        const char* name;
        bool answer;  // else cancel
    };
    // Both ways of ending the request run through the same sequence, so a regression in either
    // shows under its own trace name.
    for (const Case& c : {Case{"answered", true}, Case{"cancelled", false}}) {
        SCOPED_TRACE(c.name);
        RequestToken token;
        // startUnlessBusy gives nothing while a request is outstanding, rather than a replacement:
        // the first ticket below still finishes as current.
        const std::optional<RequestToken::Ticket> ticket = token.startUnlessBusy();
        ASSERT_TRUE(ticket.has_value());
        EXPECT_FALSE(token.startUnlessBusy().has_value()) << "a second tap while one is on its way";
        if (c.answer) EXPECT_TRUE(token.finish(*ticket));
        else token.cancel();
        EXPECT_TRUE(token.startUnlessBusy().has_value()) << "free again once the first has ended";
    }
}

TEST(RequestTokenTest, TheWaitShownFollowsTheRequestWhateverEndsIt) {
    // What a spinner tied to the token would show after each step.
    struct Case {
        const char* name;
        std::vector<const char*> steps;  // "start", "answer" (the latest), "stale" (the first), "cancel"
        std::vector<bool> shown;         // the handler's calls, in order
        bool busy;
    };
    // Each case lists the steps, the busy flags the handler must receive in order, and the final
    // isBusy. For example start, start, stale, answer gives {true, false}: the second start does
    // not repeat true, the stale finish says nothing, and only the latest answer brings false.
    const std::vector<Case> cases = {
        {"an answer ends it", {"start", "answer"}, {true, false}, false},
        {"a cancel ends it", {"start", "cancel"}, {true, false}, false},
        {"a newer start keeps it up until its own answer", {"start", "start", "stale", "answer"}, {true, false}, false},
        {"the answer of an older start changes nothing", {"start", "start", "stale"}, {true}, true},
        {"a cancel with nothing on its way says nothing", {"cancel"}, {}, false},
        {"a second answer says nothing more", {"start", "answer", "answer"}, {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestToken token;
        std::vector<bool> shown;
        // The handler is added before any step, so it records every transition from the first
        // start on.
        token.addBusyHandler([&](bool busy) { shown.push_back(busy); });
        std::vector<RequestToken::Ticket> tickets;
        for (const std::string step : c.steps) {
            if (step == "start") tickets.push_back(token.start());
            // answer finishes the newest ticket and stale the oldest; with a single start they are
            // the same ticket. The return values are dropped because the handler's record is what
            // is checked.
            if (step == "answer") (void)token.finish(tickets.back());
            if (step == "stale") (void)token.finish(tickets.front());
            if (step == "cancel") token.cancel();
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(token.isBusy(), c.busy);
    }
}

TEST(RequestTokenTest, SeveralWaitsFollowOneToken) {
    RequestToken token;
    int spinner = 0, button = 0;
    // Each handler keeps a counter, +1 on busy and -1 on idle, so 1 after start and 0 after finish
    // show that each heard one true and one false.
    token.addBusyHandler([&](bool busy) { spinner += busy ? 1 : -1; });
    token.addBusyHandler([&](bool busy) { button += busy ? 1 : -1; });
    const auto ticket = token.startUnlessBusy();
    ASSERT_TRUE(ticket.has_value());
    EXPECT_EQ(spinner, 1);
    EXPECT_EQ(button, 1);
    EXPECT_TRUE(token.finish(*ticket));
    EXPECT_EQ(spinner, 0);
    EXPECT_EQ(button, 0);
}
