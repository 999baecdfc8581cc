#pragma once
// The editorial screens (guides, topics, news, search) against the loopback content server: the
// configuration points the content interface and the search server at it, the app's start-up
// additions are installed, and a screen is shown on a navigation stack of a window, or the whole
// tab shell (the shared screen-stack fixture).

#include "platform/foundation/UrlOpener.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "src/app/AppServices.h"
#include "tests/support/ScreenStackFixture.h"

#include <map>
#include <memory>
#include <string>

namespace editorialtest {

using lqtest::Fields;

class EditorialFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Search Server", origin() + "/"}});
        installAppServices();
    }
    void TearDown() override {
        closeWindow();
        pf::Screen::main().setFourInch(true);
        ScreenStackFixture::TearDown();
    }

    // The title the navigation bar shows: the item's title, or the text of a label as its title view.
    static QString shownTitle(pf::ViewController& screen) {
        if (auto* label = dynamic_cast<pf::Label*>(screen.navigationItem()->titleView().get())) return label->text();
        return screen.navigationItem()->title();
    }
};

}  // namespace editorialtest
