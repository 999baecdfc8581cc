/*
 * Checks that the shared Application turns the interface only to orientations its delegate allows,
 * and that a turn resizes the window, the navigation stack and the screen inside it while calling
 * the screen's rotation hooks in order. SetUp resets the shared application, installs a
 * FlagDelegate whose flag switches between portrait only and every orientation, and puts a
 * TurningScreen inside a NavigationController as the window's root. TearDown resets both the
 * application and the device, so a device left on its side does not carry into the next test. The
 * device and the interface keep separate orientations: rotate turns the device even when the
 * interface stays, and attemptRotationToDeviceOrientation later brings the interface round to
 * where the device already is.
 */
#include "platform/ui/Application.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/ViewController.h"

#include "tests/platform/ui/UiTestSupport.h"

#include <QStringList>

namespace {

// An application delegate that allows every orientation while its flag is set.
class FlagDelegate : public pf::ApplicationDelegate {
public:
    bool fullScreen = false;
    unsigned applicationSupportedInterfaceOrientationsForWindow(pf::Application&, pf::Window*) override {
        return fullScreen ? pf::OrientationMaskAll : pf::OrientationMaskPortrait;
    }
};

// A screen that writes down the rotation calls with its view's size at each.
class TurningScreen : public pf::ViewController {
public:
    void willRotateToInterfaceOrientation(pf::InterfaceOrientation o, double duration) override {
        // Each hook records the orientation as a number, the duration and the view's size at that
        // moment, so the expected list shows whether the view had already been resized.
        calls << QStringLiteral("will %1 %2 %3").arg(static_cast<int>(o)).arg(duration).arg(size());
    }
    void willAnimateRotationToInterfaceOrientation(pf::InterfaceOrientation o, double duration) override {
        calls << QStringLiteral("animate %1 %2 %3").arg(static_cast<int>(o)).arg(duration).arg(size());
    }
    void didRotateFromInterfaceOrientation(pf::InterfaceOrientation from) override {
        calls << QStringLiteral("did %1 %2").arg(static_cast<int>(from)).arg(size());
    }
    // The view's bounds as "widthxheight", e.g. "320x568".
    QString size() { return QStringLiteral("%1x%2").arg(view()->bounds().width).arg(view()->bounds().height); }
    QStringList calls;
};

class RotationTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Reset before the new delegate is set, so nothing from an earlier test stays installed.
        pf::Application::shared().reset();
        delegate = std::make_shared<FlagDelegate>();
        pf::Application::shared().setDelegate(delegate);
        screen = std::make_shared<TurningScreen>();
        nav = std::make_shared<pf::NavigationController>(screen);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        pf::Application::shared().reset();
        pf::Device::current().reset();
        UiFixture::TearDown();
    }
    std::shared_ptr<FlagDelegate> delegate;
    std::shared_ptr<TurningScreen> screen;
    std::shared_ptr<pf::NavigationController> nav;
};

TEST_F(RotationTest, PortraitOnlyUnlessTheFlagAllowsMore) {
    auto& app = pf::Application::shared();
    // Refused by the portrait-only mask, yet the device orientation still changes, as the next two
    // checks show.
    EXPECT_FALSE(app.rotate(pf::DeviceOrientation::LandscapeLeft));
    EXPECT_EQ(pf::Device::current().orientation(), pf::DeviceOrientation::LandscapeLeft) << "the device turned";
    EXPECT_EQ(app.statusBarOrientation(), pf::InterfaceOrientation::Portrait) << "the interface did not";
    EXPECT_EQ(window->bounds(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_TRUE(screen->calls.isEmpty());

    // Once allowed, the interface follows the device where it already is.
    delegate->fullScreen = true;
    // Returns true because the interface changes: it turns to the device's LandscapeLeft as
    // LandscapeRight.
    EXPECT_TRUE(app.attemptRotationToDeviceOrientation());
    EXPECT_EQ(app.statusBarOrientation(), pf::InterfaceOrientation::LandscapeRight);
}

TEST_F(RotationTest, TheWindowAndItsScreensTurnWithTheCallsInOrder) {
    auto& app = pf::Application::shared();
    delegate->fullScreen = true;
    ASSERT_TRUE(app.rotate(pf::DeviceOrientation::LandscapeLeft));
    // The turn swaps the window's sides at once, 320x568 to 568x320, and the stack and screen
    // follow.
    EXPECT_EQ(window->bounds(), (pf::Rect{0, 0, 568, 320}));
    EXPECT_EQ(nav->view()->frame(), (pf::Rect{0, 0, 568, 320}));
    EXPECT_EQ(screen->view()->bounds().width, 568);
    advance(pf::Application::rotationDuration);
    const int right = static_cast<int>(pf::InterfaceOrientation::LandscapeRight);
    // The will call sees the old 320x568; animate and did see the new width, 568. The did call
    // names the orientation it turned from, portrait, printed as 0.
    EXPECT_EQ(screen->calls, (QStringList{QStringLiteral("will %1 0.3 320x568").arg(right),
                                          QStringLiteral("animate %1 0.3 568x%2").arg(right).arg(screen->view()->bounds().height),
                                          QStringLiteral("did 0 568x%1").arg(screen->view()->bounds().height)}));

    // The flag cleared: back to portrait although the device still lies on its side.
    screen->calls.clear();
    delegate->fullScreen = false;
    // Clearing the flag and asking again turns the interface back to portrait while the device
    // stays on its side; all three hooks run again.
    EXPECT_TRUE(app.attemptRotationToDeviceOrientation());
    advance(pf::Application::rotationDuration);
    EXPECT_EQ(app.statusBarOrientation(), pf::InterfaceOrientation::Portrait);
    EXPECT_EQ(window->bounds(), (pf::Rect{0, 0, 320, 568}));
    EXPECT_EQ(screen->calls.size(), 3);
    // The interface already matches what is allowed, so there is nothing to turn and the call
    // returns false.
    EXPECT_FALSE(app.attemptRotationToDeviceOrientation()) << "nothing more to do";
}

}  // namespace
