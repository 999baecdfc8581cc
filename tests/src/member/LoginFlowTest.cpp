// From the member centre through the login stack: account login, registration, social login
// through both platforms, logout, and the one login rule and login greeting of the member centre.
#include "MemberFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "src/member/CollectionViewController.h"
#include "src/member/LoginViewController.h"
#include "src/member/ModifyPwdViewController.h"
#include "src/member/RegisterViewController.h"
#include "src/store/BaseDao.h"
#include "src/store/User.h"
#include "tests/support/FailureKinds.h"

#include <future>
#include <optional>

namespace {

using namespace membertest;

// Each test starts from account "lin", not logged in, with the member centre as the root screen.
// Every kLoginSuccess notification posted during the test is counted.
class LoginFlowTest : public MemberFixture {
protected:
    void SetUp() override {
        MemberFixture::SetUp();
        memberId = services.members->addAccount("lin", "s3cret");
        centre = showAsRoot<MemberCenterViewController>().get();
        // Counts each post, so tests can require the greeting to go out exactly once, or not at
        // all.
        pf::NotificationCenter::defaultCenter().addObserver(LoginState::kLoginSuccess,
                                                            [this](const pf::Value&) { ++loginSuccesses; });
    }

    // Taps "登录" and answers the login screen, once it is on screen.
    LoginViewController* openLogin() {
        // Tapping the centre's right item ("登录") presents the login stack; advance(1) lets the
        // presentation finish.
        tapItem(centre->navigationItem()->rightBarButtonItem());
        advance(1);
        return presentedTop<LoginViewController>();
    }
    // Reads a UserDefaults key as text, for checking what a login stored.
    static QString stored(const QString& key) { return pf::UserDefaults::standard().objectForKey(key).toString(); }

    MemberCenterViewController* centre = nullptr;
    long long memberId = 0;
    int loginSuccesses = 0;
};

TEST_F(LoginFlowTest, AnAccountLoginStoresTheMemberClosesTheStackAndIsGreetedOnce) {
    EXPECT_EQ(rightItemTitle(*centre), "登录");
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    typeInto(login->phoneTf(), "lin");
    typeInto(login->pwdTf(), "s3cret");
    // The password was typed last. Its border takes the green colour, while the phone field's
    // border is the grey one.
    EXPECT_EQ(login->pwdTf()->layer().borderColor, pf::Color::rgb(89, 167, 58));
    EXPECT_EQ(login->phoneTf()->layer().borderColor, pf::Color::rgb(210, 210, 210));
    tapCentre(login->loginButton());
    ASSERT_TRUE(answered());

    // The login form carries exactly the two fields, with the password as typed.
    EXPECT_EQ(forms(kLogin).back(), (std::map<std::string, std::string>{{"username", "lin"}, {"password", "s3cret"}}));
    // The stored memberId is the store's own id for "lin".
    EXPECT_EQ(pf::UserDefaults::standard().objectForKey("memberId"), pf::Value(memberId));
    EXPECT_EQ(stored("userName"), "lin");
    // The whole login stack has been dismissed, not just the login screen.
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(loginSuccesses, 1);
    EXPECT_EQ(toasts(), QStringList{"登录成功"});
    EXPECT_EQ(rightItemTitle(*centre), "注销");
    // No captured log line may contain the password.
    for (const QString& line : pf::logging::captured()) EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
}

TEST_F(LoginFlowTest, AnAccountLoginThatCannotGoOnSaysWhyAndKeepsTheMemberOut) {
    struct Case {
        const char* name;
        QString user, password;
        QString toast;
        size_t sent;
    };
    // The wrong password is checked by the server, so one request goes out. Empty fields are
    // rejected before sending, so none do.
    const std::vector<Case> cases = {
        {"wrong password", "lin", "S3CRET", "用户名或密码错误", 1},
        {"no user name", "", "s3cret", "用户名不能为空", 0},
        {"no password", "lin", "", "密码不能为空", 0},
    };
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        login->phoneTf()->setText(c.user);
        login->pwdTf()->setText(c.password);
        tapCentre(login->loginButton());
        answered(c.sent);
        EXPECT_EQ(server.requestsTo(kLogin).size(), c.sent);
        EXPECT_TRUE(toasts().contains(c.toast)) << toasts().join(",").toStdString();
        EXPECT_FALSE(LoginState::isLoggedIn());
        // After each failure the login screen stays on top, ready for the next try.
        EXPECT_EQ(presentedTop<LoginViewController>(), login);
        advance(2);  // the toast goes
    }
    EXPECT_EQ(loginSuccesses, 0);
}

TEST_F(LoginFlowTest, ARegistrationLogsInWithTheSameAccountOrSaysWhyNot) {
    struct Case {
        const char* name;
        QString user, password, repeat;
        QString toast;  // empty: registered
        size_t sent;
    };
    // The four local checks send nothing. A taken name sends only the registration. A new member
    // sends the registration and then a login, two requests in all.
    const std::vector<Case> cases = {
        {"passwords differ", "wen", "abc", "abd", "密码不一致", 0},
        {"no password", "wen", "", "abc", "密码不能为空", 0},
        {"no repeat", "wen", "abc", "", "重复密码不能为空", 0},
        {"no user name", "", "abc", "abc", "用户名不能为空", 0},
        {"a taken name", "lin", "abc", "abc", "该用户名已被注册", 1},
        {"a new member", "wen", "abc", "abc", "", 2},
    };
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    tapCentre(login->registerButton());
    advance(1);
    auto* reg = presentedTop<RegisterViewController>();
    ASSERT_NE(reg, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        reg->userText()->setText(c.user);
        reg->pwdText()->setText(c.password);
        reg->repeatPwdText()->setText(c.repeat);
        tapCentre(reg->registerationButton());
        answered(c.sent);
        // This counts requests to every path, so the new member's 2 covers both the registration
        // and the login that follows it.
        EXPECT_EQ(server.requests().size(), c.sent);
        // An empty toast marks the successful case, which is checked after the loop.
        if (!c.toast.isEmpty()) {
            EXPECT_TRUE(toasts().contains(c.toast)) << toasts().join(",").toStdString();
            EXPECT_FALSE(LoginState::isLoggedIn());
            advance(2);
        }
    }
    // The new member is logged in; back on the login screen, which closes and greets.
    advance(1);
    // The login after registering reuses the registration's name and password.
    EXPECT_EQ(forms(kLogin).back(), (std::map<std::string, std::string>{{"username", "wen"}, {"password", "abc"}}));
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(stored("userName"), "wen");
    EXPECT_EQ(presented(), nullptr);
    EXPECT_EQ(loginSuccesses, 1);
    EXPECT_EQ(rightItemTitle(*centre), "注销");
}

TEST_F(LoginFlowTest, ARegistrationOrLoginTheServerDidNotTakeSaysItInTheAppsOwnWords) {
    struct Case {
        const char* name;
        bool registering;
        std::optional<devserver::Answer> registration;  // none: the member store answers
        std::optional<devserver::Answer> login;
    };
    // Each case fails at one request: the login itself, the registration, or the login after a
    // successful registration. A failure is either a 500 HTML page or JSON with no message.
    const std::vector<Case> cases = {
        {"a login that fails", false, std::nullopt, devserver::Answer::text("<html>busy</html>", "text/html", 500)},
        {"a login refused without a message", false, std::nullopt, devserver::Answer::json(R"({"result":""})")},
        {"a registration that fails", true, devserver::Answer::text("<html>busy</html>", "text/html", 500), std::nullopt},
        {"a registration refused without a message", true, devserver::Answer::json(R"({"result":""})"), std::nullopt},
        {"its login that fails", true, devserver::Answer::json(R"({"result":"success","memberId":88})"),
         devserver::Answer::text("<html>busy</html>", "text/html", 500)},
        {"its login refused without a message", true, devserver::Answer::json(R"({"result":"success","memberId":88})"),
         devserver::Answer::json("{}")},
    };
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearAnswers();
        server.clearRequests();
        if (c.registration) server.answer("POST", kRegister, *c.registration);
        if (c.login) server.answer("POST", kLogin, *c.login);
        if (c.registering) {
            tapCentre(login->registerButton());
            advance(1);
            auto* reg = presentedTop<RegisterViewController>();
            ASSERT_NE(reg, nullptr);
            reg->userText()->setText("wen");
            reg->pwdText()->setText("abc");
            reg->repeatPwdText()->setText("abc");
            tapCentre(reg->registerationButton());
        } else {
            login->phoneTf()->setText("lin");
            login->pwdTf()->setText("s3cret");
            tapCentre(login->loginButton());
        }
        // Two requests only when the registration succeeds and its login is the one set to fail;
        // otherwise one.
        ASSERT_TRUE(answered(c.registering && c.login ? 2 : 1));
        // Every failure ends in the same generic toast, never the server's body.
        EXPECT_EQ(toasts(), QStringList{"网络异常，请稍后再试"});
        EXPECT_FALSE(LoginState::isLoggedIn());
        advance(2);
        // Returns the presented stack to its root, the login screen that `login` still points at,
        // so the next case starts there.
        if (auto* stack = dynamic_cast<pf::NavigationController*>(presented())) stack->popToRootViewController(false);
        advance(1);
    }
}

TEST_F(LoginFlowTest, OnTheThreePointFiveInchScreenTheFormMovesUpForTheRepeatField) {
    // The smaller screen is what makes the form move for the repeat field.
    pf::Screen::main().setFourInch(false);
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    tapCentre(login->registerButton());
    advance(1);
    auto* reg = presentedTop<RegisterViewController>();
    ASSERT_NE(reg, nullptr);
    tapCentre(reg->repeatPwdText());
    advance(0.5);
    // Focusing the repeat field shifts the whole form up by kFormShift.
    EXPECT_EQ(reg->allView()->transform().ty, -RegisterViewController::kFormShift);
    // Pressing return moves the form back and gives up focus.
    window->pressReturn();
    advance(0.5);
    EXPECT_EQ(reg->allView()->transform().ty, 0);
    EXPECT_FALSE(reg->repeatPwdText()->isFirstResponder());
}

TEST_F(LoginFlowTest, TapsOnASendingButtonWhileItsRequestIsOnItsWaySendNothingMore) {
    // The first request of each form waits at the server until the test lets it go.
    struct Case {
        const char* name;
        const char* path;
    };
    for (const Case& c : {Case{"登录", kLogin}, Case{"注册", kRegister}}) {
        SCOPED_TRACE(c.name);
        LoginState::clear();
        server.clearRequests();
        loginSuccesses = 0;
        auto release = std::make_shared<std::promise<void>>();
        std::shared_future<void> released = release->get_future().share();
        // Only the first request to the case's path waits. Any later ones, including the login
        // after a registration, pass straight through.
        auto first = std::make_shared<std::atomic<bool>>(true);
        server.answerWith("POST", c.path, [this, released, first](const devserver::Request& r) {
            if (first->exchange(false)) released.wait();
            return *services.members->answer(r);
        });
        // Lets the centre notice the logout, so its right item opens the login screen again.
        centre->viewWillAppear(false);
        LoginViewController* login = openLogin();
        ASSERT_NE(login, nullptr);
        // For the registration case, the button under test becomes the registration form's button.
        pf::Button* send = login->loginButton();
        if (std::string(c.name) == "注册") {
            tapCentre(login->registerButton());
            advance(1);
            auto* reg = presentedTop<RegisterViewController>();
            ASSERT_NE(reg, nullptr);
            reg->userText()->setText(QStringLiteral("wen"));
            reg->pwdText()->setText("abc");
            reg->repeatPwdText()->setText("abc");
            send = reg->registerationButton();
        } else {
            login->phoneTf()->setText("lin");
            login->pwdTf()->setText("s3cret");
        }
        // Three taps while the first request is still parked at the server.
        for (int tap = 0; tap < 3; ++tap) tapCentre(send);
        ASSERT_TRUE(waitFor([&] { return server.requestsTo(c.path).size() == 1; }));
        // Handles the queued taps before the release, so any extra sends would already have gone
        // out.
        pf::runloop::processEvents();
        release->set_value();
        ASSERT_TRUE(answered());
        advance(1);
        EXPECT_EQ(server.requestsTo(c.path).size(), 1u) << "one request for three taps";
        // A registration leads to exactly one login; for the login case, this is the same single
        // request.
        EXPECT_EQ(server.requestsTo(kLogin).size(), 1u) << "and one login";
        EXPECT_TRUE(LoginState::isLoggedIn());
        EXPECT_EQ(loginSuccesses, 1) << "greeted once";
        // At most one greeting toast; a second would mean the login ran twice.
        EXPECT_LE(toasts().count("登录成功"), 1);
        // Closes whatever is still presented, so the next case opens the login screen afresh.
        if (presented()) presented()->dismissViewController(false);
        advance(2);
    }
}

TEST_F(LoginFlowTest, ALoginThatFailsSaysSoAndTheNextTapSendsAgain) {
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    for (const lqtest::FailureCase& kind : lqtest::failureKinds()) {
        SCOPED_TRACE(kind.name);
        // Each failure kind starts from the real network status.
        pf::Reachability::setForcedStatus(std::nullopt);
        lqtest::failWith(server, kind.kind, "POST", kLogin);
        login->phoneTf()->setText("lin");
        login->pwdTf()->setText("s3cret");
        tapCentre(login->loginButton());
        // Waits in whatever way this failure kind needs before its toast can be checked.
        lqtest::letFailureArrive(kind.kind);
        EXPECT_EQ(toasts(), QStringList{"网络异常，请稍后再试"});
        EXPECT_FALSE(LoginState::isLoggedIn());
        advance(2);
    }
    // The server back: the same button sends again.
    pf::Reachability::setForcedStatus(std::nullopt);
    // The member store answers again, in place of the failing answer.
    server.answerWith("POST", kLogin, [this](const devserver::Request& r) { return *services.members->answer(r); });
    // The same button, tapped after all the failures, must send and log in.
    tapCentre(login->loginButton());
    ASSERT_TRUE(answered());
    EXPECT_TRUE(LoginState::isLoggedIn());
}

// ---- social login ---------------------------------------------------------------------------

class SocialLoginTest : public LoginFlowTest {
protected:
    // Taps the platform's button and consents on its page.
    bool consent(LoginViewController& login, pf::Button* button) {
        // Tapping the platform's button starts an authorization flow. This returns false if there
        // is no flow, no web view, or the page never loads.
        tapCentre(button);
        pf::AuthorizationFlow* flow = pf::ShareKit::currentAuthorization();
        if (!flow || !flow->webView()) return false;
        lqtest::PageEngine* page = lqtest::PageEngine::of(flow->webView());
        if (!waitFor([&] { return page->loaded(); })) return false;
        // Follows the page's "allow" link to give consent.
        return page->follow(*flow->webView(), "allow");
    }
    // Collects the UserInfo records with this uid, so a second login can be shown to make no
    // duplicate.
    std::vector<devserver::ParseService::Json> recordsOf(const std::string& uid) const {
        std::vector<devserver::ParseService::Json> out;
        for (const auto& r : services.parse->records("UserInfo")) {
            if (r.value("uid", "") == uid) out.push_back(r);
        }
        return out;
    }
};

TEST_F(SocialLoginTest, TheFirstLoginMakesTheUserRecordAndTheNextFindsIt) {
    struct Case {
        const char* platform;
        int serverType;
        pf::ShareKit::Platform kit;
        std::string uid, nickname;
    };
    // The server type sent in the "type" field is 1 for qq and 2 for weibo.
    const std::vector<Case> cases = {
        {"qq", 1, pf::ShareKit::Platform::QQ, "qq-77", "渠畔游客"},
        {"weibo", 2, pf::ShareKit::Platform::SinaWeibo, "wb-88", "岚渠小鹿"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        services.oauth->setUser(c.platform, {c.uid, c.nickname});
        server.clearRequests();
        loginSuccesses = 0;
        LoginState::clear();
        // Lets the centre see the cleared login, so its right item opens the login screen.
        centre->viewWillAppear(false);
        LoginViewController* login = openLogin();
        ASSERT_NE(login, nullptr);
        pf::Button* button = c.kit == pf::ShareKit::Platform::QQ ? login->qqBtn() : login->weiboBtn();

        ASSERT_TRUE(consent(*login, button));
        // Waits until the social login request has gone out and the run loop has nothing left in
        // flight.
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kSocialLogin).empty() && pf::runloop::busyCount() == 0; }));
        advance(0.5);
        const auto records = recordsOf(c.uid);
        // Exactly one record, named with the platform's nickname.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].value("name", ""), c.nickname);
        const std::map<std::string, std::string> sent{
            {"type", std::to_string(c.serverType)}, {"uid", c.uid}, {"nickname", c.nickname}};
        EXPECT_EQ(forms(kSocialLogin).back(), sent);
        EXPECT_EQ(topAlert(), "Hello|登录成功|知道了");
        EXPECT_EQ(stored("userName"), QString::fromStdString(c.nickname));
        EXPECT_EQ(pf::UserDefaults::standard().objectForKey("memberId"),
                  pf::Value(*services.members->socialMember(c.serverType, c.uid)));
        EXPECT_EQ(presentedTop<LoginViewController>(), login);  // the user leaves by the back item
        // The first social login greets with an alert but posts no kLoginSuccess.
        EXPECT_EQ(loginSuccesses, 0);
        pf::AlertView::dismissAll();

        // The user has a new nickname on the platform; the next login finds the record and sends
        // the record's values, making no second record. Back from the consent page with a member
        // logged in, the login screen closes itself.
        services.oauth->setUser(c.platform, {c.uid, "新昵称"});
        // Ends the previous authorization so the tap starts a new one.
        pf::ShareKit::cancelAuthorization(c.kit);
        server.clearRequests();
        ASSERT_TRUE(consent(*login, button));
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kSocialLogin).empty() && pf::runloop::busyCount() == 0; }));
        advance(0.5);
        EXPECT_EQ(recordsOf(c.uid).size(), 1u);
        // The same fields as the first time, including the old nickname taken from the record.
        EXPECT_EQ(forms(kSocialLogin).back(), sent);
        EXPECT_EQ(stored("userName"), QString::fromStdString(c.nickname));
        EXPECT_EQ(topAlert(), "Hello|登录成功|知道了");
        pf::AlertView::dismissAll();
        advance(1);
        // Once the alert is dismissed, the login screen closes and kLoginSuccess is posted once.
        EXPECT_EQ(presented(), nullptr);
        EXPECT_EQ(loginSuccesses, 1);
    }
}

TEST_F(SocialLoginTest, AFailedUserInformationCallIsToldOnlyForSinaWeibo) {
    struct Case {
        const char* name;
        std::function<pf::Button*(LoginViewController&)> button;
        QString alert;
    };
    const std::vector<Case> cases = {
        {"qq", [](LoginViewController& l) { return l.qqBtn(); }, ""},
        {"weibo", [](LoginViewController& l) { return l.weiboBtn(); }, "Hello|获取信息失败|知道了"},
    };
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tapCentre(c.button(*login));
        pf::AuthorizationFlow* flow = pf::ShareKit::currentAuthorization();
        ASSERT_NE(flow, nullptr);
        // Cancelling the flow stands for a failed user information call. Only weibo answers it
        // with an alert.
        flow->cancel();
        advance(1);
        EXPECT_EQ(topAlert(), c.alert);
        // No login overlay is left after either cancel.
        EXPECT_EQ(login->hud(), nullptr);
        pf::AlertView::dismissAll();
    }
    // Neither cancel reached the content server or logged anyone in.
    EXPECT_TRUE(server.requestsTo(kSocialLogin).empty());
    EXPECT_FALSE(LoginState::isLoggedIn());
}

TEST_F(LoginFlowTest, WithoutTheQQClientOnlySinaWeiboIsOfferedInItsPlace) {
    pf::ShareKit::setQQClientInstalled(false);
    LoginViewController* login = openLogin();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->qqBtn()->isHidden());
    // Weibo is moved by 150 points to sit where the hidden qq button was.
    EXPECT_EQ(login->weiboBtn()->transform().tx, 150);
}

// ---- login state, logout and the greeting ---------------------------------------------------

TEST_F(LoginFlowTest, LogoutRemovesExactlyTheTwoKeysAndTheFavouritesAskForALogin) {
    LoginState::store("lin", memberId);
    // A key that logout must keep, next to the two it removes.
    pf::UserDefaults::standard().setObject(30.25, "currentLocationLat");
    // A stored User entity, which logout must delete.
    BaseDao::addOrUpdateEntity(User::initWithDictionary(pf::Dictionary{{"id", 1}, {"userName", "lin"}}));
    BaseDao::save();
    pf::ShareKit::connectQZone("100200", "qzone-secret");
    centre->viewWillAppear(false);
    ASSERT_EQ(rightItemTitle(*centre), "注销");

    tapItem(centre->navigationItem()->rightBarButtonItem());
    // Logout removes memberId and userName, keeps the location, and empties the User table.
    EXPECT_TRUE(pf::UserDefaults::standard().objectForKey("memberId").isNothing());
    EXPECT_TRUE(pf::UserDefaults::standard().objectForKey("userName").isNothing());
    EXPECT_EQ(pf::UserDefaults::standard().objectForKey("currentLocationLat"), pf::Value(30.25));
    EXPECT_TRUE(BaseDao::selectByName("User").empty());
    EXPECT_EQ(toasts(), QStringList{"注销成功"});
    EXPECT_EQ(rightItemTitle(*centre), "登录");
    // After logout the centre no longer listens for login success.
    EXPECT_FALSE(centre->observesLoginSuccess());

    advance(2);
    // Row 1, "我的收藏", presents the login screen for a logged-out user instead of pushing the
    // favourites.
    centre->tableViewDidSelectRowAtIndexPath(*centre->tableView(), pf::IndexPath::forRow(1, 0));
    advance(1);
    EXPECT_NE(presentedTop<LoginViewController>(), nullptr);
    EXPECT_EQ(nav->topViewController(), centre);
}

TEST_F(LoginFlowTest, OneLoginRuleForEveryScreen) {
    struct Case {
        const char* name;
        pf::Value memberId;
        pf::Value userName;
        bool loggedIn;
    };
    // Only an id that is not empty, blank or zero logs a user in, whether it is text or a number.
    // The user name plays no part: "a text id" with no name logs in, while "only a user name" does
    // not.
    const std::vector<Case> cases = {
        {"nothing", pf::Value(), pf::Value(), false},
        {"a null id", pf::Value::null(), "lin", false},
        {"an empty id", "", "lin", false},
        {"a blank id", " ", "lin", false},
        {"only a user name", pf::Value(), "lin", false},
        {"an id of 0", 0, "lin", false},
        {"a text id of 0", "0", "lin", false},
        {"a text id", "10001", pf::Value(), true},
        {"a number id", 10001, "lin", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginState::clear();
        // Registered defaults can hold the null object, which a stored value cannot.
        pf::UserDefaults::standard().registerDefaults({{"memberId", c.memberId}, {"userName", c.userName}});
        EXPECT_EQ(LoginState::isLoggedIn(), c.loggedIn);
        // A fresh centre for each case, so its right item reflects that case's defaults.
        centre = showAsRoot<MemberCenterViewController>().get();
        advance(1);
        EXPECT_EQ(rightItemTitle(*centre), c.loggedIn ? "注销" : "登录");

        // "我的收藏": the favourites for a member, else the login screen, which stays up.
        tapCentre(centre->tableView()->cellForRowAtIndexPath(pf::IndexPath::forRow(1, 0)));
        advance(1);
        EXPECT_EQ(dynamic_cast<CollectionViewController*>(nav->topViewController()) != nullptr, c.loggedIn);
        EXPECT_EQ(presentedTop<LoginViewController>() != nullptr, !c.loggedIn);
        advance(2);

        // The password screen says "未登录" exactly when the centre offers "登录"; a member's form
        // is checked instead.
        auto* alone = showAsRoot<ModifyPwdViewController>().get();
        advance(1);
        tapCentre(alone->changePwdBtn());
        advance(0.2);
        // A member sees the form's first check, the empty original password; anyone else sees
        // "未登录".
        EXPECT_EQ(toasts(), QStringList{c.loggedIn ? "原密码不能为空" : "未登录"});
        advance(2);
    }
    // Clears the registered defaults so later tests start logged out.
    pf::UserDefaults::standard().registerDefaults({});
}

TEST_F(LoginFlowTest, TheCentreGreetsALoginOnceHoweverOftenItAppearedAndNotAfterItLeft) {
    LoginState::store("lin", memberId);
    // Repeated appearances must not stack up observers; if they did, the single post below would
    // toast three times.
    for (int i = 0; i < 3; ++i) {
        centre->viewWillAppear(false);
        centre->viewDidAppear(false);
    }
    EXPECT_TRUE(centre->observesLoginSuccess());
    LoginState::postLoginSuccess();
    EXPECT_EQ(toasts(), QStringList{"登录成功"});
    advance(2);

    // Opening the login screen while logged in closes it at once with a greeting.
    centre->loginBtnClicked();
    advance(0.5);
    EXPECT_EQ(presented(), nullptr);
    // Two: the post at the start of this test, plus the one from opening the login screen while
    // logged in.
    EXPECT_EQ(loginSuccesses, 2);
    EXPECT_EQ(toasts(), QStringList{"登录成功"});
    advance(2);

    // With another screen pushed over it, the centre stops observing, so a post makes no toast.
    nav->pushViewController(std::make_shared<pf::ViewController>(), false);
    EXPECT_FALSE(centre->observesLoginSuccess());
    LoginState::postLoginSuccess();
    EXPECT_TRUE(toasts().isEmpty());
}

}  // namespace

namespace {

TEST_F(SocialLoginTest, WithTheContentServerFailingTheOverlayEndsAndTheLoginSaysItFailedUnlessItSaidNothing) {
    struct Way {
        const char* name;
        std::function<void()> fail;
        QString alert;  // empty: nothing more is said
    };
    // A 500 page, a non-JSON answer or a refusal all end in "登录失败". An empty object or an empty
    // body end with nothing said.
    const std::vector<Way> ways = {
        {"an HTTP 500 page", [this] { lqtest::failWith(server, lqtest::FailureKind::ServerError, "POST", kSocialLogin); },
         "Hello|登录失败|知道了"},
        {"an answer that is not JSON",
         [this] { lqtest::failWith(server, lqtest::FailureKind::Undecodable, "POST", kSocialLogin); },
         "Hello|登录失败|知道了"},
        {"a refusal", [this] { server.answer("POST", kSocialLogin, devserver::Answer::json(R"({"msg":"x"})")); },
         "Hello|登录失败|知道了"},
        {"an empty object", [this] { server.answer("POST", kSocialLogin, devserver::Answer::json("{}")); }, QString()},
        {"an empty body", [this] { lqtest::failWith(server, lqtest::FailureKind::EmptyAnswer, "POST", kSocialLogin); },
         QString()},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        services.oauth->setUser("qq", {"qq-77", "渠畔游客"});
        way.fail();
        // Ends any authorization left from the previous way.
        pf::ShareKit::cancelAuthorization(pf::ShareKit::Platform::QQ);
        // Reuses the login screen if a failure left it up; otherwise it opens it.
        LoginViewController* login = presentedTop<LoginViewController>();
        if (!login) login = openLogin();
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(consent(*login, login->qqBtn()));
        ASSERT_TRUE(waitFor([&] { return !server.requestsTo(kSocialLogin).empty() && pf::runloop::busyCount() == 0; }));
        advance(0.5);
        EXPECT_EQ(login->hud(), nullptr) << "正在登录... ends with the request";
        // No busy indicator may remain anywhere in the window.
        EXPECT_EQ(lqtest::busyIndicators(*window), QStringList());
        EXPECT_EQ(topAlert(), way.alert);
        // Failures are told by alert only, never by toast.
        EXPECT_TRUE(toasts().isEmpty()) << toasts().join(",").toStdString();
        EXPECT_FALSE(LoginState::isLoggedIn());
        pf::AlertView::dismissAll();
        server.clearRequests();
        advance(1);
    }
}

}  // namespace
