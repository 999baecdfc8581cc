// The sharing kit's share sheet and share requests against the devserver's share stand-in: the
// platforms offered, what a chosen platform receives (units over the content), the results, and
// the failures.
#include "platform/share/ShareKit.h"

#include "devserver/MemberServices.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "tests/support/ServerFixture.h"

#include <optional>

namespace {

using pf::ResponseState;
using pf::ShareKit;
using pf::ShareType;

// What a share callback reported. It is kept in an optional, so "not yet reported" can be told
// apart from any result.
struct Outcome {
    ShareType type;
    ResponseState state;
    QString error;
};

class ShareSheetTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        screen = std::make_shared<pf::ViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        ShareKit::reset();
        ShareKit::connectSinaWeibo("3000", "weibo-secret", origin() + "/weibo/callback");
        ShareKit::connectWeChat("wx42", "wechat-secret");
        ShareKit::connectQZone("100200", "qzone-secret");
        ShareKit::connectQQ("100200");
        ShareKit::setServiceAddress(origin() + "/share/");
    }
    void TearDown() override {
        // Sheets are dismissed before the kit is reset, so no sheet left by a failed assertion
        // outlives the test.
        pf::ActionSheet::dismissAll();
        ShareKit::reset();
        screen.reset();
        window.reset();
        ServerFixture::TearDown();
    }

    QString origin() const { return QString::fromStdString(server.origin()); }

    static pf::ShareImage picture(const char* format) {
        QImage bitmap(8, 6, QImage::Format_RGB32);
        bitmap.fill(Qt::darkGreen);
        pf::Image image(bitmap);
        // An 8 by 6 picture. It is encoded as png when asked for "png", and as jpeg at full
        // quality for any other text.
        return QByteArray(format) == "png" ? pf::ShareImage::png(image) : pf::ShareImage::jpeg(image, 1.0);
    }

    // The base content for every share. defaultContent stands in for text that a share does not
    // set.
    static pf::ShareContent news() {
        pf::ShareContent c;
        c.defaultContent = "无内容";
        c.image = picture("jpeg");
        c.title = "湖畔春色";
        c.url = "http://lanqu.example/";
        c.description = "旅游";
        c.mediaType = pf::PublishContentMediaType::News;
        return c;
    }

    // A share result holder and the callback that fills it.
    std::shared_ptr<std::optional<Outcome>> expectOutcome(pf::ShareResult* result) {
        auto outcome = std::make_shared<std::optional<Outcome>>();
        *result = [outcome](ShareType t, ResponseState s, const QString& e) { *outcome = Outcome{t, s, e}; };
        return outcome;
    }
    bool arrived(const std::shared_ptr<std::optional<Outcome>>& outcome) {
        // Waits only for the callback, not for the screen's transitions.
        return waitFor([&] { return outcome->has_value(); });
    }

    // The titles of the top sheet, in button order. The list is empty when no sheet is shown, and
    // the cancel title comes last.
    QStringList sheetTitles() const {
        QStringList titles;
        pf::ActionSheet* sheet = pf::ActionSheet::topSheet();
        for (int i = 0; sheet && i < sheet->numberOfButtons(); ++i) titles << sheet->buttonTitleAtIndex(i);
        return titles;
    }

    devserver::MemberServices services;
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::ViewController> screen;
};

TEST_F(ShareSheetTest, TheSheetOffersTheListedPlatformsLessTheHiddenOnes) {
    // One list is reused by every case. Only the QQ client flag and the options change what is
    // shown.
    const auto list = ShareKit::getShareListWithType({ShareType::SinaWeibo, ShareType::TencentWeibo, ShareType::QQSpace,
                                                      ShareType::WeixinSession, ShareType::WeixinTimeline, ShareType::QQ});
    struct Case {
        const char* name;
        bool qqClient;
        bool qqHidden;
        bool timelineHidden;
        QStringList titles;
    } cases[] = {
        {"everything", true, false, false, {"新浪微博", "腾讯微博", "QQ空间", "微信好友", "微信朋友圈", "QQ", "取消"}},
        {"QQ button hidden", true, true, false, {"新浪微博", "腾讯微博", "QQ空间", "微信好友", "微信朋友圈", "取消"}},
        {"no QQ client", false, false, false, {"新浪微博", "腾讯微博", "QQ空间", "微信好友", "微信朋友圈", "取消"}},
        {"timeline hidden", true, true, true, {"新浪微博", "腾讯微博", "QQ空间", "微信好友", "取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The QQ button needs an installed client and must not be hidden. Hiding the timeline
        // button affects only that button.
        ShareKit::setQQClientInstalled(c.qqClient);
        pf::ShareOptions options;
        options.qqButtonHidden = c.qqHidden;
        options.wxTimelineButtonHidden = c.timelineHidden;
        ASSERT_NE(ShareKit::showShareActionSheet(screen.get(), list, news(), true, {}, &options, {}), nullptr);
        EXPECT_EQ(sheetTitles(), c.titles);
        // One platform for each button except cancel.
        EXPECT_EQ(static_cast<int>(ShareKit::lastSheetPlatforms().size()), c.titles.size() - 1);
        pf::ActionSheet::dismissAll();
    }
    // Without a controller to present on, no sheet is shown and the result is null.
    EXPECT_EQ(ShareKit::showShareActionSheet(nullptr, list, news(), true, {}, nullptr, {}), nullptr);
}

TEST_F(ShareSheetTest, AChosenPlatformGetsItsUnitOverTheContentAndSucceeds) {
    pf::ShareContent content = news();
    pf::ShareUnit timeline;
    // The code reaches the service as the text "3".
    timeline.mediaTypeCode = 3;
    timeline.title = "朋友圈标题";
    timeline.thumbImage = picture("png");
    // A unit overrides fields for the timeline only. What it leaves unset comes from the content,
    // as the checks on the recorded share below show.
    content.addWeixinTimelineUnit(timeline);
    const auto list = ShareKit::getShareListWithType({ShareType::SinaWeibo, ShareType::WeixinTimeline});
    pf::ShareResult result;
    auto outcome = expectOutcome(&result);
    ShareKit::showShareActionSheet(screen.get(), list, content, true, {}, nullptr, result);
    ASSERT_EQ(sheetTitles(), (QStringList{"新浪微博", "微信朋友圈", "取消"}));
    // Index 1 is the timeline, after weibo, as asserted just above.
    pf::ActionSheet::topSheet()->tapButton(1);
    // The tip is set when the share starts and replaced by the result's tip once the result
    // arrives.
    EXPECT_EQ(ShareKit::lastStatusBarTip(), "分享中...");
    ASSERT_TRUE(arrived(outcome));
    EXPECT_EQ((*outcome)->type, ShareType::WeixinTimeline);
    EXPECT_EQ((*outcome)->state, ResponseState::Success) << (*outcome)->error.toStdString();
    EXPECT_EQ(ShareKit::lastStatusBarTip(), "分享成功");

    // One share was recorded, for the timeline scene, with the client id given by connectWeChat in
    // SetUp.
    const auto shares = services.shares->shares();
    ASSERT_EQ(shares.size(), 1u);
    const auto& s = shares[0];
    EXPECT_EQ(s.platform, "wechat");
    EXPECT_EQ(s.scene, "timeline");
    EXPECT_EQ(s.clientId, "wx42");
    EXPECT_EQ(s.mediaTypeCode, "3");
    EXPECT_EQ(s.title, "朋友圈标题");  // the unit's
    EXPECT_EQ(s.text, "无内容");        // no text: the default text
    EXPECT_EQ(s.url, "http://lanqu.example/");
    EXPECT_EQ(s.description, "旅游");
    EXPECT_EQ(s.mediaType, "news");
    EXPECT_EQ(s.imageType, "image/jpeg");  // inherited
    EXPECT_GT(s.thumbBytes, 0u);
    // The secret reached the service but not the log.
    EXPECT_EQ(server.requestsTo("/share/wechat/share").at(0).formValue("client_secret"), "wechat-secret");
    for (const QString& line : pf::logging::captured()) EXPECT_FALSE(line.contains("secret")) << line.toStdString();
}

TEST_F(ShareSheetTest, CancelRefusalAndMissingCredentialsAreReportedOnTheMainRunLoop) {
    // Cancelling the sheet.
    {
        pf::ShareResult result;
        auto outcome = expectOutcome(&result);
        // The list is given directly, and the sheet's cancel button is tapped.
        ShareKit::showShareActionSheet(screen.get(), {ShareType::SinaWeibo}, news(), false, {}, nullptr, result);
        pf::ActionSheet* sheet = pf::ActionSheet::topSheet();
        sheet->tapButton(sheet->cancelButtonIndex());
        // The cancel is reported later on the run loop, not from inside the tap.
        EXPECT_FALSE(outcome->has_value());  // not from inside the tap
        ASSERT_TRUE(arrived(outcome));
        EXPECT_EQ((*outcome)->state, ResponseState::Cancel);
    }
    struct Case {
        const char* name;
        ShareType type;
        std::function<void()> arrange;
    } cases[] = {
        {"no credentials for the platform", ShareType::TencentWeibo, [] {}},
        {"the service refuses", ShareType::SinaWeibo,
         [this] { server.answer("POST", "/share/weibo/share", devserver::Answer::json(R"({"error":"busy"})", 503)); }},
        {"no service address", ShareType::QQSpace, [] { ShareKit::setServiceAddress(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each arrange runs just before its share. The empty address is set last, so it cannot
        // affect the earlier cases.
        c.arrange();
        pf::ShareResult result;
        auto outcome = expectOutcome(&result);
        ShareKit::shareContent(c.type, news(), {}, true, result);
        // Failures are also reported later, never from inside shareContent.
        EXPECT_FALSE(outcome->has_value());
        ASSERT_TRUE(arrived(outcome));
        EXPECT_EQ((*outcome)->state, ResponseState::Fail);
        EXPECT_FALSE((*outcome)->error.isEmpty());
        EXPECT_EQ(ShareKit::lastStatusBarTip(), "分享失败");
    }
    // No failed case recorded a share, the refused one included.
    EXPECT_TRUE(services.shares->shares().empty());
}

}  // namespace
