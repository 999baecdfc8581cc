/*
 * Checks the custom tab bar that XJTabBarController lays over five navigation roots in a 320 by
 * 568 window. The fixture builds the controller, makes the window key, gives the bar five titled
 * items and lays the window out, so every test starts with item 0 selected. The tests read the
 * frames of the bar and its controls, drive selection both by taps through the window and by the
 * controller's setter with a recording delegate, and call hide and show twice in a row to show
 * that the second call moves nothing. The last two tests use a bare item and a bare bar with no
 * window at all.
 */
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/TabBar.h"
#include "platform/ui/Window.h"
#include "src/widgets/XJTabBar.h"
#include "src/widgets/XJTabBarController.h"
#include "tests/support/Fixture.h"

namespace {

// Builds n items titled T0, T1 and so on; an n of 0 gives an empty list. The items are returned as
// shared pointers, so a test can compare them with the subviews of the bar's controls.
std::vector<std::shared_ptr<XJTabBarItem>> makeItems(int n) {
    std::vector<std::shared_ptr<XJTabBarItem>> items;
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<XJTabBarItem>();
        item->setTitle(QStringLiteral("T%1").arg(i));
        items.push_back(item);
    }
    return items;
}

// Logs every index the bar reports to its delegate, in order, so a test can tell whether a
// selection reached the delegate and how many times.
class Recorder : public XJTabBarDelegate {
public:
    std::vector<int> clicked;
    void XJTabBarDidClickedAtIndex(XJTabBar&, int index) override { clicked.push_back(index); }
};

// A tab bar controller of five plain screens in a screen-sized window.
class TabBarTest : public lqtest::Fixture {
protected:
    // The window takes the main screen's bounds, so the four-inch mode is set before the window is
    // made. The layout pass comes last so that the bar and its controls have their frames before
    // any test reads them.
    void SetUp() override {
        Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        tabs = std::make_shared<XJTabBarController>();
        std::vector<std::shared_ptr<pf::ViewController>> roots;
        for (int i = 0; i < 5; ++i)
            roots.push_back(std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>()));
        tabs->setViewControllers(roots);
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        items = makeItems(5);
        tabs->xjTabBar()->setTabBarItems(items);
        window->layoutIfNeeded();
    }
    std::shared_ptr<pf::Window> window;
    std::shared_ptr<XJTabBarController> tabs;
    std::vector<std::shared_ptr<XJTabBarItem>> items;
};

}  // namespace

// Worked numbers: 320 points split five ways gives controls 64 wide, centred at 32 + 64 × i, that
// is 32, 96, 160, 224 and 288. Their centre y of 24.5 is half the bar's height of 49. Each
// control's tag is its index, and each item sits inside its own control.
TEST_F(TabBarTest, FiveControlsSplitTheBar) {
    auto bar = tabs->xjTabBar();
    EXPECT_EQ(bar->frame().width, 320);
    EXPECT_EQ(bar->frame().height, 49);
    EXPECT_EQ(bar->center().y, 568 - 24.0);
    ASSERT_EQ(bar->controls().size(), 5u);
    const double xs[] = {32, 96, 160, 224, 288};
    for (size_t i = 0; i < 5; ++i) {
        const auto& c = bar->controls()[i];
        EXPECT_EQ(c->frame().width, 64) << i;
        EXPECT_EQ(c->center().x, xs[i]) << i;
        EXPECT_EQ(c->center().y, 24.5) << i;
        EXPECT_EQ(c->tag(), static_cast<int>(i));
        EXPECT_EQ(items[i]->superview(), c.get());
    }
    EXPECT_TRUE(items[0]->selected());
    EXPECT_FALSE(items[1]->selected());
    // The platform's own bar is out of sight.
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(tabs->tabBar()->alpha(), 0);
}

// Handing the bar the same vector again must not rebuild anything: the control pointers compare
// equal, and selection 2 survives on the item and on the controller.
TEST_F(TabBarTest, SettingTheSameItemsKeepsControlsAndSelection) {
    auto bar = tabs->xjTabBar();
    bar->setSelectedIndex(2);
    const auto before = bar->controls();
    bar->setTabBarItems(items);
    EXPECT_EQ(bar->controls(), before);
    EXPECT_TRUE(items[2]->selected());
    EXPECT_EQ(tabs->selectedIndex(), 2);
}

// The taps go through the window at the bar's height, using the x centres from the layout test.
// The delegate is set only after the taps, so its log holds only the selections made through the
// controller. Setting the current index a second time must not report again.
TEST_F(TabBarTest, TapsSelectItemsAndTabs) {
    Recorder recorder;
    auto bar = tabs->xjTabBar();
    // A tap on the selected item (home) does nothing.
    window->tap({32, 568 - 24});
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // A tap on the fourth item selects it and its tab, and deselects the first.
    window->tap({224, 568 - 24});
    EXPECT_EQ(tabs->selectedIndex(), 3);
    EXPECT_TRUE(items[3]->selected());
    EXPECT_FALSE(items[0]->selected());
    // Back home through the controller.
    bar->setDelegate(&recorder);
    tabs->setXJTabBarSelectedIndex(0);
    EXPECT_EQ(recorder.clicked, std::vector<int>{0});
    tabs->setXJTabBarSelectedIndex(0);  // already there: nothing
    EXPECT_EQ(recorder.clicked, std::vector<int>{0});
}

// Hide and show are each called twice, and the centre still moves by exactly one bar height (49,
// not 98). While the bar is hidden, the platform bar's top is at 568 and the first subview fills
// the whole window. The completion of a zero-length animation runs only after advance(0.8), so the
// hide's duration has passed before show is called.
TEST_F(TabBarTest, HideAndShowMoveTheBarOnce) {
    auto bar = tabs->xjTabBar();
    const double y = bar->center().y;
    bool done = false;
    tabs->hideXJTabBarWithDuration(0.8);
    tabs->hideXJTabBarWithDuration(0.8);
    EXPECT_EQ(bar->center().y, y + 49);
    EXPECT_TRUE(tabs->isXJTabBarHidden());
    // The platform bar lies below the window and the content fills it.
    EXPECT_EQ(tabs->tabBar()->frame().y, 568);
    EXPECT_EQ(tabs->view()->subviews().front()->frame(), pf::Rect(0, 0, 320, 568));
    pf::View::animate(0, [] {}, [&](bool) { done = true; });
    advance(0.8);
    EXPECT_TRUE(done);
    tabs->showXJTabBarWithDuration(0.8);
    tabs->showXJTabBarWithDuration(0.8);
    EXPECT_EQ(bar->center().y, y);
    EXPECT_FALSE(tabs->isXJTabBarHidden());
    EXPECT_EQ(tabs->tabBar()->frame().maxY(), 568);
}

// The insets are top 4, left 15, bottom 10 and right 15 on a 64 by 49 item. The image therefore
// starts at x 15, y 4 and is 64 − 15 − 15 = 34 wide, and the title starts at 29, just under the
// 25-high image, across the full width. The item itself takes no touches, so a tap on it lands on
// its control.
TEST(XJTabBarItem, TitlesAndImagesFollowTheSelection) {
    auto item = std::make_shared<XJTabBarItem>(pf::Rect(0, 0, 64, 49));
    auto normal = pf::Image::filled({10, 10}, pf::Color::white());
    auto selected = pf::Image::filled({10, 10}, pf::Color::black());
    item->setImageItem(normal);
    item->setSelectedImage(selected);
    item->setTitle(QStringLiteral("首页"));
    item->setImageInsets({4, 15, 10, 15});
    item->setSelected(true);
    EXPECT_EQ(item->imageView()->image(), selected);
    // No selected title: the normal title stays.
    EXPECT_EQ(item->titleLabel()->text(), QStringLiteral("首页"));
    item->setSelected(false);
    EXPECT_EQ(item->imageView()->image(), normal);
    item->layoutSubviews();
    EXPECT_EQ(item->imageView()->frame(), pf::Rect(15, 4, 34, 25));
    EXPECT_EQ(item->titleLabel()->frame(), pf::Rect(0, 29, 64, 12));
    EXPECT_EQ(item->titleLabel()->textColor(), pf::Color::white());
    EXPECT_FALSE(item->isUserInteractionEnabled());
}

// The bar is built without a controller. Replacing three items with an empty list removes every
// control and leaves the bar with no subviews at all.
TEST(XJTabBarItem, EmptyItemListLeavesNoControls) {
    XJTabBar bar;
    bar.setTabBarItems(makeItems(3));
    EXPECT_EQ(bar.controls().size(), 3u);
    bar.setTabBarItems({});
    EXPECT_TRUE(bar.controls().empty());
    EXPECT_TRUE(bar.subviews().empty());
}
