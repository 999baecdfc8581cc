// The standard back item on the screens that show it: the green chevron with its insets, and what a
// tap on it does: a pushed screen leaves its stack, a modal stack's root closes the whole stack.
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/app/AppServices.h"
#include "src/attractions/GoToWhereController.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/attractions/LiveWhereDetailViewController.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/gallery/BeautyDiagramViewController.h"
#include "src/guides/RaidersRootViewController.h"
#include "src/guides/RaudersCategoryViewController.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/media/AudioRootViewController.h"
#include "src/member/CollectionViewController.h"
#include "src/member/FeedbackViewController.h"
#include "src/member/LoginViewController.h"
#include "src/member/MyMessageViewController.h"
#include "src/member/SettingController.h"
#include "src/news/NewsDetailViewController.h"
#include "src/news/NewsViewController.h"
#include "src/panorama/FullScreenRootViewController.h"
#include "src/routes/MapSearchController.h"
#include "src/routes/StepInfoViewController.h"
#include "src/search/SearchViewController.h"
#include "src/tools/ScanfWebViewController.h"
#include "src/topics/SpecialTopicInfoController.h"
#include "src/tours/TourLineDetailController.h"
#include "src/tours/ToursViewController.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "tests/support/NetFixture.h"

#include <functional>
#include <memory>

namespace {

using Make = std::function<std::shared_ptr<pf::ViewController>()>;

template <class Screen>
Make plain() {
    return [] { return std::make_shared<Screen>(); };
}

// Gives every case a window the size of the main screen, holding a navigation stack whose root is
// a bare view controller. Screens are pushed onto that stack or presented from its root.
class BackItemTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        // App services are installed before any screen is built, because the screens are made
        // inside the tests.
        installAppServices();
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        root = std::make_shared<pf::ViewController>();
        nav = std::make_shared<pf::NavigationController>(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // Layout is done once up front, so the stack's root has its frame before the first push.
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // The window, stack and root are released first. Then the fixture waits for the run loop
        // to go idle, so that work started by the screens ends before the network fixture tears
        // down.
        window.reset();
        nav.reset();
        root.reset();
        waitFor([] { return pf::runloop::busyCount() == 0; });
        NetFixture::TearDown();
    }
    // The screen's left item once it is on screen: the standard back item, or a failure.
    pf::Button* standardBackButton(pf::ViewController& screen) {
        // Layout comes first, so the screen's navigation item is set up once it is on screen.
        window->layoutIfNeeded();
        auto item = screen.navigationItem()->leftBarButtonItem();
        if (!item) {
            ADD_FAILURE() << "no left item";
            return nullptr;
        }
        // A left item that yields no button fails the case and returns null. The calling loop then
        // skips that case.
        pf::Button* button = itemButton(*item);
        if (!button) {
            ADD_FAILURE() << "the left item is not a button";
            return nullptr;
        }
        // The normal and highlighted states show the same "back" image, so a press does not change
        // the chevron.
        EXPECT_EQ(button->image(pf::ControlStateNormal), pf::Image::named("back"));
        EXPECT_EQ(button->image(pf::ControlStateHighlighted), pf::Image::named("back"));
        EXPECT_EQ(button->imageEdgeInsets(), (pf::EdgeInsets{10, 0, 8, 10}));
        return button;
    }
    // A finger on the middle of the button.
    void tap(pf::Button& button) {
        window->layoutIfNeeded();
        const pf::Rect b = button.bounds();
        // The middle of the button is converted into window coordinates by passing nullptr as the
        // target view, because the window taps in its own coordinates.
        window->tap(button.convertPoint({b.midX(), b.midY()}, nullptr));
    }

    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::ViewController> root;
    std::shared_ptr<pf::NavigationController> nav;
};

TEST_F(BackItemTest, APushedScreensBackItemTakesItOffItsStack) {
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"attraction list", plain<GoWhereViewController>()},
        {"hotel list", plain<LiveWhereViewController>()},
        {"attraction detail", [] { auto s = std::make_shared<GoWhereDetailViewController>(); s->setID("2001"); return s; }},
        {"older attraction detail", [] { auto s = std::make_shared<GoToWhereController>(); s->setID("2001"); return s; }},
        {"hotel detail", [] { auto s = std::make_shared<LiveWhereDetailViewController>(); s->setID("6001"); return s; }},
        {"tour lines", plain<ToursViewController>()},
        {"tour line", plain<TourLineDetailController>()},
        {"guides", [] { return std::make_shared<RaidersRootViewController>(QString::fromLatin1(RaidersRootViewController::layoutName)); }},
        {"guide category", [] { auto s = std::make_shared<RaudersCategoryViewController>(); s->setIndex(4); return s; }},
        {"guide article", [] { auto s = std::make_shared<RaudersDetailsViewController>(); s->setID(pf::Value("101470")); return s; }},
        {"news", plain<NewsViewController>()},
        {"news article", [] { auto s = std::make_shared<NewsDetailViewController>(); s->setSid(pf::Value("1")); return s; }},
        {"topic text", [] {
             auto s = std::make_shared<SpecialTopicInfoController>();
             s->setSpecialTopic(SpecialTopic::initWithDictionary(pf::Dictionary{{"id", "5001"}, {"name", "春"}}));
             return s;
         }},
        {"gallery", plain<BeautyDiagramRootViewController>()},
        {"gallery wall", plain<BeautyDiagramViewController>()},
        {"audio guides", plain<AudioRootViewController>()},
        {"panoramas", plain<FullScreenRootViewController>()},
        {"favourites", plain<CollectionViewController>()},
        {"feedback", plain<FeedbackViewController>()},
        {"messages", plain<MyMessageViewController>()},
        {"scanned page", plain<ScanfWebViewController>()},
        {"route search", plain<MapSearchController>()},
    };
    // Each case pushes the screen without animation, checks its back item, and taps it. It then
    // waits the stack's transition time plus 0.1 so the pop has ended before the stack is checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<pf::ViewController> screen = c.make();
        nav->pushViewController(screen, false);
        advance(1);
        pf::Button* back = standardBackButton(*screen);
        // The failure was already recorded, so the loop moves on to the next screen.
        if (!back) continue;
        tap(*back);
        advance(pf::NavigationController::transitionDuration + 0.1);
        // Only the root is left: the tap removed exactly the pushed screen.
        EXPECT_EQ(nav->topViewController(), root.get());
        EXPECT_EQ(nav->viewControllers().size(), 1u);
        // The stack returns to its root without animation, whether or not the tap popped it, so
        // each case starts from the same stack.
        nav->popToRootViewController(false);
    }
}

TEST_F(BackItemTest, AModalStacksRootClosesTheWholeStackWithItsBackItem) {
    const struct {
        const char* name;
        Make make;
    } cases[] = {
        {"settings", plain<SettingController>()},
        {"login", plain<LoginViewController>()},
        {"search", plain<SearchViewController>()},
        {"route steps", plain<StepInfoViewController>()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<pf::ViewController> screen = c.make();
        // The screen becomes the root of its own tool navigation stack, and that stack is
        // presented from the fixture's root.
        auto stack = std::make_shared<ToolNavigationController>(screen);
        root->presentViewController(stack, false);
        advance(1);
        pf::Button* back = standardBackButton(*screen);
        if (!back) continue;
        tap(*back);
        // The wait lasts the modal transition plus 0.1 seconds, so the dismissal has ended before
        // it is checked.
        advance(pf::ViewController::modalTransitionDuration + 0.1);
        // The whole presented stack is gone, not just one screen of it.
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // A stack still left on screen is dismissed without animation, so the next case can
        // present its own.
        if (root->presentedViewController()) root->dismissViewController(false);
    }
}

}  // namespace
