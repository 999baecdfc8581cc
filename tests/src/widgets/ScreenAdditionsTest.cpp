// What every screen is dressed with: the title rule, the one-second toast, alerts with callbacks,
// the right item with a callback, the wait view, the size text and tag stripping.
#include "ScreenFixture.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/widgets/UIViewController+Addons.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

class ScreenAdditionsTest : public screentest::ScreenFixture {};

TEST_F(ScreenAdditionsTest, TitlesOfThirteenCharactersOrMoreBecomeALabel) {
    struct Case {
        QString title;
        bool label;
    };
    const Case cases[] = {
        {"", false},
        {"abcdefghijkl", false},  // 12 characters
        {"岚渠旅游岚渠旅游岚渠旅游", false},  // 12
        {"abcdefghijklm", true},  // 13
        {"岚渠旅游岚渠旅游岚渠旅游岚", true},  // 13
        {"岚渠旅游岚渠旅游岚渠旅游岚渠旅游", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto screen = std::make_shared<ViewController>();
        screen->setTitle(c.title);  // through the installed title rule
        NavigationItem* item = screen->navigationItem();
        if (!c.label) {
            EXPECT_EQ(item->title(), c.title);
            EXPECT_EQ(item->titleView(), nullptr);
            continue;
        }
        // From 13 characters on, the item's text title is cleared and the text moves to a label in
        // titleView; the label spans a full 320 by 44 bar with a clear background and a 1-by-1
        // shadow.
        EXPECT_EQ(item->title(), "");
        auto* label = dynamic_cast<Label*>(item->titleView().get());
        ASSERT_NE(label, nullptr);
        // Both plain letters and CJK characters are tested at 12 and 13, so the rule counts
        // characters, not width; 12 stays a text title and 13 becomes a label.
        EXPECT_EQ(label->text(), c.title);
        EXPECT_EQ(label->frame(), (Rect{0, 0, 320, 44}));
        EXPECT_EQ(label->font(), Font::systemFont(17));
        EXPECT_EQ(label->textAlignment(), TextAlignment::Center);
        EXPECT_TRUE(label->backgroundColor().isClear());
        EXPECT_EQ(label->layer().shadowOffset, (Size{1, 1}));
    }
}

TEST_F(ScreenAdditionsTest, TitleRuleShowsInTheNavigationBar) {
    auto screen = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(screen);
    window->setRootViewController(nav);
    screen->setTitle("岚渠旅游岚渠旅游岚渠旅游岚渠旅游");
    window->layoutIfNeeded();
    // Checked after layoutIfNeeded, so the bar has been laid out with the screen's item in place.
    EXPECT_EQ(nav->navigationBar()->titleViewShown(), screen->navigationItem()->titleView().get());
}

TEST_F(ScreenAdditionsTest, ToastShowsImageAndMessageForOneSecond) {
    auto screen = shownScreen();
    // The message is passed first and the image name second; the HUD shows that image as its
    // custom view.
    showAlertWIthMessage(*screen, QStringLiteral("暂无数据"), QStringLiteral("zanwu"));
    ProgressHUD* hud = ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->mode(), ProgressHUDMode::CustomView);
    EXPECT_EQ(hud->labelText(), "暂无数据");
    auto* image = dynamic_cast<ImageView*>(hud->customView().get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image(), Image::named("zanwu"));

    // At 0.95 seconds the toast is still up.
    advance(0.95);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_FALSE(hud->isHidden());
    // 0.95 + 0.1 = 1.05 seconds passes the one-second mark, and the fade time is added so the hide
    // has finished, leaving the HUD both not showing and hidden.
    advance(0.1 + ProgressHUD::fadeDuration);
    EXPECT_FALSE(hud->isShowing());
    EXPECT_TRUE(hud->isHidden());
}

// Below 1024 the byte count shows with B, then whole K; an exact megabyte count shows with no
// decimal. Gigabytes are whole and rounded down, so 2147483647 still shows 1G.
TEST_F(ScreenAdditionsTest, SizeTextTable) {
    const std::pair<int, QString> cases[] = {
        {0, "0B"},
        {1023, "1023B"},
        {1024, "1K"},
        {1048575, "1023K"},
        {1048576, "1M"},
        // The rest in steps of 102400 bytes: under half a step 0, under a step 1, under five steps
        // the steps, from 512000 on the steps and one more (5 is never shown), at most 9.
        {1048577, "1.0M"},
        {1048576 + 51199, "1.0M"},
        {1048576 + 51200, "1.1M"},
        {1048576 + 60000, "1.1M"},
        {1048576 + 102400, "1.1M"},
        {1048576 + 204799, "1.1M"},
        {1048576 + 204800, "1.2M"},
        {1048576 + 500000, "1.4M"},
        {1048576 + 511999, "1.4M"},
        {1048576 + 512000, "1.6M"},
        {1048576 + 520000, "1.6M"},
        {1048576 + 819199, "1.8M"},
        {1048576 + 819200, "1.9M"},
        {1048576 + 921600, "1.9M"},
        {1048576 + 1048575, "1.9M"},
        {10 * 1048576 + 314573, "10.3M"},
        {2097152, "2M"},
        {1073741823, "1023.9M"},
        {1073741824, "1G"},
        {2147483647, "1G"},
    };
    // Worked rows: 10*1048576 + 314573 leaves 314573, which is three steps of 102400 (307200) plus
    // 7373, so "10.3M". 1073741823 is 1023M plus 1048575; that is ten steps, plus one from 512000
    // on, capped at 9, so "1023.9M".
    for (const auto& [bytes, text] : cases) EXPECT_EQ(getDataSizeString(bytes), text) << bytes;
}

// A "<" starts a tag only when a ">" follows it. In "a < b <i>x</i>" everything from the first "<"
// to the first ">" goes, giving "a x". "1 < 2" has no closing ">" and is kept, and a ">" with no
// "<" before it is kept too. Tags are dropped without adding a space.
TEST_F(ScreenAdditionsTest, TagStrippingTable) {
    const std::pair<QString, QString> cases[] = {
        {"<p>岚渠古镇</p>", "岚渠古镇"},
        {"<a href=\"x.html\">链接</a> 文字", "链接 文字"},
        {"<br/>一<br/>二<br/>", "一二"},
        {"a<b>b</b><b>c", "abc"},
        {"a < b <i>x</i>", "a x"},
        {"1 < 2", "1 < 2"},
        {"<p>a</p> 1 < 2", "a 1 < 2"},
        {"2 > 1", "2 > 1"},
        {"(null)> no tags", "(null)> no tags"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(filterHTML(in), out) << in.toStdString();
}

TEST_F(ScreenAdditionsTest, PlainAlertAnswersCancelAndOtherButtonsFromZero) {
    auto screen = shownScreen();
    QStringList log;
    const auto show = [&] {
        showAlertViewWithTitle(*screen, "标题", "内容", "取消", {"一", "二"}, [&] { log << "cancel"; },
                               [&](int index) { log << QStringLiteral("other %1").arg(index); });
        return AlertView::topAlert();
    };
    // Button 0 is the cancel button; the other buttons are numbered from 0, so button 2 reports
    // "other 1".
    const std::pair<int, QString> taps[] = {{0, "cancel"}, {1, "other 0"}, {2, "other 1"}};
    for (const auto& [button, expected] : taps) {
        AlertView* alert = show();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->title(), "标题");
        EXPECT_EQ(alert->message(), "内容");
        EXPECT_EQ(alert->numberOfButtons(), 3);
        // Cleared after the alert is shown, so only the tap's own entry is compared.
        log.clear();
        alert->tapButton(button);
        EXPECT_EQ(log, QStringList{expected});
    }

    // Missing callbacks are skipped.
    showAlertViewWithTitle(*screen, "", "", "取消", {"好"}, nullptr, nullptr);
    log.clear();
    // Both buttons are tapped with null callbacks; nothing may be called, so the log stays empty.
    AlertView::topAlert()->tapButton(0);
    showAlertViewWithTitle(*screen, "", "", "取消", {"好"}, nullptr, nullptr);
    AlertView::topAlert()->tapButton(1);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ScreenAdditionsTest, FieldAlertPassesTheFieldText) {
    auto screen = shownScreen();
    QStringList log;
    const auto show = [&] {
        showFieldAlertViewWithTitle(
            *screen, "昵称", "", "取消", {"确定", "再想想"},
            [&](const QString& text) { log << "cancel " + text; },
            [&](const QString& text, int index) { log << QStringLiteral("other %1 %2").arg(text).arg(index); });
        AlertView* alert = AlertView::topAlert();
        // Text typed into field 0 before the tap is what both callbacks receive.
        alert->textFieldAtIndex(0)->setText("岚渠");
        return alert;
    };
    show()->tapButton(0);
    show()->tapButton(1);
    show()->tapButton(2);
    EXPECT_EQ(log, (QStringList{"cancel 岚渠", "other 岚渠 0", "other 岚渠 1"}));
    // The alert is shown in the plain-text-input style.
    EXPECT_EQ(show()->alertViewStyle(), AlertViewStyle::PlainTextInput);
}

TEST_F(ScreenAdditionsTest, CallbacksKeptAreThoseOfTheLastAlertShown) {
    auto screen = shownScreen();
    QStringList log;
    showAlertViewWithTitle(*screen, "A", "", "取消", {"好"}, [&] { log << "A cancel"; }, [&](int) { log << "A"; });
    AlertView* first = AlertView::topAlert();
    showAlertViewWithTitle(*screen, "B", "", "取消", {"好"}, [&] { log << "B cancel"; }, [&](int) { log << "B"; });
    // Tapping the first alert runs B's callback, because the callbacks are held once and the
    // latest show replaces them.
    first->tapButton(1);
    EXPECT_EQ(log, QStringList{"B"});
}

TEST_F(ScreenAdditionsTest, SimpleAlertHasOneConfirmButton) {
    auto screen = shownScreen();
    // The message is passed first and the title second, and the one button reads "确定".
    showAlertWithMessage(*screen, QStringLiteral("网络异常"), QStringLiteral("温馨提示"));
    AlertView* alert = AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "网络异常");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
}

TEST_F(ScreenAdditionsTest, RightItemIsMadeOnceAndItsCallbackReplaced) {
    auto screen = shownScreen();
    QStringList log;
    setNavigationRightItem(*screen, nullptr, QStringLiteral("编辑"), [&] { log << "first"; });
    Button* button = navigationRightButton(*screen);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->customView().get(), button);
    EXPECT_EQ(button->title(), "编辑");
    EXPECT_EQ(button->titleLabel()->font(), Font::systemFont(16));
    // The button's size is the 16-point text's bounding size within a height of 40, placed at the
    // origin.
    EXPECT_EQ(button->frame(), (Rect{{0, 0}, Font::systemFont(16).boundingSize("编辑", {0, 40})}));
    EXPECT_GT(button->frame().width, 0);

    setNavigationRightItem(*screen, Image::named("back"), [&] { log << "second"; });
    EXPECT_EQ(navigationRightButton(*screen), button) << "a second call only replaces the callback";
    // The image from the second call is not applied to the button made by the first call.
    EXPECT_EQ(button->backgroundImage(), nullptr);
    button->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(log, QStringList{"second"});

    auto withImage = std::make_shared<ViewController>();
    setNavigationRightItem(*withImage, Image::named("back"), [] {});
    Button* imageButton = navigationRightButton(*withImage);
    // A button made with an image takes the image's size and uses the image as its background, not
    // as a title.
    EXPECT_EQ(imageButton->frame(), (Rect{{0, 0}, Image::named("back")->size()}));
    EXPECT_EQ(imageButton->backgroundImage(), Image::named("back"));
}

// The wait view is made once per process: this is the one test that shows it.
TEST_F(ScreenAdditionsTest, WaitViewIsOneViewMovedBetweenScreensThatBlocksTouches) {
    // A wait view made by an earlier test would break this check, so this test must be the first
    // to show it.
    ASSERT_EQ(waitView(), nullptr);
    auto screen = shownScreen();
    showWaitview(*screen);
    // The second call on the same screen adds no second copy, which the count below checks.
    showWaitview(*screen);
    View* wait = waitView();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(std::count_if(screen->view()->subviews().begin(), screen->view()->subviews().end(),
                            [&](const auto& v) { return v.get() == wait; }),
              1);
    // The wait view has a fixed frame of 160 by 50 at (80, 259), whatever the size of the screen.
    EXPECT_EQ(wait->frame(), (Rect{80, 259, 160, 50}));
    EXPECT_EQ(wait->alpha(), 0.8);
    EXPECT_EQ(wait->backgroundColor(), Color::black());
    EXPECT_EQ(wait->layer().cornerRadius, 8);
    // While the wait view is shown, the screen's view takes no touches.
    EXPECT_FALSE(screen->view()->isUserInteractionEnabled());
    ASSERT_EQ(wait->subviews().size(), 2u);
    auto* spinner = dynamic_cast<ActivityIndicatorView*>(wait->subviews()[0].get());
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->style(), ActivityIndicatorViewStyle::White);
    EXPECT_EQ(spinner->frame(), (Rect{10, 10, 30, 30}));
    auto* label = dynamic_cast<Label*>(wait->subviews()[1].get());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "正在加载,请稍后...");
    // The spinner sits 10 points inside the box, and the 100-point label starts at 50, to the
    // right of the spinner.
    EXPECT_EQ(label->frame(), (Rect{50, 15, 100, 20}));
    EXPECT_EQ(label->font(), Font::named("Arial", 12));
    EXPECT_EQ(label->textColor(), Color::white());

    // Another screen takes the same view, which keeps its first position.
    auto other = std::make_shared<ViewController>();
    // The other screen is only 200 by 100, yet the view keeps its first frame and is not centred
    // again.
    other->view()->setFrame({0, 0, 200, 100});
    showWaitview(*other);
    EXPECT_EQ(wait->superview(), other->view());
    // The view is moved, not copied: it is no longer a subview of the first screen.
    EXPECT_EQ(screen->view()->indexOfSubview(wait), -1);
    EXPECT_EQ(wait->frame(), (Rect{80, 259, 160, 50}));

    // Removing takes the view off its screen and lets that screen take touches again.
    removeWaitview(*other);
    EXPECT_EQ(wait->superview(), nullptr);
    EXPECT_TRUE(other->view()->isUserInteractionEnabled());

    // Removing without a wait view on show only lets the screen take touches again.
    removeWaitview(*screen);
    EXPECT_TRUE(screen->view()->isUserInteractionEnabled());
    EXPECT_EQ(wait->superview(), nullptr);
}

}  // namespace
