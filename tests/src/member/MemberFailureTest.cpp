// The member screens when their requests fail: for each screen and each way a request can fail,
// the wait ends, what the screen showed stays, and it says what failed, in the app's own words; a
// failure never reads as an empty answer.
#include "MemberFixture.h"

#include "src/member/CollectionViewController.h"
#include "src/member/FeedbackViewController.h"
#include "src/member/ModifyPwdViewController.h"
#include "src/member/MyMessageViewController.h"
#include "tests/support/FailureKinds.h"

#include <functional>

namespace {

using namespace membertest;

// The one text every failure must show, in place of whatever the server said; it is also expected
// when a feedback answer carries only a "msg".
const QString kFailed = QStringLiteral("网络异常，请稍后再试");

class MemberFailureTest : public MemberFixture {
protected:
    // Signs the member in before every case, so the password screen gets past its "not logged in"
    // check and sends its request.
    void SetUp() override {
        MemberFixture::SetUp();
        memberId = configureWithMember();
        LoginState::store(pf::Value("lin"), pf::Value(memberId));
    }
    long long memberId = 0;
};

TEST_F(MemberFailureTest, EachFormAndListEndsItsWaitAndSaysSoForEveryKindOfFailure) {
    struct Screen {
        const char* name;
        std::string method, path;
        // Opens the screen and does what sends the request; answers the control that sent it, if any.
        std::function<pf::Control*()> act;
    };
    // Each entry's method and path must be the route the screen really calls, because failWith
    // makes only that route fail; the last two screens send their request when they appear.
    const std::vector<Screen> screens = {
        {"the feedback form", "POST", "/api/home/feedback.jspx",
         [this]() -> pf::Control* {
             auto* s = showAsRoot<FeedbackViewController>().get();
             // The screen is left to appear before the fields are filled, and the feedback text
             // and address pass the form's own checks, so tapping the button sends the request.
             advance(1);
             s->feedBack()->setText("导览很清楚");
             s->email()->setText("visitor@lanqu.cn");
             tapCentre(s->doneBtn());
             return s->doneBtn();
         }},
        {"the password change", "POST", "/api/member/updatePwd.jspx",
         [this]() -> pf::Control* {
             auto* s = showAsRoot<ModifyPwdViewController>().get();
             advance(1);
             // The new and repeated passwords match, so the form passes its checks and the request
             // is sent.
             s->oldPwdTextField()->setText("0123");
             s->newPwdTextField()->setText("4567");
             s->comPwdTextField()->setText("4567");
             tapCentre(s->changePwdBtn());
             return s->changePwdBtn();
         }},
        {"the messages", "GET", "/push/api/appPush/list.jspx",
         [this]() -> pf::Control* {
             showAsRoot<MyMessageViewController>().get();
             // No control sent this request, so the enabled check below is skipped for this
             // screen.
             return nullptr;
         }},
        {"the favourites", "POST", kFavList,
         [this]() -> pf::Control* {
             showAsRoot<CollectionViewController>().get();
             return nullptr;
         }},
    };
    for (const Screen& s : screens) {
        for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
            SCOPED_TRACE(std::string(s.name) + ", " + kind.name);
            // Each case starts with no reachability status forced.
            pf::Reachability::setForcedStatus(std::nullopt);
            lqtest::failWith(server, kind.kind, s.method, s.path);
            // The screen acts only after failWith is armed, so its first request already meets the
            // failure.
            pf::Control* sender = s.act();
            lqtest::letFailureArrive(kind.kind);
            // An empty list means no spinner or overlay is left waiting.
            EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
            const QStringList shown = lqtest::messagesShown(*window);
            EXPECT_TRUE(shown.contains(kFailed)) << shown.join("; ").toStdString();
            if (sender) {
                // The button that sent the request is usable again, so the user can retry.
                EXPECT_TRUE(sender->isEnabled());
            }
            // Lets this case's toast go before the next case counts what is shown.
            advance(2);
        }
    }
}

TEST_F(MemberFailureTest, AFeedbackTheServerRefusesEndsTheOverlayAndSaysSo) {
    // An answer with a "msg" but no success flag; the screen treats it as a refusal.
    server.answer("POST", "/api/home/feedback.jspx", devserver::Answer::json(R"({"msg":"稍后"})"));
    auto* s = showAsRoot<FeedbackViewController>().get();
    advance(1);
    s->feedBack()->setText("导览很清楚");
    s->email()->setText("visitor@lanqu.cn");
    tapCentre(s->doneBtn());
    ASSERT_TRUE(answered());
    EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
    // Exactly one toast, and it is the app's failure text, not the server's "msg".
    EXPECT_EQ(toasts(), QStringList{"网络异常，请稍后再试"});
}

TEST_F(MemberFailureTest, TheFavouritesKeepTheRowsShownUnderTheirOwnChannelWhenAnotherFails) {
    services.members->addContent(233, {{"id", "2001"}, {"title", "渠湖风景区"}, {"titleImg", ""}, {"attr", {{"lat", "30.25"}}}});
    services.members->addFavourite(memberId, "2001");
    auto* screen = showAsRoot<CollectionViewController>().get();
    ASSERT_TRUE(answered());
    const size_t rows = screen->data().size();
    ASSERT_GT(rows, 0u);
    // Only the favourites list fails from here on, and only after the first list has already
    // loaded.
    lqtest::failWith(server, lqtest::FailureKind::ServerError, "POST", kFavList);
    tapCentre(screen->hotelBtn());
    lqtest::letFailureArrive(lqtest::FailureKind::ServerError);
    EXPECT_EQ(screen->data().size(), rows);
    // The selection stays on the channel whose rows are still shown.
    EXPECT_EQ(screen->selectedBtn(), screen->scenic());
    EXPECT_FALSE(screen->mask()->isAnimating());
    EXPECT_TRUE(screen->alertLabel()->isHidden()) << "a failure does not read as no favourites";
    EXPECT_TRUE(toasts().contains(kFailed));
}

}  // namespace
