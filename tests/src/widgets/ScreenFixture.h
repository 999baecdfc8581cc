#pragma once
// Shared set-up of the screen-helper tests: a key window of the 4-inch screen on system 7.1, the
// screen additions installed, empty image caches; everything installed is undone afterwards.

#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Window.h"
#include "src/widgets/ScreenAdditions.h"
#include "tests/support/Fixture.h"

#include <QString>

#include <memory>

namespace screentest {

class ScreenFixture : public lqtest::Fixture {
protected:
    void SetUp() override {
        lqtest::Fixture::SetUp();
        pf::Screen::main().setFourInch(true);
        pf::Device::current().reset();
        pf::RemoteImageLoader::shared().clearMemory();
        installScreenAdditions();
        window = std::make_shared<pf::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::AlertView::dismissAll();
        window.reset();
        pf::ViewController::setTitleHook({});
        pf::Button::setHitTestHook({});
        pf::Nib::unregisterNib(QStringLiteral("ImageTitleContentCell"));
        pf::Device::current().reset();
        lqtest::Fixture::TearDown();
    }
    // A screen shown as the window's root.
    std::shared_ptr<pf::ViewController> shownScreen() {
        auto screen = std::make_shared<pf::ViewController>();
        window->setRootViewController(screen);
        window->layoutIfNeeded();
        return screen;
    }

    std::shared_ptr<pf::Window> window;
};

}  // namespace screentest
