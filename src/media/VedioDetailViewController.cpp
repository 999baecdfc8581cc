#include "src/media/VedioDetailViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/media/Singleton.h"
#include "src/widgets/AppOrientation.h"
#include "src/widgets/RequestWait.h"

VedioDetailViewController::VedioDetailViewController() { setHidesBottomBarWhenPushed(true); }

void VedioDetailViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(true, true);
    view()->setBackgroundColor(pf::Color{0.695, 0.831, 0.498, 1});
    apporientation::setFullScreen(true);
    pf::runloop::postMain(pf::deliveryTo(this, [](VedioDetailViewController& self) {
        self.initJZPlayer();
    }));
}

void VedioDetailViewController::viewWillDisappear(bool animated) {
    pf::ViewController::viewWillDisappear(animated);
    apporientation::setFullScreen(false);
    // Leaving the screen stops the clip and its clocks; the device this screen turned goes back to
    // portrait, and the interface with it.
    if (jzPlayer_) jzPlayer_->shutDown();
    if (pf::Device::isLandscape(pf::Device::current().orientation()))
        pf::Application::shared().rotate(pf::DeviceOrientation::Portrait);
    pf::Application::shared().attemptRotationToDeviceOrientation();
}

void VedioDetailViewController::initJZPlayer() {
    if (jzPlayer_) return;
    const pf::Rect screen = pf::Screen::main().bounds();
    jzPlayer_ = std::make_shared<JZVideoPlayerView>(pf::Rect{0, 0, screen.width, screen.height}, vedioURL_);
    jzPlayer_->setDelegate(this);
    view()->addSubview(jzPlayer_);
    jzPlayer_->play();
}

void VedioDetailViewController::playerViewZoomButtonClicked(JZVideoPlayerView&) {
    const pf::DeviceOrientation now = pf::Device::current().orientation();
    pf::Application::shared().rotate(pf::Device::isLandscape(now) ? pf::DeviceOrientation::Portrait
                                                                  : pf::DeviceOrientation::LandscapeLeft);
}

void VedioDetailViewController::playerViewDidFailToLoad(JZVideoPlayerView&) { requestwait::showFailure(*this); }

void VedioDetailViewController::JZOnBackBtn() {
    if (pf::NavigationController* nav = navigationController()) nav->popViewController(true);
}

void VedioDetailViewController::willRotateToInterfaceOrientation(pf::InterfaceOrientation orientation, double) {
    if (!jzPlayer_) return;
    const double w = view()->frame().width, h = view()->frame().height;
    // Upright, the player is as tall as the screen: 568 on the 4-inch screen, 480 on the 3.5-inch
    // one, where a taller player would hold its bottom bar under the screen's edge (out of sight
    // and out of reach) until the turn ends.
    const double uprightHeight = pf::Screen::main().bounds().height;
    pf::View::animate(0, [this, orientation, w, h, uprightHeight] {
        switch (orientation) {
            case pf::InterfaceOrientation::LandscapeLeft: jzPlayer_->setFrame({0, 0, h, w}); break;
            case pf::InterfaceOrientation::LandscapeRight:
                str = Singleton::GetInstance().singleValue;
                if (str == QLatin1String("fullscreen")) {
                    jzPlayer_->setFrame({0, 0, h, w});
                    Singleton::GetInstance().singleValue = QStringLiteral("Nonfullscreen");
                } else {
                    jzPlayer_->setFrame({0, 0, w, h});
                }
                break;
            case pf::InterfaceOrientation::Portrait: jzPlayer_->setFrame({0, 0, h, uprightHeight}); break;
            case pf::InterfaceOrientation::PortraitUpsideDown: break;
        }
    });
}

void VedioDetailViewController::didRotateFromInterfaceOrientation(pf::InterfaceOrientation) {
    // Whatever the turn, the player ends up filling the screen's view.
    if (jzPlayer_) {
        jzPlayer_->setFrame(view()->bounds());
        jzPlayer_->setNeedsLayout();
    }
}
