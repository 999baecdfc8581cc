/*
 * Prepares each tools test against the loopback server. SetUp points every configured address at a
 * path under origin() and installs the app services, so screens shown afterwards talk to the test
 * server. It also fixes the screen at four inches and gives the camera a factory that yields no
 * feed. TearDown closes the window, waits for the run loop to go idle, then resets the camera and
 * screen size before the base teardown. alert() and alertText() read the topmost alert.
 */
#pragma once
// The travel tools against the loopback server: every address and key of the tools' configuration
// points at its stand-in there, the app's start-up additions are installed, and a screen can be
// shown on a navigation stack of a window (or the whole tab shell).

#include "platform/camera/CameraSource.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/Screen.h"
#include "src/app/AppServices.h"
#include "tests/support/ScreenStackFixture.h"
#include "tests/support/Printers.h"

#include <QStringList>

#include <map>
#include <memory>
#include <ostream>
#include <string>


namespace toolstest {

constexpr const char* kWeatherKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kBusKey = "fedcba9876543210fedcba9876543210";
constexpr const char* kTrainKey = "00112233445566778899aabbccddeeff";
constexpr const char* kFlightKey = "ffeeddccbbaa99887766554433221100";
// The paths that tests answer and count; kContentList serves both the directory and the coach
// station lists.
constexpr const char* kWeatherPath = "/weather-data/weather/index";
constexpr const char* kContentList = "/api/content/list.jspx";

using lqtest::Fields;

class ToolsFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        // Four inches is the default every test starts from; a test that changes it relies on
        // TearDown setting it back.
        pf::Screen::main().setFourInch(true);
        const QString o = origin();
        configure({{"WebAPI", api()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"Weather Service", o + "/weather-data"},
                   {"Weather Key", kWeatherKey},
                   {"Older Weather Site", o + "/weather-site/"},
                   {"Weather City Code", "10199010"},
                   {"Push Server", o + "/push"},
                   {"Bus Service", o + "/bus-data"},
                   {"Bus Key", kBusKey},
                   {"Bus Site", o + "/bus-site"},
                   {"Authority Site", o + "/"},
                   {"Train Site", o + "/train-site"},
                   {"Flight Site", o + "/flight-site"},
                   {"Weibo Page", o + "/weibo/lanqu.html"},
                   {"Travel Data Service", o + "/travel-data"},
                   {"Train Key", kTrainKey},
                   {"Flight Key", kFlightKey}});
        installAppServices();
        pf::CameraSource::shared().reset();
        // The factory returns an empty pointer, so any screen that asks for a camera gets no feed.
        pf::CameraSource::shared().setDeviceFactory([] { return std::unique_ptr<pf::CameraFeed>(); });
    }
    void TearDown() override {
        closeWindow();
        // Waits for pending run-loop work to end, so nothing left from this test runs after the
        // camera and screen are reset; the result of the wait is not checked.
        waitFor([] { return pf::runloop::busyCount() == 0; });
        pf::CameraSource::shared().reset();
        pf::Screen::main().setFourInch(true);
        ScreenStackFixture::TearDown();
    }

    static pf::AlertView* alert() { return pf::AlertView::topAlert(); }
    // Gives "title|message", or an empty string when no alert is up, so a comparison with expected
    // text fails instead of crashing.
    static QString alertText() {
        pf::AlertView* a = alert();
        return a ? a->title() + "|" + a->message() : QString();
    }
};

}  // namespace toolstest
