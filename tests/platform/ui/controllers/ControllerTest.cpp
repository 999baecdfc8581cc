// View controllers: lifecycle, navigation stacks, tabs, modal presentation, layouts by name and
// the application's launch.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WebView.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/controllers/TabBarController.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// A screen that writes down its lifecycle calls.
class Screen : public ViewController {
public:
    // The name prefixes every entry, e.g. "a:load", so several screens can share one list and a
    // test can compare their whole interleaved order; with a null log, note writes nothing.
    explicit Screen(QString name, QStringList* log, QString nib = {}) : ViewController(nib), name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const QString& what) {
        if (log_) *log_ << name_ + ":" + what;
    }
    QString name_;
    // Not owned: it points at a list kept by whoever made the screen.
    QStringList* log_;
};

class ControllerTest : public uitest::UiFixture {
protected:
    // Undoes process-wide state the tests change: the shared application, the "Test" storyboard,
    // the "TestLayout" nib and the title hook. Left in place, these would carry into the next
    // test.
    void TearDown() override {
        Application::shared().reset();
        Storyboard::unregisterStoryboard("Test");
        Nib::unregisterNib("TestLayout");
        ViewController::setTitleHook({});
        uitest::UiFixture::TearDown();
    }
    // Every screen made here logs into the fixture's one list.
    std::shared_ptr<Screen> screen(const QString& name) { return std::make_shared<Screen>(name, &log); }
    QStringList log;
};

TEST_F(ControllerTest, RootScreenLoadsOnceAndAppearsWithTheWindow) {
    auto hidden = std::make_shared<Window>();
    auto a = screen("a");
    // The window is not key yet, so setting the root loads the view at once, but appearance waits
    // for makeKeyAndVisible.
    hidden->setRootViewController(a);
    EXPECT_EQ(log, (QStringList{"a:load"}));
    hidden->makeKeyAndVisible();
    EXPECT_EQ(log, (QStringList{"a:load", "a:willAppear", "a:didAppear"}));
    // The root view takes the window's bounds and passes events on to its controller as its next
    // responder.
    EXPECT_EQ(a->view()->frame(), hidden->bounds());
    EXPECT_EQ(a->view()->nextResponder(), a.get());
    EXPECT_TRUE(a->isVisible());
}

TEST_F(ControllerTest, PushAndPopRunTheLifecycleAndFinishOnTheClock) {
    auto root = screen("root");
    auto nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    log.clear();
    auto next = screen("next");
    next->setTitle("Next");
    // An animated push loads the new screen and sends only the two will calls at once; the did
    // calls wait for the transition.
    nav->pushViewController(next, true);
    EXPECT_EQ(log, (QStringList{"next:load", "root:willDisappear", "next:willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    EXPECT_EQ(nav->topViewController(), next.get());
    EXPECT_EQ(next->navigationController(), nav.get());
    // Moving the test clock by the transition's length ends it; mid(3) skips the three entries
    // already checked.
    advance(NavigationController::transitionDuration);
    EXPECT_EQ(log.mid(3), (QStringList{"root:didDisappear", "next:didAppear"}));
    // The covered root's view leaves the hierarchy once the push ends.
    EXPECT_EQ(root->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "Next");
    ASSERT_NE(nav->navigationBar()->backButton(), nullptr);

    // The bar's back button pops.
    log.clear();
    // Layout first, so the back button has a frame; its centre, converted with a null view, is in
    // the window coordinates that tap takes.
    window->layoutIfNeeded();
    Button* back = nav->navigationBar()->backButton();
    window->tap(back->convertPoint(back->bounds().center(), nullptr));
    advance(NavigationController::transitionDuration);
    // A pop mirrors a push: both will calls come at the tap, and both did calls after the clock.
    EXPECT_EQ(log, (QStringList{"next:willDisappear", "root:willAppear", "next:didDisappear", "root:didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(next->parentViewController(), nullptr);
}

TEST_F(ControllerTest, BarShowsTheTopItemsTitleViewAndButtons) {
    auto root = screen("root");
    auto nav = std::make_shared<NavigationController>(root);
    window->setRootViewController(nav);
    int taps = 0;
    auto right = std::make_shared<BarButtonItem>(QStringLiteral("筛选"), BarButtonItemStyle::Plain);
    // The action counts taps, so the tap below shows that the bar's right view is wired to this
    // item.
    right->addAction([&](BarButtonItem&) { ++taps; });
    root->navigationItem()->setRightBarButtonItem(right);
    auto titleView = std::make_shared<View>(Rect{0, 0, 136, 44});
    // A 136-point title view is centred in the 320-point bar: (320 - 136) / 2 = 92.
    root->navigationItem()->setTitleView(titleView);
    NavigationBar* bar = nav->navigationBar();
    window->layoutIfNeeded();
    // The bar lies under a 20-point status bar and is 44 high.
    EXPECT_EQ(bar->frame(), (Rect{0, 20, 320, 44}));
    EXPECT_EQ(bar->titleViewShown(), titleView.get());
    EXPECT_EQ(titleView->frame(), (Rect{92, 0, 136, 44}));
    ASSERT_EQ(bar->rightViews().size(), 1u);
    View* rv = bar->rightViews()[0];
    // The right view ends NavigationBar::margin short of the bar's right edge at 320.
    EXPECT_EQ(rv->frame().maxX(), 320 - NavigationBar::margin);
    window->tap(rv->convertPoint(rv->bounds().center(), nullptr));
    EXPECT_EQ(taps, 1);
    // A screen with its own left item shows no back button.
    auto second = screen("second");
    // A screen's own left item takes the back button's place, so after the push the bar has one
    // left view and no back button.
    second->navigationItem()->setLeftBarButtonItem(std::make_shared<BarButtonItem>(QStringLiteral("x"), BarButtonItemStyle::Plain));
    nav->pushViewController(second, false);
    EXPECT_EQ(bar->backButton(), nullptr);
    EXPECT_EQ(bar->leftViews().size(), 1u);
}

TEST_F(ControllerTest, EdgeSwipePopsOnlyWhereTheBackButtonShowsOrTheDelegateIsCleared) {
    auto nav = std::make_shared<NavigationController>(screen("root"));
    window->setRootViewController(nav);
    auto custom = screen("custom");
    custom->navigationItem()->setLeftBarButtonItem(std::make_shared<BarButtonItem>(QStringLiteral("<"), BarButtonItemStyle::Plain));
    nav->pushViewController(custom, false);
    // A drag from x 5, at the left edge. The custom left item leaves no back button, so the stack
    // keeps both screens.
    window->drag({5, 300}, {250, 300});
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // With the recognizer's delegate cleared, the same drag pops; advance(1) gives the pop time to
    // finish.
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    window->drag({5, 300}, {250, 300});
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(ControllerTest, ScrollViewUnderTheBarGetsItsInsets) {
    struct ListScreen : ViewController {
        // The screen's view is the scroll view itself, with 2000 points of content on a 568-point
        // screen.
        void loadView() override {
            auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 568});
            scroll->setContentSize({320, 2000});
            setView(scroll);
        }
    };
    auto list = std::make_shared<ListScreen>();
    auto plain = std::make_shared<ListScreen>();
    // This screen opts out, so its inset stays 0 after the push below.
    plain->setAutomaticallyAdjustsScrollViewInsets(false);
    auto nav = std::make_shared<NavigationController>(list);
    window->setRootViewController(nav);
    auto* scroll = static_cast<ScrollView*>(list->view());
    // Under the bar the top inset is 20 for the status bar + 44 for the bar = 64, and the offset
    // is -64 so the content starts just below the bar.
    EXPECT_EQ(scroll->contentInset().top, 64);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    nav->pushViewController(plain, false);
    EXPECT_EQ(static_cast<ScrollView*>(plain->view())->contentInset().top, 0);
}

TEST_F(ControllerTest, AWebViewThatFillsTheScreenHasItsPageInsetBelowTheBar) {
    struct PageScreen : ViewController {
        // With asView the web view becomes the screen's view; otherwise it is the first of two
        // subviews of a plain root. top is its y and shortens it by the same amount.
        PageScreen(bool asView, double top) : asView(asView), top(top) {}
        void loadView() override {
            auto web = std::make_shared<WebView>(Rect{0, top, 320, 568 - top});
            if (asView) {
                setView(web);
                return;
            }
            auto root = std::make_shared<View>(Rect{0, 0, 320, 568});
            root->addSubview(web);
            root->addSubview(std::make_shared<View>(Rect{0, 0, 10, 10}));
            setView(root);
        }
        // Finds the web view where loadView put it: the view itself, or the root's front subview.
        WebView* web() { return asView ? static_cast<WebView*>(view()) : static_cast<WebView*>(view()->subviews().front().get()); }
        bool asView;
        double top;
    };
    // Each case gives where the web view sits, whether the screen adjusts insets, and the top
    // inset expected on the page's scroll view. That inset is 64 when the web view starts at y 0
    // under the bar, and 0 when it already starts at 64 or adjusting is off.
    const struct {
        const char* name;
        bool asView;
        double top;
        bool adjusts;
        double inset;
    } cases[] = {
        {"the web view is the screen's view", true, 0, true, 64},
        {"the first subview, from the top", false, 0, true, 64},
        {"the first subview, already below the bar", false, 64, true, 0},
        {"a screen that does not adjust", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        // Each case puts a fresh stack in as the window's root, and the trace names the failing
        // case.
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<PageScreen>(c.asView, c.top);
        screen->setAutomaticallyAdjustsScrollViewInsets(c.adjusts);
        auto nav = std::make_shared<NavigationController>(screen);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        ScrollView* page = screen->web()->scrollView();
        EXPECT_EQ(page->contentInset().top, c.inset);
        // The offset follows the inset, -64 or 0, so the page's top shows first.
        EXPECT_EQ(page->contentOffset().y, -c.inset);
    }
}

TEST_F(ControllerTest, TabsSwitchScreensAndTheirAppearance) {
    auto tab = std::make_shared<TabBarController>();
    auto first = screen("first"), second = screen("second");
    first->setTitle("一");
    second->setTitle("二");
    tab->setViewControllers({first, second});
    window->setRootViewController(tab);
    // The content view is the first subview of the tab controller's view. The bar is 49 high at
    // the bottom: 568 - 49 = 519.
    EXPECT_EQ(tab->contentView(), tab->view()->subviews()[0].get());
    EXPECT_EQ(tab->tabBar()->frame(), (Rect{0, 568 - 49, 320, 49}));
    // Only the first screen, selected by default, loads and appears; the second loads when it is
    // first selected.
    EXPECT_EQ(log, (QStringList{"first:load", "first:willAppear", "first:didAppear"}));
    log.clear();
    tab->setSelectedIndex(1);
    // A tab switch has no transition: the new screen loads, then both will calls and both did
    // calls come at once.
    EXPECT_EQ(log, (QStringList{"second:load", "first:willDisappear", "second:willAppear", "first:didDisappear",
                                "second:didAppear"}));
    EXPECT_EQ(second->tabBarController(), tab.get());
    EXPECT_EQ(first->view()->superview(), nullptr);
    // A tap on the first item goes back.
    window->layoutIfNeeded();
    // A tap on the first item's control, in window coordinates, selects index 0 and its tab bar
    // item again.
    Control* item = tab->tabBar()->itemControl(0);
    window->tap(item->convertPoint(item->bounds().center(), nullptr));
    EXPECT_EQ(tab->selectedIndex(), 0);
    EXPECT_EQ(tab->tabBar()->selectedItem(), first->tabBarItem());
}

TEST_F(ControllerTest, ModalStackIsPresentedAndDismissedWithItsRoot) {
    auto home = screen("home");
    window->setRootViewController(home);
    log.clear();
    auto search = screen("search");
    auto modal = std::make_shared<NavigationController>(search);
    bool presented = false;
    // The completion runs only when the modal transition ends.
    home->presentViewController(modal, true, [&] { presented = true; });
    EXPECT_EQ(home->presentedViewController(), modal.get());
    // search is the stack's root, yet it reports home, which presented its stack, as its
    // presenter.
    EXPECT_EQ(search->presentingViewController(), home.get());
    // The modal stack's view goes on top of the window's subviews at once.
    EXPECT_EQ(window->subviews().back().get(), modal->view());
    EXPECT_FALSE(presented);
    advance(ViewController::modalTransitionDuration);
    EXPECT_TRUE(presented);
    // The presenter's didDisappear comes last, after the new screen has appeared.
    EXPECT_EQ(log, (QStringList{"search:load", "home:willDisappear", "search:willAppear", "search:didAppear",
                                "home:didDisappear"}));
    // A screen inside the stack dismisses the whole stack.
    log.clear();
    // Dismissing from a screen inside the stack takes the whole stack down; the presented
    // controller stays set until the transition ends.
    search->dismissViewController(true);
    EXPECT_EQ(home->presentedViewController(), modal.get());  // until the transition ends
    advance(ViewController::modalTransitionDuration);
    EXPECT_EQ(home->presentedViewController(), nullptr);
    EXPECT_EQ(modal->view()->superview(), nullptr);
    EXPECT_EQ(log, (QStringList{"search:willDisappear", "home:willAppear", "search:didDisappear", "home:didAppear"}));
}

TEST_F(ControllerTest, TitleGoesThroughTheHookWhenThereIsOne) {
    auto s = screen("s");
    s->setTitle("plain");
    EXPECT_EQ(s->navigationItem()->title(), "plain");
    // Once a hook is set, setTitle hands the title to it instead of setting the item's title;
    // titles of 13 characters or more get a 320-point title view.
    ViewController::setTitleHook([](ViewController& vc, const QString& title) {
        if (title.size() < 13) vc.navigationItem()->setTitle(title);
        else vc.navigationItem()->setTitleView(std::make_shared<View>(Rect{0, 0, 320, 44}));
    });
    // 13 characters fail size() < 13, so the item keeps its earlier title and gains a title view.
    s->setTitle(QString(13, 'x'));
    EXPECT_EQ(s->navigationItem()->title(), "plain");
    EXPECT_NE(s->navigationItem()->titleView(), nullptr);
}

TEST_F(ControllerTest, LayoutsByNameBuildScreensAndConnectTheirOwner) {
    struct Owned : ViewController {
        using ViewController::ViewController;
        View* outlet = nullptr;
    };
    struct Woken : View {
        bool woke = false;
        void awakeFromNib() override { woke = true; }
    };
    // The factory gets the controller that loads the layout as its owner, fills that controller's
    // outlet, and returns the top-level views, root first.
    Nib::registerNib("TestLayout", [](Responder* owner) {
        auto root = std::make_shared<View>(Rect{0, 0, 320, 568});
        auto inner = std::make_shared<Woken>();
        inner->setTag(5);
        root->addSubview(inner);
        if (auto* o = dynamic_cast<Owned*>(owner)) o->outlet = inner.get();
        return std::vector<std::shared_ptr<View>>{root};
    });
    auto vc = std::make_shared<Owned>("TestLayout");
    // The controller was made with the layout's name, so this view() call builds its view from the
    // registered factory.
    View* v = vc->view();
    ASSERT_NE(vc->outlet, nullptr);
    EXPECT_EQ(v->viewWithTag(5), vc->outlet);
    // awakeFromNib ran on the built subview.
    EXPECT_TRUE(static_cast<Woken*>(vc->outlet)->woke);
    // An unknown layout gives a plain view and a log line.
    auto missing = std::make_shared<ViewController>("NoSuchLayout");
    EXPECT_NE(missing->view(), nullptr);
    EXPECT_TRUE(logging::captured().join("\n").contains("NoSuchLayout"));
}

TEST_F(ControllerTest, ApplicationLaunchesTheMainStoryboardIntoAKeyWindow) {
    struct Delegate : ApplicationDelegate {
        bool launched = false;
        QString url;
        bool full = false;
        bool applicationDidFinishLaunchingWithOptions(Application&, const Dictionary&) override {
            // True only if the storyboard's initial scene is already the window's root when the
            // delegate hears of the launch.
            launched = window && window->rootViewController();
            return true;
        }
        bool applicationHandleOpenURL(Application&, const QString& u) override {
            url = u;
            return true;
        }
        unsigned applicationSupportedInterfaceOrientationsForWindow(Application&, Window*) override {
            // The mask the application checks before a rotation, as the calls at the end show.
            return full ? OrientationMaskAll : OrientationMaskPortrait;
        }
    };
    QStringList sceneLog;
    // Scenes are registered by name under the storyboard "Test"; each factory makes a Screen that
    // logs into sceneLog.
    Storyboard::registerScene("Test", "Home", [&](Storyboard&) { return std::make_shared<Screen>("home", &sceneLog); });
    Storyboard::registerScene("Test", "Other", [&](Storyboard&) { return std::make_shared<Screen>("other", &sceneLog); });
    Storyboard::setInitialScene("Test", "Home");
    auto delegate = std::make_shared<Delegate>();
    // The launch makes the delegate's window key and shows the initial scene, which runs its whole
    // lifecycle.
    EXPECT_TRUE(Application::shared().launch(delegate, "Test"));
    EXPECT_TRUE(delegate->launched);
    EXPECT_EQ(Application::shared().keyWindow(), delegate->window.get());
    EXPECT_EQ(sceneLog, (QStringList{"home:load", "home:willAppear", "home:didAppear"}));
    // The root's storyboard builds any other registered scene by name; an unknown name gives null.
    auto other = delegate->window->rootViewController()->storyboard()->instantiateViewController("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Storyboard::named("Test")->instantiateViewController("Nothing"), nullptr);
    // The URL reaches the delegate unchanged.
    EXPECT_TRUE(Application::shared().handleOpenURL("wb123://auth"));
    EXPECT_EQ(delegate->url, "wb123://auth");
    // The portrait-only mask refuses landscape. Once full allows every orientation the same turn
    // succeeds, and a device turned LandscapeLeft gives the interface LandscapeRight.
    EXPECT_FALSE(Application::shared().rotate(DeviceOrientation::LandscapeLeft));
    delegate->full = true;
    EXPECT_TRUE(Application::shared().rotate(DeviceOrientation::LandscapeLeft));
    EXPECT_EQ(Application::shared().statusBarOrientation(), InterfaceOrientation::LandscapeRight);
}

}  // namespace
