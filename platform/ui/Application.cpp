/*
 * Runs the application singleton's lifecycle and interface rotation. Launch stores the delegate,
 * builds the window from the main storyboard's initial controller, then calls the delegate's
 * launch and become-active callbacks; background and foreground each forward two delegate
 * callbacks in order. Rotation maps a device orientation to an interface orientation that the
 * delegate's mask allows, then resizes the key window inside an animation, telling the root
 * controller before, during and after. Reset clears the delegate and state so a later launch
 * starts from portrait.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Telephone.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controllers/Storyboard.h"

namespace pf {

// A function-local static: one instance, made on the first call and shared by every caller.
Application& Application::shared() {
    static Application a;
    return a;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const QString& mainStoryboard,
                         const Dictionary& options) {
    delegate_ = std::move(delegate);
    // With a null delegate, launch answers false before installing calls or building a window, and
    // delegate_ stays null, so the other methods do nothing.
    if (!delegate_) return false;
    // This desktop cannot call: "tel:" URLs show the number.
    telephone::installDesktopCalls();
    // Without a storyboard of that name the window is left to the delegate; a window the delegate
    // already set is kept and given the new root.
    if (auto storyboard = Storyboard::named(mainStoryboard)) {
        if (!delegate_->window) delegate_->window = std::make_shared<Window>();
        delegate_->window->setRootViewController(storyboard->instantiateInitialViewController());
    }
    // The delegate's answer is only returned: the window is shown and the active callback runs
    // whatever it says.
    const bool answer = delegate_->applicationDidFinishLaunchingWithOptions(*this, options);
    if (delegate_->window) delegate_->window->makeKeyAndVisible();
    delegate_->applicationDidBecomeActive(*this);
    return answer;
}

void Application::enterBackground() {
    if (!delegate_) return;
    delegate_->applicationWillResignActive(*this);
    delegate_->applicationDidEnterBackground(*this);
}

void Application::enterForeground() {
    if (!delegate_) return;
    delegate_->applicationWillEnterForeground(*this);
    delegate_->applicationDidBecomeActive(*this);
}

void Application::terminate() {
    if (delegate_) delegate_->applicationWillTerminate(*this);
}

bool Application::openURL(const QString& url) { return urls::openURL(url); }

bool Application::canOpenURL(const QString& url) const { return urls::canOpenURL(url); }

bool Application::handleOpenURL(const QString& url, const QString& sourceApplication, const Value& annotation) {
    if (!delegate_) return false;
    return delegate_->applicationOpenURL(*this, url, sourceApplication, annotation);
}

unsigned Application::supportedInterfaceOrientations() const {
    // Without a delegate only portrait is allowed.
    if (!delegate_) return OrientationMaskPortrait;
    // The delegate callback takes a non-const Application, hence the const_cast.
    return delegate_->applicationSupportedInterfaceOrientationsForWindow(const_cast<Application&>(*this),
                                                                         Window::keyWindow());
}

namespace {

// The interface orientation that follows a device orientation, with its mask; false for face up,
// face down and unknown.
bool interfaceFor(DeviceOrientation orientation, InterfaceOrientation* target, unsigned* mask) {
    switch (orientation) {
        case DeviceOrientation::Portrait: *target = InterfaceOrientation::Portrait; *mask = OrientationMaskPortrait; return true;
        case DeviceOrientation::PortraitUpsideDown:
            *target = InterfaceOrientation::PortraitUpsideDown;
            *mask = OrientationMaskPortraitUpsideDown;
            return true;
        // Device landscape left gives interface landscape right, and device landscape right gives
        // interface landscape left.
        case DeviceOrientation::LandscapeLeft:
            *target = InterfaceOrientation::LandscapeRight;
            *mask = OrientationMaskLandscapeRight;
            return true;
        case DeviceOrientation::LandscapeRight:
            *target = InterfaceOrientation::LandscapeLeft;
            *mask = OrientationMaskLandscapeLeft;
            return true;
        default: return false;
    }
}

}  // namespace

bool Application::rotate(DeviceOrientation orientation) {
    // The device orientation is recorded even when the interface does not follow, so
    // attemptRotationToDeviceOrientation can use it later.
    Device::current().setOrientation(orientation);
    InterfaceOrientation target;
    unsigned mask;
    if (!interfaceFor(orientation, &target, &mask)) return false;
    // With a delegate allowing only portrait, rotate(LandscapeLeft) records the device orientation
    // and answers false.
    if ((supportedInterfaceOrientations() & mask) == 0) return false;
    turnInterface(target);
    return true;
}

bool Application::attemptRotationToDeviceOrientation() {
    const InterfaceOrientation before = orientation_;
    InterfaceOrientation target;
    unsigned mask;
    const unsigned allowed = supportedInterfaceOrientations();
    if (interfaceFor(Device::current().orientation(), &target, &mask) && (allowed & mask) != 0) {
        turnInterface(target);
    } else {
        // Reached for face up, face down or unknown, or a disallowed device orientation: if the
        // current interface orientation is no longer allowed, it falls back to portrait. For
        // example, interface LandscapeLeft with portrait now the only allowed mask turns to
        // portrait and answers true.
        unsigned current = OrientationMaskPortrait;
        switch (orientation_) {
            case InterfaceOrientation::Portrait: current = OrientationMaskPortrait; break;
            case InterfaceOrientation::PortraitUpsideDown: current = OrientationMaskPortraitUpsideDown; break;
            case InterfaceOrientation::LandscapeLeft: current = OrientationMaskLandscapeLeft; break;
            case InterfaceOrientation::LandscapeRight: current = OrientationMaskLandscapeRight; break;
        }
        if ((allowed & current) == 0) turnInterface(InterfaceOrientation::Portrait);
    }
    return orientation_ != before;
}

void Application::turnInterface(InterfaceOrientation target) {
    // The same orientation makes no callbacks and no animation.
    if (target == orientation_) return;
    const InterfaceOrientation from = orientation_;
    // The orientation changes before the key window check, so with no key window the state changes
    // without any layout or callbacks.
    orientation_ = target;
    Window* window = Window::keyWindow();
    if (!window) return;
    ViewController* root = window->rootViewController();
    // With animations off the duration is 0.
    const double duration = View::areAnimationsEnabled() ? rotationDuration : 0.0;
    if (root) root->dispatchRotation(ViewController::RotationStep::Will, target, duration);
    const Rect screen = Screen::main().bounds();
    // Landscape swaps width and height: a 320 by 480 screen gives a 480 by 320 frame.
    const Rect turned = isLandscape(target) ? Rect{0, 0, screen.height, screen.width} : screen;
    // A weak reference lets the animation blocks skip the callbacks when the root controller is
    // gone by the time they run.
    Weak<ViewController> weakRoot(root);
    View::animate(
        duration,
        [window, turned, weakRoot, target, duration] {
            window->setFrame(turned);
            window->layoutIfNeeded();
            if (ViewController* r = weakRoot.get())
                r->dispatchRotation(ViewController::RotationStep::WillAnimate, target, duration);
        },
        [weakRoot, from](bool) {
            // The Did step gets the orientation turned from, with zero duration.
            if (ViewController* r = weakRoot.get()) r->dispatchRotation(ViewController::RotationStep::Did, from, 0);
        });
}

void Application::reset() {
    delegate_.reset();
    statusBarHidden_ = false;
    // The orientation is set directly: no window resize and no rotation callbacks.
    orientation_ = InterfaceOrientation::Portrait;
    networkActivity_ = false;
    badge_ = 0;
}

}  // namespace pf
