#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/Shell.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Fixture.h"

#include <QDir>
#include <QImage>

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
        {"fly 1 2", "unknown command"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(run({"tap 140 120", c.line, "tap 140 120"}, &error), 2) << c.line;
        EXPECT_TRUE(error.startsWith("line 2: ")) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << error.toStdString();
    }
    // Each case ran its first line only.
    EXPECT_EQ(taps, 6);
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
