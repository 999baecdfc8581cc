// Navigation dress: the modal stack's back item, the standard back item of a screen, the bar-button
// factories, the title view, the styled bar button and the bar with an image underlay.
#include "ScreenFixture.h"

#include "platform/ui/controllers/NavigationController.h"
#include "src/widgets/CustomBar.h"
#include "src/widgets/CustomNavigationButton.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// The fixture is shared by the navigation tests: it taps views by their window position and keeps
// the screen that presents a modal stack.
class NavigationDressTest : public screentest::ScreenFixture {
protected:
    // Taps the middle of a view, as a finger on the screen would.
    void tapOn(View& view) {
        // Layout runs first so the view's bounds and position are current. Its middle is then
        // converted to window coordinates (nullptr) for the tap.
        window->layoutIfNeeded();
        const Rect b = view.bounds();
        window->tap(view.convertPoint({b.midX(), b.midY()}, nullptr));
    }
    // A modal tool stack over a shown screen.
    std::shared_ptr<ToolNavigationController> presentStack(std::shared_ptr<ViewController> root) {
        // The presenting screen is kept so tests can check what it presents. The stack is
        // presented without animation, so it is in place on return.
        presenter = shownScreen();
        auto stack = std::make_shared<ToolNavigationController>(std::move(root));
        presenter->presentViewController(stack, false);
        return stack;
    }
    std::shared_ptr<ViewController> presenter;
};

// The root gets no back item, and the pop gesture has a delegate. Pushing a second screen gives it
// the back item (image "back" in both states, insets 10, 0, 8, 10) and clears that delegate.
// Tapping it pops to the root and leaves the stack presented.
TEST_F(NavigationDressTest, ModalStackGivesPushedScreensTheBackItemWhichPops) {
    auto root = std::make_shared<ViewController>();
    auto stack = presentStack(root);
    EXPECT_EQ(root->navigationItem()->leftBarButtonItem(), nullptr) << "the root gets no back item from the stack";
    EXPECT_NE(stack->interactivePopGestureRecognizer()->delegate(), nullptr);

    auto second = std::make_shared<ViewController>();
    stack->pushViewController(second, false);
    auto back = second->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    Button* button = itemButton(*back);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->image(ControlStateNormal), Image::named("back"));
    EXPECT_EQ(button->image(ControlStateHighlighted), Image::named("back"));
    EXPECT_EQ(button->imageEdgeInsets(), (EdgeInsets{10, 0, 8, 10}));
    EXPECT_EQ(stack->interactivePopGestureRecognizer()->delegate(), nullptr) << "the back swipe loses its delegate";

    tapOn(*button);
    advance(NavigationController::transitionDuration);
    EXPECT_EQ(stack->topViewController(), root.get());
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(presenter->presentedViewController(), stack.get()) << "popping does not dismiss";
}

// On a stack of one screen the back item dismisses instead. The stack stays presented during the
// animated dismissal and is gone, with its view removed, after modalTransitionDuration.
TEST_F(NavigationDressTest, BackItemOnAStackOfOneScreenDismissesTheStack) {
    auto root = std::make_shared<ViewController>();
    auto stack = presentStack(root);
    root->navigationItem()->setLeftBarButtonItem(stack->createBackButton());
    window->layoutIfNeeded();
    tapOn(*itemButton(*root->navigationItem()->leftBarButtonItem()));
    EXPECT_EQ(presenter->presentedViewController(), stack.get()) << "the dismissal is animated";
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(stack->view()->superview(), nullptr);
}

// setBackItem with no action gives an item that pops its screen, leaving 1. With an action the
// item runs it instead and the stack keeps 2. The button is sized to the "back" image.
TEST_F(NavigationDressTest, AScreensBackItemIsTheStandardOneAndPopsItOrRunsItsOwnAction) {
    auto stack = presentStack(std::make_shared<ViewController>());
    int ownTaps = 0;
    struct Case {
        const char* name;
        BarItemAction action;
        size_t stackAfter;  // screens left on the stack after a tap
        int ownTapsAfter;
    };
    const Case cases[] = {
        {"no action: the screen is popped", {}, 1, 0},
        {"its own action instead", [&ownTaps] { ++ownTaps; }, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ViewController>();
        setBackItem(*screen, c.action);
        stack->pushViewController(screen, false);
        Button* button = itemButton(*screen->navigationItem()->leftBarButtonItem());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->image(ControlStateNormal), Image::named("back"));
        EXPECT_EQ(button->image(ControlStateHighlighted), Image::named("back"));
        EXPECT_EQ(button->imageEdgeInsets(), (EdgeInsets{10, 0, 8, 10}));
        EXPECT_EQ(button->bounds().size(), Image::named("back")->size());
        tapOn(*button);
        advance(NavigationController::transitionDuration);
        EXPECT_EQ(stack->viewControllers().size(), c.stackAfter);
        EXPECT_EQ(ownTaps, c.ownTapsAfter);
        // Each case starts again from the root alone.
        stack->popToRootViewController(false);
    }
    // The modal stack's own back item is the same item.
    const std::shared_ptr<BarButtonItem> stacksItem = stack->createBackButton();
    // The back item the modal stack creates carries the same image and insets as setBackItem's.
    Button* stacks = itemButton(*stacksItem);
    EXPECT_EQ(stacks->image(ControlStateNormal), Image::named("back"));
    EXPECT_EQ(stacks->imageEdgeInsets(), (EdgeInsets{10, 0, 8, 10}));
}

// A screen pushed with its own left item keeps it, and the pop gesture keeps its delegate.
TEST_F(NavigationDressTest, PushedScreenWithItsOwnLeftItemKeepsIt) {
    auto stack = presentStack(std::make_shared<ViewController>());
    auto own = std::make_shared<BarButtonItem>(QStringLiteral("关闭"), BarButtonItemStyle::Plain);
    auto second = std::make_shared<ViewController>();
    second->navigationItem()->setLeftBarButtonItem(own);
    stack->pushViewController(second, false);
    EXPECT_EQ(second->navigationItem()->leftBarButtonItem(), own);
    EXPECT_NE(stack->interactivePopGestureRecognizer()->delegate(), nullptr);
}

// Every factory makes a Custom button that runs its action once per touch-up-inside. The button is
// sized by its image, at zero with a null image when the name is missing, or by the given frame.
TEST_F(NavigationDressTest, BarButtonFactoriesMakePlainButtonsThatRunTheirAction) {
    int taps = 0;
    const auto count = [&taps] { ++taps; };
    const EdgeInsets insets{10, 0, 8, 10};
    struct Case {
        const char* what;
        std::shared_ptr<BarButtonItem> item;
        Size size;
    };
    const Size backSize = Image::named("back")->size();
    const Case cases[] = {
        {"image sized by its image", itemWithImage("back", insets, "back", count), backSize},
        {"missing image gives zero size", itemWithImage("no-such-image", insets, "no-such-image", count), {0, 0}},
        {"image with a frame", itemWithImage("back", insets, Rect{0, 0, 44, 40}, "back", count), {44, 40}},
        {"title with a frame", itemWithTitle("完成", Rect{0, 0, 50, 30}, count), {50, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button* button = itemButton(*c.item);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->buttonType(), ButtonType::Custom);
        EXPECT_EQ(button->bounds().size(), c.size);
        const int before = taps;
        button->sendActionsForControlEvents(ControlEventTouchUpInside);
        EXPECT_EQ(taps, before + 1);
    }
    // The title factory's button shows its title in the green also used by the slideshow's lit
    // dot.
    Button* titled = itemButton(*cases[3].item);
    EXPECT_EQ(titled->title(), "完成");
    EXPECT_EQ(titled->titleColor(), Color::rgb(89, 167, 58));
    EXPECT_EQ(itemButton(*cases[0].item)->imageEdgeInsets(), insets);
    EXPECT_EQ(itemButton(*cases[1].item)->image(), nullptr);
}

// The title view is 136 × 44 with a clear background. Its label is sized to fit and centred at
// (68, 22), half of each side.
TEST_F(NavigationDressTest, TitleViewCentresItsLabel) {
    CustomNavigationTitleView view(QStringLiteral("岚渠"));
    EXPECT_EQ(view.frame(), (Rect{0, 0, 136, 44}));
    EXPECT_TRUE(view.backgroundColor().isClear());
    Label* label = view.label();
    EXPECT_EQ(label->superview(), &view);
    EXPECT_EQ(label->text(), "岚渠");
    EXPECT_EQ(label->font(), Font::systemFont(20));
    EXPECT_EQ(label->textColor(), Color::black());
    EXPECT_EQ(label->center(), (Point{68, 22}));
    EXPECT_EQ(label->bounds().size(), label->sizeThatFits({0, 0}));
}

// Left buttons use the left background with a title inset of 8, right ones the right background
// with 0. On version 7 a left button moves to x -24 and a right one to x 12, while on 6.x both
// stay at 0.
TEST_F(NavigationDressTest, StyledBarButtonPlacesItsButtonByStyleAndSystemVersion) {
    struct Case {
        bool left;
        const char* version;
        double x;
        const char* background;
        double titleInsetLeft;
    };
    const Case cases[] = {
        {true, "7.1", -24, "navigation_leftButton", 8},
        {false, "7.1", 12, "navigation_rightButton", 0},
        {true, "7.0", -24, "navigation_leftButton", 8},
        {true, "6.1", 0, "navigation_leftButton", 8},
        {false, "6.1.3", 0, "navigation_rightButton", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.left ? "left " : "right ") + c.version);
        // The version is set before each view is built; the button's x in the cases differs only
        // by this version and the side.
        Device::current().setSystemVersion(c.version);
        CustomNavigationButton view(c.left);
        EXPECT_EQ(view.frame(), (Rect{0, 0, 37, 21}));
        Button* button = view.button();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->superview(), &view);
        EXPECT_EQ(button->frame(), (Rect{c.x, 0, 37, 21}));
        EXPECT_EQ(button->backgroundImage(), Image::named(c.background));
        ASSERT_NE(button->backgroundImage(), nullptr);
        EXPECT_EQ(button->titleColor(), Color::rgb(92, 0, 0));
        EXPECT_EQ(button->titleLabel()->font(), Font::systemFont(15));
        EXPECT_EQ(button->titleEdgeInsets().left, c.titleInsetLeft);
    }
}

// The bar made by the factory keeps its underlay as the second subview, and exactly once after a
// push and a layout. The underlay is 20 points taller than the bar, starts 20 above it, and is at
// alpha 0.2 with no interaction.
TEST_F(NavigationDressTest, BarKeepsItsUnderlaySecondFromTheBack) {
    auto root = std::make_shared<ViewController>();
    root->navigationItem()->setTitle(QStringLiteral("首页"));
    auto nav = std::make_shared<NavigationController>(root);
    nav->setNavigationBarFactory([] { return std::make_shared<CustomBar>(); });
    window->setRootViewController(nav);
    auto* bar = dynamic_cast<CustomBar*>(nav->navigationBar());
    ASSERT_NE(bar, nullptr);

    auto next = std::make_shared<ViewController>();
    next->navigationItem()->setRightBarButtonItem(itemWithTitle("完成", Rect{0, 0, 50, 30}, [] {}));
    nav->pushViewController(next, false);
    window->layoutIfNeeded();
    auto underlay = bar->underlayView();
    ASSERT_GE(bar->subviews().size(), 3u);
    EXPECT_EQ(bar->subviews()[1], underlay);
    EXPECT_EQ(underlay->frame(), (Rect{0, -20, 320, NavigationBar::height + 20}));
    EXPECT_EQ(underlay->alpha(), 0.2);
    EXPECT_EQ(underlay->image(), Image::named("navigation_bg"));
    EXPECT_FALSE(underlay->isUserInteractionEnabled());
    EXPECT_TRUE(underlay->backgroundColor().isClear());
    EXPECT_EQ(underlay->autoresizingMask(), AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    EXPECT_TRUE(bar->isTranslucent());
    // A single copy shows that layout and the push did not add the underlay again.
    const auto count = std::count(bar->subviews().begin(), bar->subviews().end(), underlay);
    EXPECT_EQ(count, 1);

    // Made on first use, which makes the bar translucent.
    CustomBar bare;
    // A bare bar has no subviews until underlayView is first asked for, and that call turns
    // translucency back on after it was switched off.
    bare.setTranslucent(false);
    EXPECT_TRUE(bare.subviews().empty());
    bare.underlayView();
    EXPECT_TRUE(bare.isTranslucent());
}

}  // namespace
