#pragma once
// The nearby map in a navigation stack of a test window, against the loopback server with the
// demo data set (places, lists, details, tags) and its map service, the audio stand-in engine, and
// stand-in detail screens registered for the attraction ("10") and hotel ("11") models.

#include "platform/foundation/UrlOpener.h"
#include "platform/location/LocationSource.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/MapServices.h"
#include "platform/media/StandInAudioEngine.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/overlays/AlertView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controls/TextField.h"
#include "src/app/AppServices.h"
#include "src/screens/ContentModelRouting.h"
#include "src/nearby/SurroundingDataListViewController.h"
#include "src/nearby/SurroundingViewController.h"
#include "src/store/HotspotAll.h"
#include "tests/support/ScreenStackFixture.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nearbytest {

// The content server's paths that the nearby map asks.
inline const std::string kPlaces = "/api/place/list.jspx";
inline const std::string kAttractions = "/api/hotspot/list.jspx";
inline const std::string kHotels = "/api/tools/yp/hotel_list.jspx";
inline const std::string kDetail = "/api/content/detail.jspx";

// A detail screen stand-in: remembers the id it was opened with.
class DetailStandIn : public pf::ViewController {
public:
    DetailStandIn(QString model, pf::Value id) : model(std::move(model)), id(std::move(id)) {}
    QString model;
    pf::Value id;
};

class NearbyFixture : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        server.setDataDir(LQ_SOURCE_DIR "/resources/demo");
        pointAt(api(), "127.0.0.1");
        installAppServices();
        pf::LocationSource::shared().reset();
        pf::Screen::main().setFourInch(true);
        pf::RemoteImageLoader::shared().clearMemory();
        pf::StandInAudioEngine::reset();
        pf::StandInAudioEngine::install();
        pf::urls::setRecording(true);
        pf::urls::clearOpened();
        for (auto [destination, model] : {std::pair{ContentModelRouting::Destination::AttractionDetail, "10"},
                                          std::pair{ContentModelRouting::Destination::HotelDetail, "11"}}) {
            const QString m = QString::fromLatin1(model);
            ContentModelRouting::registerMaker(destination, [m](const pf::Value& id, const QString&) {
                return std::make_shared<DetailStandIn>(m, id);
            });
        }
    }
    void TearDown() override {
        closeWindow();
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::AttractionDetail, nullptr);
        ContentModelRouting::registerMaker(ContentModelRouting::Destination::HotelDetail, nullptr);
        pf::StandInAudioEngine::reset();
        pf::MapServices::reset();
        pf::LocationSource::shared().reset();
        ScreenStackFixture::TearDown();
    }

    // The configuration with the content server at `webApi`, probed at `reachabilityHost`.
    void pointAt(const QString& webApi, const QString& reachabilityHost) {
        configure({{"WebAPI", webApi},
                   {"Reachability Host", reachabilityHost},
                   {"Data File", "Net.sqlite"},
                   {"Map Tile URL", QString()},
                   {"Map Centre", "30.25 120.16"},
                   {"Nearby City Box", "30.16 120.05 30.34 120.27"},
                   {"Nearby Wider Box", "30.0 119.9 30.5 120.42"}});
    }
    // Nothing listens on port 9 of the loopback: requests there are refused.
    static QString closedApi() { return "http://127.0.0.1:9/api/"; }
    // The host and port of the running server, for a probe that succeeds.
    QString serverHost() const { return QUrl(origin()).authority(); }

    // The map pushed onto a navigation stack in a new window, its first requests on their way.
    std::shared_ptr<SurroundingViewController> push(std::shared_ptr<SurroundingViewController> screen = nullptr) {
        return ScreenStackFixture::show(screen ? std::move(screen) : std::make_shared<SurroundingViewController>());
    }
    // The same once its first answers are in.
    std::shared_ptr<SurroundingViewController> show(std::shared_ptr<SurroundingViewController> screen = nullptr) {
        screen = push(std::move(screen));
        settleAll();
        return screen;
    }

    // Runs until every request is answered, then lets animations finish.
    bool settleAll() {
        const bool ok = answered();
        advance(1.0);
        return ok && answered();
    }

    void tap(pf::View* view) {
        ASSERT_NE(view, nullptr);
        window->layoutIfNeeded();
        const pf::Rect b = view->convertRect(view->bounds(), nullptr);
        window->tap({b.midX(), b.midY()});
    }

    // Taps a bar item's view (its index among the right items, the rightmost first).
    void tapRightBarItem(pf::ViewController& screen, size_t index) {
        const auto& items = screen.navigationItem()->rightBarButtonItems();
        ASSERT_LT(index, items.size());
        tap(items[index]->customView().get());
    }
    // The result list that the bar's list item presents, laid out.
    SurroundingDataListViewController* openResultList(SurroundingViewController& screen) {
        tapRightBarItem(screen, 0);
        advance(1.0);
        auto* stack = dynamic_cast<pf::NavigationController*>(screen.presentedViewController());
        if (!stack) return nullptr;
        window->layoutIfNeeded();
        return dynamic_cast<SurroundingDataListViewController*>(stack->topViewController());
    }
    // The map as a hotel list opens it, with one hotel.
    static std::shared_ptr<SurroundingViewController> hotelListMap() {
        auto screen = std::make_shared<SurroundingViewController>();
        auto hotel = HotspotAll::initWithDictionary(pf::Dictionary{{"id", "6001"}, {"title", "渠湖国际大酒店"},
                                                                   {"lat", "30.25721"}, {"lng", "120.15603"},
                                                                   {"hotspotType", 6}});
        screen->setArray({pf::Value(std::static_pointer_cast<pf::Object>(hotel))});
        screen->setPhotoIndex(1);
        screen->setDistinguishIndex(6);
        return screen;
    }

    // Types into a text field as a user does: a tap on it, then the keys.
    void typeInto(pf::TextField* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        tap(field);
        window->typeText(text);
    }

    // Selects the pin of a title and answers its callout's content view.
    pf::View* openCallout(SurroundingViewController& screen, const QString& title) {
        HotelAnnotation* pin = pinTitled(screen, title);
        if (!pin) return nullptr;
        screen.mapView()->setCenterCoordinate(pin->coordinate());
        screen.mapView()->selectAnnotation(pin, false);
        window->layoutIfNeeded();
        auto* container = dynamic_cast<pf::CalloutView*>(screen.mapView()->visibleCallout());
        return container ? container->customView() : nullptr;
    }
    // The button among a view's subviews with that title.
    static pf::Button* buttonTitled(pf::View* view, const QString& title) {
        if (!view) return nullptr;
        for (const auto& v : view->subviews()) {
            auto* b = dynamic_cast<pf::Button*>(v.get());
            if (b && b->title() == title) return b;
        }
        return nullptr;
    }

    // The texts of every toast that the screen shows, in order.
    static std::vector<QString> toasts(pf::ViewController& screen) {
        std::vector<QString> out;
        for (const auto& v : screen.view()->subviews()) {
            auto* hud = dynamic_cast<pf::ProgressHUD*>(v.get());
            if (hud && hud->isShowing() && hud->labelText() != QStringLiteral("正在加载...")) out.push_back(hud->labelText());
        }
        return out;
    }

    // The form of each request to a path, in order.
    std::vector<devserver::Request> requestsTo(const std::string& path) const { return server.requestsTo(path); }

    // The kinds of the item pins on the map.
    static std::multiset<int> pinKinds(const SurroundingViewController& screen) {
        std::multiset<int> kinds;
        for (const auto& a : screen.mapView()->annotations()) {
            if (auto* h = dynamic_cast<HotelAnnotation*>(a.get())) kinds.insert(static_cast<int>(h->hotspotType.toInt()));
        }
        return kinds;
    }
    static HotelAnnotation* pinTitled(const SurroundingViewController& screen, const QString& title) {
        for (const auto& a : screen.mapView()->annotations()) {
            if (auto* h = dynamic_cast<HotelAnnotation*>(a.get()); h && h->title() == title) return h;
        }
        return nullptr;
    }
};

}  // namespace nearbytest
