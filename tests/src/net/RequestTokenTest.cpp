#include "src/net/RequestToken.h"

#include <gtest/gtest.h>

TEST(RequestTokenTest, OnlyTheLatestStartIsAnsweredAndOnlyOnce) {
    RequestToken token;
    EXPECT_FALSE(token.isBusy());
    const RequestToken::Ticket first = token.start();
    const RequestToken::Ticket second = token.start();
    EXPECT_TRUE(token.isBusy());
    EXPECT_FALSE(token.isCurrent(first));
    EXPECT_FALSE(token.finish(first)) << "an older set's answer is dropped";
    EXPECT_TRUE(token.isBusy()) << "and does not end the current request";
    EXPECT_TRUE(token.finish(second));
    EXPECT_FALSE(token.isBusy());
    EXPECT_FALSE(token.finish(second)) << "a second hand-back of the same answer is dropped";
}

TEST(RequestTokenTest, CancelEndsTheRequestAndDropsItsAnswer) {
    RequestToken token;
    const RequestToken::Ticket ticket = token.start();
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
    for (const Case& c : {Case{"answered", true}, Case{"cancelled", false}}) {
        SCOPED_TRACE(c.name);
        RequestToken token;
        const std::optional<RequestToken::Ticket> ticket = token.startUnlessBusy();
        ASSERT_TRUE(ticket.has_value());
        EXPECT_FALSE(token.startUnlessBusy().has_value()) << "a second tap while one is on its way";
        if (c.answer) EXPECT_TRUE(token.finish(*ticket));
        else token.cancel();
        EXPECT_TRUE(token.startUnlessBusy().has_value()) << "free again once the first has ended";
    }
}
