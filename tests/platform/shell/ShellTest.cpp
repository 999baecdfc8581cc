#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/Shell.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A window with one control at (100, 100, 80, 40) that counts its touch-up-inside actions.
class ShellTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        auto root = std::make_shared<pf::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->setBackgroundColor(pf::Color::white());
        control = std::make_shared<pf::Control>(pf::Rect(100, 100, 80, 40));
        control->setBackgroundColor(pf::Color::rgb(89, 167, 58));
        control->addAction(pf::ControlEventTouchUpInside, [this](pf::Control&) { ++taps; });
        root->view()->addSubview(control);
    }
    int run(const QStringList& lines, QString* error = nullptr) { return pf::shell::runScriptLines(*window, lines, error); }

    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::Control> control;
    int taps = 0;
};

}  // namespace

TEST_F(ShellTest, TapsReachTheControlUnderThePointOnly) {
    EXPECT_EQ(run({"tap 140 120", "tap 10 10", "tap 179 139", "# a comment", ""}), 0);
    EXPECT_EQ(taps, 2);
}

TEST_F(ShellTest, BadLinesStopWithTheirLineNumber) {
    const struct {
        const char* line;
        const char* why;
    } cases[] = {
        {"tap 1", "expected: tap X Y"},
        {"tap a b", "expected: tap X Y"},
        {"drag 1 2 3", "expected: drag"},
        {"wait -1", "expected: wait"},
        {"type", "expected: type TEXT"},
        {"key", "expected: key NAME"},
        {"key Nokey", "expected: key NAME"},
        {"pinch 1 2", "expected: pinch X Y SCALE"},
        {"pinch 1 2 0", "expected: pinch X Y SCALE"},
        {"fly 1 2", "unknown command"},
        {"walk 1", "expected: walk SEED STEPS"},
        {"walk one 5", "expected: walk SEED STEPS"},
        {"walk 1 -5", "expected: walk SEED STEPS"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(run({"tap 140 120", c.line, "tap 140 120"}, &error), 2) << c.line;
        EXPECT_TRUE(error.startsWith("line 2: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
    }
    // Each case ran its first line only.
    EXPECT_EQ(taps, static_cast<int>(std::size(cases)));
}

TEST_F(ShellTest, WaitMovesTheAppClockAndShotWritesTheScreen) {
    bool fired = false;
    pf::after(2.0, [&] { fired = true; });
    const QString file = QDir(pf::home::path()).filePath("shots/one.png");
    EXPECT_EQ(run({"wait 1.5"}), 0);
    EXPECT_FALSE(fired);
    EXPECT_EQ(run({"wait 0.5", "shot " + file}), 0);
    EXPECT_TRUE(fired);
    QImage image(file);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(640, 1136));
    // The control's green at its centre, white elsewhere.
    EXPECT_EQ(image.pixelColor(280, 240), QColor(89, 167, 58));
    EXPECT_EQ(image.pixelColor(20, 600), QColor(255, 255, 255));
}

TEST_F(ShellTest, ARelativeShotGoesIntoTheShotFolderByItsFileName) {
    const QDir home(pf::home::path());
    const QString folder = home.filePath("pictures");
    const QString elsewhere = home.filePath("elsewhere/absolute.png");
    struct Case {
        QString line;
        QString written;
    };
    const Case cases[] = {
        {"shot docs/home.png", folder + "/home.png"},
        {"shot a/b/deep.png", folder + "/deep.png"},
        {"shot bare.png", folder + "/bare.png"},
        {"shot " + elsewhere, elsewhere},
    };
    pf::shell::setShotFolder(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(run({c.line}), 0);
        EXPECT_FALSE(QImage(c.written).isNull());
    }
    pf::shell::setShotFolder(QString());
    // The three relative shots and nothing else.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3);
}

TEST_F(ShellTest, OpenPushesAStoryboardSceneOntoTheStackOnTop) {
    struct Scene : pf::ViewController {
        explicit Scene(QString name) { setTitle(std::move(name)); }
    };
    pf::Storyboard::registerScene("ShellTest", "Root", [](pf::Storyboard&) {
        auto tabs = std::make_shared<pf::TabBarController>();
        tabs->setViewControllers({std::make_shared<pf::NavigationController>(std::make_shared<Scene>("first")),
                                  std::make_shared<pf::NavigationController>(std::make_shared<Scene>("second"))});
        return tabs;
    });
    pf::Storyboard::registerScene("ShellTest", "Detail", [](pf::Storyboard&) { return std::make_shared<Scene>("detail"); });
    pf::Storyboard::registerScene("ShellTest", "Stack", [](pf::Storyboard&) {
        return std::make_shared<pf::NavigationController>(std::make_shared<Scene>("modal"));
    });
    pf::Storyboard::setInitialScene("ShellTest", "Root");
    auto root = pf::Storyboard::named("ShellTest")->instantiateInitialViewController();
    window->setRootViewController(root);
    auto* tabs = dynamic_cast<pf::TabBarController*>(root.get());
    ASSERT_NE(tabs, nullptr);
    tabs->setSelectedIndex(1);

    // A screen goes onto the selected tab's stack; a stack of its own is presented.
    EXPECT_EQ(run({"open Detail", "wait 1"}), 0);
    auto* second = dynamic_cast<pf::NavigationController*>(tabs->selectedViewController());
    ASSERT_EQ(second->viewControllers().size(), 2u);
    EXPECT_EQ(second->topViewController()->title(), "detail");
    EXPECT_EQ(run({"open Stack", "wait 1", "open Detail", "wait 1"}), 0);
    auto* modal = dynamic_cast<pf::NavigationController*>(tabs->presentedViewController());
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->viewControllers().size(), 2u);  // the second "Detail" went onto the presented stack

    QString error;
    EXPECT_EQ(run({"open Nowhere"}, &error), 2);
    EXPECT_TRUE(error.contains("no such scene")) << error.toStdString();
    EXPECT_EQ(run({"open"}, &error), 2);
    EXPECT_TRUE(error.contains("expected: open SCENE")) << error.toStdString();
    window->setRootViewController(nullptr);
    pf::Storyboard::unregisterStoryboard("ShellTest");
}

namespace {

// A screen for random walks: a control that counts taps, a scroll view, and controls that no
// finger can reach (hidden, see-through, covered, off screen), each counting what reaches it.
struct WalkScreen {
    int reached = 0;     // taps on the visible control
    int unreachable = 0; // taps on any of the others
    std::shared_ptr<pf::ScrollView> list;
};

std::shared_ptr<pf::Control> counter(const pf::Rect& frame, int* count) {
    auto c = std::make_shared<pf::Control>(frame);
    c->addAction(pf::ControlEventTouchUpInside, [count](pf::Control&) { ++*count; });
    return c;
}

void buildWalkScreen(pf::View& root, WalkScreen& screen) {
    root.addSubview(counter({20, 80, 120, 60}, &screen.reached));
    auto hidden = counter({180, 80, 120, 60}, &screen.unreachable);
    hidden->setHidden(true);
    root.addSubview(hidden);
    auto clear = counter({180, 160, 120, 60}, &screen.unreachable);
    clear->setAlpha(0);
    root.addSubview(clear);
    root.addSubview(counter({20, 160, 120, 60}, &screen.unreachable));
    root.addSubview(std::make_shared<pf::View>(pf::Rect(10, 150, 140, 80)));  // covers the one below it
    root.addSubview(counter({20, 700, 120, 60}, &screen.unreachable));       // below the screen
    screen.list = std::make_shared<pf::ScrollView>(pf::Rect(0, 260, 320, 300));
    screen.list->setContentSize({320, 2000});
    root.addSubview(screen.list);
}

}  // namespace

TEST_F(ShellTest, AWalkTapsAndDragsOnlyWhatAFingerCanReach) {
    WalkScreen screen;
    buildWalkScreen(*window->rootViewController()->view(), screen);
    const QStringList moves = pf::shell::randomWalk(*window, 7, 120);
    EXPECT_EQ(screen.unreachable, 0);
    EXPECT_GT(screen.reached, 0);
    EXPECT_GT(taps, 0);  // the fixture's control
    EXPECT_TRUE(std::any_of(moves.begin(), moves.end(), [](const QString& m) { return m.startsWith("drag "); }));
    EXPECT_GT(screen.list->contentOffset().y + screen.list->contentOffset().x, 0.0) << "a drag moved the list";
}

TEST_F(ShellTest, AWalkIsFixedByItsSeed) {
    // Each seed's walk over the same screen, twice; different seeds walk differently.
    QStringList first;
    for (const uint64_t seed : {0ull, 1ull, 42ull, 18446744073709551615ull}) {
        SCOPED_TRACE(seed);
        QStringList walks[2];
        for (QStringList& moves : walks) {
            WalkScreen screen;
            auto root = std::make_shared<pf::ViewController>();
            window->setRootViewController(root);
            buildWalkScreen(*root->view(), screen);
            moves = pf::shell::randomWalk(*window, seed, 30);
        }
        EXPECT_EQ(walks[0].size(), 60);  // a move and a pause each step
        EXPECT_EQ(walks[0], walks[1]);
        if (first.isEmpty()) first = walks[0];
        else EXPECT_NE(walks[0], first);
    }
}

TEST_F(ShellTest, AWalkGoesBackThroughTheBarsBackButton) {
    auto nav = std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>());
    window->setRootViewController(nav);
    for (int i = 0; i < 6; ++i) nav->pushViewController(std::make_shared<pf::ViewController>(), false);
    // Nothing else on these screens takes a touch: the walk can only go back.
    const QStringList moves = pf::shell::randomWalk(*window, 3, 20);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_GE(moves.filter(QRegularExpression("^tap ")).size(), 6);
    window->setRootViewController(nullptr);
}

namespace {

// A camera that reads frame after frame with no pause between reads, as a loaded machine does when
// a read takes longer than the frame interval: a read is always under way.
struct BusyCamera {
    std::atomic<bool> on{true};
    static void read(const std::shared_ptr<BusyCamera>& camera) {
        if (!camera->on) return;
        std::weak_ptr<BusyCamera> weak = camera;
        pf::runloop::backgroundRepeating([] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }, [weak] {
            if (auto c = weak.lock()) read(c);
        });
    }
};

}  // namespace

// `idle` checks that every wait of the screen has ended: the frames a camera reads again and again
// are no wait (the check once caught a read started between two of its turns), and a spinner left
// turning once nothing is in flight any more is one that never ends.
TEST_F(ShellTest, IdleLetsACameraReadFrameAfterFrameAndFailsASpinnerLeftTurning) {
    auto camera = std::make_shared<BusyCamera>();
    BusyCamera::read(camera);
    QString error;
    EXPECT_EQ(run({"idle"}, &error), 0) << error.toStdString();
    camera->on = false;
    ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));

    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setFrame({145, 300, 30, 30});
    window->rootViewController()->view()->addSubview(spinner);
    spinner->startAnimating();
    EXPECT_EQ(run({"tap 140 120", "idle"}, &error), 2);
    EXPECT_TRUE(error.startsWith("line 2: a wait is still shown")) << error.toStdString();
}
