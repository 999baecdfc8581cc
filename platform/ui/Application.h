#pragma once
// Application: the process's one application object: its delegate, the launch (window and root
// screen from the main storyboard), the lifecycle calls, URL opening and hand-over, the status
// bar and the interface orientations the delegate allows.

#include "platform/foundation/Value.h"
#include "platform/ui/Device.h"
#include "platform/ui/Window.h"

#include <memory>

namespace pf {

class Application;

class ApplicationDelegate : public virtual Trackable {
public:
    std::shared_ptr<Window> window;

    virtual bool applicationDidFinishLaunchingWithOptions(Application& app, const Dictionary& options) { return true; }
    virtual void applicationWillResignActive(Application& app) {}
    virtual void applicationDidEnterBackground(Application& app) {}
    virtual void applicationWillEnterForeground(Application& app) {}
    virtual void applicationDidBecomeActive(Application& app) {}
    virtual void applicationWillTerminate(Application& app) {}
    virtual bool applicationHandleOpenURL(Application& app, const QString& url) { return false; }
    virtual bool applicationOpenURL(Application& app, const QString& url, const QString& sourceApplication,
                                    const Value& annotation) {
        return applicationHandleOpenURL(app, url);
    }
    virtual unsigned applicationSupportedInterfaceOrientationsForWindow(Application& app, Window* window) {
        return OrientationMaskPortrait;
    }
};

class Application {
public:
    static Application& shared();

    ApplicationDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }

    // Launches: the delegate's window gets the initial screen of `mainStoryboard` (when there is
    // such a storyboard), the delegate is told that launching finished, and the window becomes
    // key and visible. Answers the delegate's answer. From then on "tel:" URLs show the number
    // (platform/ui/Telephone.h).
    bool launch(std::shared_ptr<ApplicationDelegate> delegate, const QString& mainStoryboard = QStringLiteral("Main"),
                const Dictionary& options = {});
    Window* keyWindow() const { return Window::keyWindow(); }

    void enterBackground();
    void enterForeground();
    void terminate();

    // Opening URLs with the system, and URLs handed to this application.
    bool openURL(const QString& url);
    bool canOpenURL(const QString& url) const;
    bool handleOpenURL(const QString& url, const QString& sourceApplication = {}, const Value& annotation = {});

    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false) { statusBarHidden_ = hidden; }
    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
    void setNetworkActivityIndicatorVisible(bool on) { networkActivity_ = on; }
    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int n) { badge_ = n; }

    // The orientations allowed now: the delegate's answer for the key window.
    unsigned supportedInterfaceOrientations() const;
    // Turns the device; the interface follows when the orientation is allowed (answers whether
    // it did). Turning the interface turns the key window: its bounds become the turned screen
    // (568 × 320 points in landscape on the 4-inch screen), the views of its screens follow, and
    // the visible view controllers hear willRotate, then willAnimateRotation (inside the rotation's
    // animation, once their views have the new size) and, when it is over, didRotate.
    bool rotate(DeviceOrientation orientation);
    // Brings the interface in line with the device and the orientations allowed now: it follows
    // the device where allowed, and goes back to portrait when its orientation is no longer
    // allowed. Answers whether it turned.
    bool attemptRotationToDeviceOrientation();
    static constexpr double rotationDuration = 0.3;

    // Forgets the delegate and state (tests).
    void reset();

private:
    void turnInterface(InterfaceOrientation target);

    std::shared_ptr<ApplicationDelegate> delegate_;
    bool statusBarHidden_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool networkActivity_ = false;
    int badge_ = 0;
};

}  // namespace pf
