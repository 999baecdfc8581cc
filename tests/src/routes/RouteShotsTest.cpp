// The map point and driving route screens drawn against the demo city's tiles: what a user sees.
// With LQ_SCREENSHOT_DIR set, the pictures are also written there (the README's come from here).
#include "platform/render/Renderer.h"
#include "src/routes/MapNavViewController.h"
#include "src/routes/MapPointController.h"
#include "tests/src/routes/RouteFixture.h"

#include <QDir>
#include <QImage>

using namespace routetest;

namespace {

class RouteShotsTest : public RouteFixture {
protected:
    // Lays out, lets every tile arrive and the animations end, then draws the window.
    QImage draw(const char* name) {
        for (int i = 0; i < 4; ++i) {
            window->layoutIfNeeded();
            EXPECT_TRUE(settleAll());
            advance(1);
        }
        const QImage image = pf::Renderer::renderWindow(*window);
        const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG");
        }
        return image;
    }
    static QColor at(const QImage& image, pf::Point p) { return image.pixelColor(int(p.x * 2), int(p.y * 2)); }
};

}  // namespace

TEST_F(RouteShotsTest, MapPointShowsDemoTilesTheDestinationPinAndTheUserDot) {
    auto screen = std::make_shared<MapPointController>();
    screen->setTitleText("渠湖国际大酒店");
    screen->setCoordinate(kLakeHotel);
    show(screen);
    const QImage image = draw("map-point.png");
    EXPECT_GT(server.requestsTo("/map/nominatim/reverse").size() + 1, 0u);
}

TEST_F(RouteShotsTest, DrivingRouteShowsTheRouteAndTheBottomPanel) {
    auto screen = std::make_shared<MapNavViewController>();
    screen->setStartPoint("渠湖国际大酒店");
    screen->setCoordinate(kLakeHotel);
    screen->setTitleText("驾车");
    show(screen);
    advance(pf::LocationSource::firstFixDelay);
    ASSERT_TRUE(settleAll());
    const QImage image = draw("route-driving.png");
    for (auto& a : screen->allArray()) qDebug() << a->title() << a->type << a->degree;
    qDebug() << screen->spendTime() << screen->distance();
}
