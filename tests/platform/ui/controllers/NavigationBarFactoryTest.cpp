// A navigation stack made with a bar class of the app's own.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/controllers/NavigationController.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

class TaggedBar : public NavigationBar {};

class NavigationBarFactoryTest : public uitest::UiFixture {};

TEST_F(NavigationBarFactoryTest, StackUsesTheFactorysBarInThePlatformsPlace) {
    auto root = std::make_shared<ViewController>();
    auto nav = std::make_shared<NavigationController>(root);
    nav->setNavigationBarFactory([] { return std::make_shared<TaggedBar>(); });
    window->setRootViewController(nav);
    auto* bar = dynamic_cast<TaggedBar*>(nav->navigationBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), (Rect{0, 20, 320, NavigationBar::height}));

    // It is the stack's bar: it shows the items and its back button pops.
    auto next = std::make_shared<ViewController>();
    next->setTitle("Next");
    nav->pushViewController(next, false);
    EXPECT_EQ(bar->titleLabel()->text(), "Next");
    ASSERT_NE(bar->backButton(), nullptr);
    bar->backButton()->sendActionsForControlEvents(ControlEventTouchUpInside);
    EXPECT_EQ(nav->topViewController(), root.get());

    auto plain = std::make_shared<NavigationController>(std::make_shared<ViewController>());
    plain->setNavigationBarFactory([] { return nullptr; });
    EXPECT_NE(plain->navigationBar(), nullptr);
}

}  // namespace
