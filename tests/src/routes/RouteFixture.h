#pragma once
// The route screens in a navigation stack of a test window, against the loopback server with the
// demo city's map service mounted, the map kit configured for it and the device's position from
// the process's location source.

#include "devserver/MapService.h"
#include "platform/location/LocationSource.h"
#include "platform/map/CoordinateConverter.h"
#include "platform/map/MapServices.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/render/Renderer.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "src/app/AppServices.h"
#include "tests/support/ScreenStackFixture.h"
#include "tests/support/Printers.h"

#include <QDir>
#include <QString>

#include <memory>
#include <ostream>
#include <vector>


namespace routetest {

// The default fix (the city centre) in map coordinates, and destinations of the demo city.
inline pf::LocationCoordinate2D userFix() { return pf::CoordinateConverter::fromDevice({30.25, 120.16}); }
constexpr pf::LocationCoordinate2D kLakeHotel{30.25721, 120.15603};  // 渠湖国际大酒店
constexpr pf::LocationCoordinate2D kOldTown{30.20456, 120.16508};    // 渠江古镇

class RouteFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        ASSERT_TRUE(devserver::map::MapService::mount(server, LQ_SOURCE_DIR "/resources/demo"));
        configureMap({});
        pf::LocationSource::shared().reset();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
    }
    void TearDown() override {
        closeWindow();
        pf::MapServices::reset();
        pf::LocationSource::shared().reset();
        ScreenStackFixture::TearDown();
    }

    // The configuration of the content server and the map services on this server; without
    // `tiles` the maps draw no tiles (and ask for none).
    void configureMap(const pf::Array& installedApps, bool tiles = false) {
        const QString o = origin();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Map Tile URL", tiles ? o + "/map/tile/{z}/{x}/{y}@2x.png" : QString()},
                   {"Map Route Server", o + "/map/osrm/"},
                   {"Map Transit Server", o + "/map/otp/"},
                   {"Map Geocoder Server", o + "/map/nominatim/"},
                   {"Map Web Navigation URL", o + "/map/navi"},
                   {"Map App Scheme", "lanqumap"},
                   {"Map Callback Host", "mapsdk.lanqu.example"},
                   {"Map Centre", "30.25 120.16"},
                   {"Installed App Schemes", pf::Value(installedApps)}});
        installAppServices();
    }

    // With LQ_SCREENSHOT_DIR set, the window as drawn now is written there under `name` (the
    // README's pictures of the route screens come from the tests).
    void writeShot(const char* name) {
        const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        window->layoutIfNeeded();
        QDir().mkpath(dir);
        pf::Renderer::renderWindow(*window).save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 70);
    }

    // The texts of every toast that the screen has shown, in order.
    static std::vector<QString> toasts(pf::ViewController& screen) {
        std::vector<QString> out;
        for (const auto& v : screen.view()->subviews()) {
            if (auto* hud = dynamic_cast<pf::ProgressHUD*>(v.get())) out.push_back(hud->labelText());
        }
        return out;
    }
};

}  // namespace routetest
