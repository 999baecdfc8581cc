#include "platform/ui/Application.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/ui/Telephone.h"
#include "platform/ui/controllers/Storyboard.h"

namespace pf {

Application& Application::shared() {
    static Application a;
    return a;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const QString& mainStoryboard,
                         const Dictionary& options) {
    delegate_ = std::move(delegate);
    if (!delegate_) return false;
    // This desktop cannot call: "tel:" URLs show the number.
    telephone::installDesktopCalls();
    if (auto storyboard = Storyboard::named(mainStoryboard)) {
        if (!delegate_->window) delegate_->window = std::make_shared<Window>();
        delegate_->window->setRootViewController(storyboard->instantiateInitialViewController());
    }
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
    if (!delegate_) return OrientationMaskPortrait;
    return delegate_->applicationSupportedInterfaceOrientationsForWindow(const_cast<Application&>(*this),
                                                                         Window::keyWindow());
}

bool Application::rotate(DeviceOrientation orientation) {
    Device::current().setOrientation(orientation);
    InterfaceOrientation target;
    unsigned mask;
    switch (orientation) {
        case DeviceOrientation::Portrait: target = InterfaceOrientation::Portrait; mask = OrientationMaskPortrait; break;
        case DeviceOrientation::PortraitUpsideDown:
            target = InterfaceOrientation::PortraitUpsideDown;
            mask = OrientationMaskPortraitUpsideDown;
            break;
        case DeviceOrientation::LandscapeLeft:
            target = InterfaceOrientation::LandscapeRight;
            mask = OrientationMaskLandscapeRight;
            break;
        case DeviceOrientation::LandscapeRight:
            target = InterfaceOrientation::LandscapeLeft;
            mask = OrientationMaskLandscapeLeft;
            break;
        default: return false;
    }
    if ((supportedInterfaceOrientations() & mask) == 0) return false;
    orientation_ = target;
    return true;
}

void Application::reset() {
    delegate_.reset();
    statusBarHidden_ = false;
    orientation_ = InterfaceOrientation::Portrait;
    networkActivity_ = false;
    badge_ = 0;
}

}  // namespace pf
