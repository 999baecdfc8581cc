#pragma once
// The attraction and hotel lists in a navigation stack of a test window, against the loopback
// content server, with the filter-tag files in Documents and the device's position from the
// process's location source.

#include "platform/foundation/PropertyList.h"
#include "platform/location/LocationSource.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/attractions/BaseHotSpotViewController.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDomain.h"
#include "tests/src/net/NetFixture.h"

#include <QDir>
#include <QStringList>

#include <map>
#include <memory>
#include <string>

namespace liststest {

constexpr const char* kAttractions = "/api/hotspot/list.jspx";
constexpr const char* kHotels = "/api/tools/yp/hotel_list.jspx";

using Form = std::map<std::string, std::string>;

class HotSpotListFixture : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        pf::LocationSource::shared().reset();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
    }
    void TearDown() override {
        window.reset();
        nav.reset();
        pf::LocationSource::shared().reset();
        NetFixture::TearDown();
    }

    // The screen pushed onto a navigation stack in a new window.
    template <class Screen>
    Screen* show() {
        window = std::make_shared<pf::Window>(pf::Screen::main().bounds());
        nav = std::make_shared<pf::NavigationController>(std::make_shared<pf::ViewController>());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto screen = std::make_shared<Screen>();
        nav->pushViewController(screen, false);
        window->layoutIfNeeded();
        return screen.get();
    }

    // Writes Documents/NAME.plist with the three tag lists, each a list of (name, value).
    using Tags = std::vector<std::pair<QString, QString>>;
    static void writeTags(const QString& name, const Tags& areas, const Tags& features, const Tags& tags) {
        auto list = [](const Tags& items) {
            pf::Array out;
            for (const auto& [n, v] : items) out.push_back(pf::Dictionary{{"name", n}, {"value", v}});
            return pf::Value(out);
        };
        const pf::Dictionary file{{"areaList", list(areas)}, {"feaList", list(features)}, {"tagList", list(tags)}};
        const QString path = QDir(SysConfig::getSandboxStoragePath()).filePath(name + ".plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(file), path));
    }

    // The form fields of the list requests, in order.
    std::vector<Form> listForms(const char* path) const {
        std::vector<Form> out;
        for (const auto& r : server.requestsTo(path)) out.emplace_back(r.form.begin(), r.form.end());
        return out;
    }
    // Waits until the server has seen `count` list requests and every answer is in.
    bool listSettled(const char* path, size_t count) {
        return waitFor([&] { return server.requestsTo(path).size() >= count && pf::runloop::busyCount() == 0; });
    }

    static QStringList titles(const BaseHotSpotViewController& screen) {
        QStringList out;
        for (const pf::Value& r : screen.dataSource()) out << r.as<BaseDomain>()->value("title").toString();
        return out;
    }

    std::shared_ptr<pf::Window> window;
    std::shared_ptr<pf::NavigationController> nav;
};

}  // namespace liststest
