// The member's password change, the push messages, the feedback form and the settings' cache
// clearing, in a window against the devserver's member and push stand-ins.
#include "MemberFixture.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/map/OfflineMap.h"
#include "platform/net/RemoteImageLoader.h"
#include "src/member/FeedbackViewController.h"
#include "src/member/ModifyPwdViewController.h"
#include "src/member/MyMessageCell.h"
#include "src/member/MyMessageViewController.h"
#include "src/member/SettingController.h"
#include "src/store/BaseDao.h"
#include "src/store/User.h"

#include <QDir>
#include <QFile>

namespace {

using namespace membertest;

// Each path is checked through server.requestsTo and forms, to see what was or was not sent.
constexpr const char* kUpdatePwd = "/api/member/updatePwd.jspx";
constexpr const char* kFeedback = "/api/home/feedback.jspx";

class MemberFormsTest : public MemberFixture {
protected:
    // The member exists but is not signed in; each test decides with logIn.
    void SetUp() override {
        MemberFixture::SetUp();
        memberId = configureWithMember();
    }
    void logIn() { LoginState::store(pf::Value("lin"), pf::Value(memberId)); }

    ModifyPwdViewController* openPassword() {
        auto* screen = showAsRoot<ModifyPwdViewController>().get();
        // Lets the screen finish appearing before its fields are used.
        advance(1);
        return screen;
    }
    // Sets the texts directly, so no field becomes first responder and the form does not slide.
    void fill(ModifyPwdViewController* s, const QString& oldPwd, const QString& newPwd, const QString& repeat) {
        s->oldPwdTextField()->setText(oldPwd);
        s->newPwdTextField()->setText(newPwd);
        s->comPwdTextField()->setText(repeat);
    }

    long long memberId = 0;
};

TEST_F(MemberFormsTest, PasswordFormIsCheckedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        bool loggedIn;
        QString oldPwd, newPwd, repeat;
        QString toast;
    };
    // Each case breaks one check of an otherwise good form, and its toast names only that failure.
    const std::vector<Case> cases = {
        {"not logged in", false, "0123", "abc9", "abc9", "未登录"},
        {"no old password", true, "", "abc9", "abc9", "原密码不能为空"},
        {"no new password", true, "0123", "", "abc9", "新密码不能为空"},
        {"no repeat", true, "0123", "abc9", "", "重复密码不能为空"},
        {"repeat differs in one character", true, "0123", "abc9", "abc8", "重复密码与新密码不一致"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the session so the "not logged in" case does not inherit an earlier sign-in.
        LoginState::clear();
        if (c.loggedIn) logIn();
        ModifyPwdViewController* screen = openPassword();
        fill(screen, c.oldPwd, c.newPwd, c.repeat);
        tapCentre(screen->comPwdTextField());  // the form slides up for the repeat field
        advance(0.5);
        // Proves the form really slid up, so the later check that it is back in place means
        // something.
        ASSERT_NE(screen->changePwdView()->transform(), pf::AffineTransform::identity());
        tapCentre(screen->changePwdBtn());
        advance(0.2);
        EXPECT_EQ(toasts(), QStringList{c.toast});
        EXPECT_FALSE(screen->comPwdTextField()->isFirstResponder());
        EXPECT_EQ(screen->changePwdView()->transform(), pf::AffineTransform::identity()) << "back in place";
        // Lets the toast go before the next case checks toasts.
        advance(2);
    }
    // Lets any queued request reach the server before checking that none arrived.
    pf::runloop::processEvents();
    EXPECT_TRUE(server.requestsTo(kUpdatePwd).empty());
}

TEST_F(MemberFormsTest, PasswordChangeSendsTheTypedTextAndShowsTheServersAnswer) {
    logIn();
    ModifyPwdViewController* screen = openPassword();
    EXPECT_EQ(screen->navigationItem()->title(), "修改密码");
    EXPECT_EQ(screen->phonelable()->text(), "lin");

    // A wrong old password: the server's message.
    fill(screen, "9999", "abc9", "abc9");
    tapCentre(screen->changePwdBtn());
    ASSERT_TRUE(answered());
    EXPECT_EQ(toasts(), QStringList{"原密码错误"});
    advance(2);

    // The typed text goes as it is (the leading zero kept); the store now holds the new one.
    server.clearRequests();
    fill(screen, "0123", "abc9", "abc9");
    tapCentre(screen->changePwdBtn());
    ASSERT_TRUE(answered());
    EXPECT_EQ(toasts(), QStringList{"密码修改成功"});
    // "0123" arrives as a string, so its leading zero is kept.
    EXPECT_EQ(forms(kUpdatePwd).back(), (std::map<std::string, std::string>{
                                            {"memberId", std::to_string(memberId)}, {"origPwd", "0123"}, {"newPwd", "abc9"}}));
    EXPECT_EQ(services.members->password(memberId), "abc9");
    EXPECT_TRUE(LoginState::isLoggedIn());
    EXPECT_EQ(screen->changePwdView()->transform(), pf::AffineTransform::identity());
    // No captured log line may contain the old or the new password.
    for (const QString& line : pf::logging::captured()) {
        EXPECT_FALSE(line.contains("abc9") || line.contains("0123")) << line.toStdString();
    }

    // An answer with neither "flag" nor "msg": an empty toast.
    advance(2);
    server.answer("POST", kUpdatePwd, devserver::Answer::json("{}"));
    tapCentre(screen->changePwdBtn());
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(toasts(), QStringList{""});
}

// The texts, fields and buttons a screen shows (window frames), by what they read.
std::vector<std::pair<QString, pf::Rect>> shownParts(pf::View* view) {
    std::vector<std::pair<QString, pf::Rect>> out;
    if (!view || view->isHidden() || view->alpha() <= 0) return out;
    const pf::Rect frame = view->convertRect(view->bounds(), nullptr);
    if (auto* field = dynamic_cast<pf::TextField*>(view)) return {{field->placeholder(), frame}};
    if (dynamic_cast<pf::TextView*>(view)) return {{"text view", frame}};
    if (auto* button = dynamic_cast<pf::Button*>(view)) return {{button->title(), frame}};
    if (auto* label = dynamic_cast<pf::Label*>(view)) {
        if (!label->text().isEmpty()) out.push_back({label->text(), frame});
        return out;
    }
    for (const auto& sub : view->subviews()) {
        const auto inner = shownParts(sub.get());
        out.insert(out.end(), inner.begin(), inner.end());
    }
    return out;
}

// Edges that only touch do not count: with a.x 0 and width 10, a.maxX() is 10, so a b with x 10
// fails 10 < 10 and does not overlap.
bool overlap(const pf::Rect& a, const pf::Rect& b) {
    return a.x < b.maxX() && b.x < a.maxX() && a.y < b.maxY() && b.y < a.maxY();
}

TEST_F(MemberFormsTest, FormsThatSlideUpForEditingKeepEveryPartInViewAndApart) {
    logIn();
    // Both screen heights; fields 0 to 2 are the old, new and repeated password, 3 is the feedback
    // text and 4 is the e-mail address.
    for (bool fourInch : {true, false}) {
        for (int field = 0; field < 5; ++field) {
            SCOPED_TRACE((fourInch ? "4-inch, field " : "3.5-inch, field ") + std::to_string(field));
            // Set before the screen is shown, so it lays out for that height.
            pf::Screen::main().setFourInch(fourInch);
            pf::ViewController* screen = nullptr;
            pf::View* edited = nullptr;
            if (field < 3) {
                auto* password = showAsRoot<ModifyPwdViewController>().get();
                edited = std::vector<pf::View*>{password->oldPwdTextField(), password->newPwdTextField(),
                                                password->comPwdTextField()}[static_cast<size_t>(field)];
                screen = password;
            } else {
                auto* feedback = showAsRoot<FeedbackViewController>().get();
                edited = field == 3 ? static_cast<pf::View*>(feedback->feedBack()) : feedback->email();
                screen = feedback;
            }
            advance(1);
            tapCentre(edited);
            advance(0.5);
            window->layoutIfNeeded();
            // Tapping made the field first responder, so the form has slid for editing.
            ASSERT_TRUE(edited->isFirstResponder());
            const auto parts = shownParts(screen->view());
            // At least four parts, so the overlap check is not passed by an almost empty screen.
            ASSERT_GE(parts.size(), 4u);
            for (size_t i = 0; i < parts.size(); ++i) {
                const auto& [name, frame] = parts[i];
                EXPECT_GE(frame.y, 64) << name.toStdString() << " under the navigation bar";
                for (size_t j = i + 1; j < parts.size(); ++j) {
                    EXPECT_FALSE(overlap(frame, parts[j].second)) << name.toStdString() << " over " << parts[j].first.toStdString();
                }
            }
            // Ends editing so the next case starts with the form in place.
            screen->view()->endEditing(true);
            advance(1);
        }
    }
}

TEST_F(MemberFormsTest, MessagesListThePushServersMessages) {
    auto* screen = showAsRoot<MyMessageViewController>().get();
    ASSERT_TRUE(answered());
    EXPECT_EQ(screen->navigationItem()->title(), "我的消息");
    const auto sent = server.requestsTo("/push/api/appPush/list.jspx");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValue("time"), "2014/01/01/01/01/01");
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    auto* cell = dynamic_cast<MyMessageCell*>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->MessageTitle()->text(), "渠江夜游航线开通");
    EXPECT_EQ(cell->MessageTime()->text(), "2014-05-01 09:30:00");
    EXPECT_EQ(cell->frame().height, 180);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(MemberFormsTest, MessagesWithoutTimeOrAnEmptyListSayWhatThereIs) {
    // The first request gets one message with no time, and the second gets an empty list.
    server.answerSequence("GET", "/push/api/appPush/list.jspx",
                          {devserver::Answer::json(R"({"list":[{"title":"t","content":"c"}]})"),
                           devserver::Answer::json(R"({"list":[]})")});
    auto* first = showAsRoot<MyMessageViewController>().get();
    ASSERT_TRUE(answered());
    ASSERT_EQ(first->tableView()->numberOfRowsInSection(0), 1);
    auto* cell = dynamic_cast<MyMessageCell*>(first->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    // A message with no time shows an empty time, not a placeholder.
    EXPECT_EQ(cell->MessageTime()->text(), "");

    auto* empty = showAsRoot<MyMessageViewController>().get();
    // The second screen's request is the second one the server has seen.
    ASSERT_TRUE(answered(2));
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    // An empty list is reported with a toast and shows no rows.
    EXPECT_EQ(toasts(), QStringList{"数据已加载完"});
}

TEST_F(MemberFormsTest, FeedbackIsCheckedThenSentWithTypeTwo) {
    auto* screen = showAsRoot<FeedbackViewController>().get();
    advance(1);
    struct Case {
        const char* name;
        QString opinion, mail;
        QString alert, toast;
    };
    // The first two cases show an alert, and the bad address shows a toast; none of them sends
    // anything.
    const std::vector<Case> cases = {
        {"no opinion", "", "a@b.cn", "温馨提示|意见不能为空|确定", ""},
        {"no e-mail", "很好", "", "温馨提示|邮箱不能为空|确定", ""},
        {"bad e-mail", "很好", "not-an-address", "", "邮箱不合法"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->feedBack()->setText(c.opinion);
        screen->email()->setText(c.mail);
        tapCentre(screen->doneBtn());
        advance(0.2);
        EXPECT_EQ(topAlert(), c.alert);
        EXPECT_EQ(toasts(), c.toast.isEmpty() ? QStringList{} : QStringList{c.toast});
        // Closes the alert so the next case's topAlert reads only its own.
        pf::AlertView::dismissAll();
        advance(2);
    }
    pf::runloop::processEvents();
    EXPECT_TRUE(server.requestsTo(kFeedback).empty());

    screen->feedBack()->setText("导览很清楚");
    screen->email()->setText("visitor@lanqu.cn");
    tapCentre(screen->doneBtn());
    ASSERT_TRUE(answered());
    // "type" is always sent as "2", whatever was typed.
    EXPECT_EQ(forms(kFeedback).back(), (std::map<std::string, std::string>{
                                           {"content", "导览很清楚"}, {"mail", "visitor@lanqu.cn"}, {"type", "2"}}));
    ASSERT_EQ(services.members->feedbacks().size(), 1u);
    EXPECT_EQ(toasts(), QStringList{"提交成功"});
}

TEST_F(MemberFormsTest, ClearingTheCacheRemovesOnlyThePictures) {
    logIn();
    // Things that must stay: the store, a downloaded guide, an offline package, the tag files.
    BaseDao::reset();
    QDir().mkpath(SysConfig::getAudioFolderPath());
    const QString guide = SysConfig::getAudioFolderPath() + "/2001.mp3";
    const QString package = pf::OfflineMapService::packageFolder() + "/1.mbtiles";
    const QString tags = pf::home::documents() + "/JDTags.plist";
    const QString picture = pf::RemoteImageLoader::diskCachePath("http://x/a.jpg");
    QDir().mkpath(pf::OfflineMapService::packageFolder());
    QDir().mkpath(pf::RemoteImageLoader::diskCacheFolder());
    // One byte is written to each file, so each exists before the clearing.
    for (const QString& path : {guide, package, tags, picture}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("x");
    }
    BaseDao::addOrUpdateEntity(User::initWithDictionary(pf::Dictionary{{"id", 1}, {"userName", "lin"}}));
    BaseDao::save();

    auto* settings = showAsRoot<SettingController>().get();
    advance(1);
    // The settings list has two rows, and row 0 clears the cache.
    ASSERT_EQ(settings->settingTableView()->numberOfRowsInSection(0), 2);
    settings->tableViewDidSelectRowAtIndexPath(*settings->settingTableView(), {0, 0});
    EXPECT_EQ(pf::AlertView::topAlert()->message(), "确定要清除缓存吗？");
    // Button 1 confirms; the success alert that follows shows the clearing ran.
    pf::AlertView::topAlert()->tapButton(1);
    advance(0.5);
    EXPECT_EQ(topAlert(), "温馨提示|清除缓存成功|确定");

    EXPECT_FALSE(QFile::exists(picture));
    for (const QString& path : {guide, package, tags}) EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // Reading the store back from its file shows that the clearing left the file in place.
    BaseDao::reset();  // read back from the store's file
    EXPECT_EQ(BaseDao::selectByName("User").size(), 1u);
    EXPECT_TRUE(LoginState::isLoggedIn());
}

}  // namespace
