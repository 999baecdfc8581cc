// The map point and route screens drawn with the demo city's tiles: what a user sees. With
// LQ_SCREENSHOT_DIR set, the pictures are also written there (the README's come from here).
#include "platform/render/Renderer.h"
#include "src/routes/MapNavViewController.h"
#include "src/routes/MapPointController.h"
#include "src/routes/MapSearchController.h"
#include "tests/src/routes/RouteFixture.h"

#include <QDir>
#include <QImage>

using namespace routetest;

namespace {

class RouteShotsTest : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        configureMap({}, true);
    }
    // Lets every tile arrive and every animation end, then draws the window.
    QImage draw(const char* name) {
        for (int i = 0; i < 4; ++i) {
            window->layoutIfNeeded();
            EXPECT_TRUE(answered());
            advance(1);
        }
        const QImage image = pf::Renderer::renderWindow(*window);
        const QString dir = qEnvironmentVariable("LQ_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            image.save(QDir(dir).filePath(QString::fromLatin1(name)), "PNG", 70);
        }
        return image;
    }
    static QColor at(const QImage& image, pf::Point p) { return image.pixelColor(int(p.x * 2), int(p.y * 2)); }
    static pf::Point onScreen(pf::MapView& map, pf::LocationCoordinate2D c) { return map.convertCoordinateToPoint(c, nullptr); }
    // How many of the pixels around a point are near a colour.
    static int near(const QImage& image, pf::Point p, QColor colour, int radius = 4, int tolerance = 40) {
        int n = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const QColor c = image.pixelColor(int(p.x * 2) + dx, int(p.y * 2) + dy);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <= tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }
};

const QColor kWater(170, 211, 242);
const QColor kDestinationRed(224, 49, 49);
const QColor kUserBlue(30, 120, 230);

}  // namespace

TEST_F(RouteShotsTest, MapPointShowsDemoTilesTheDestinationPinAndTheUserDot) {
    auto screen = std::make_shared<MapPointController>();
    screen->setTitleText("渠湖国际大酒店");
    screen->setCoordinate(kLakeHotel);
    show(screen);
    const QImage image = draw("map-point.png");
    pf::MapView& map = *screen->mapView();
    // The demo tiles: the lake is water.
    EXPECT_GT(near(image, onScreen(map, {30.2480, 120.1480}), kWater), 60);
    EXPECT_FALSE(server.requestsTo("/map/tile/13/6830/3373@2x.png").empty());
    // The destination's pin stands on its point, its callout above it.
    const pf::Point pin = onScreen(map, kLakeHotel);
    EXPECT_GE(near(image, {pin.x, pin.y - 14}, kDestinationRed), 25);
    pf::View* callout = map.visibleCallout();
    ASSERT_NE(callout, nullptr);
    EXPECT_LT(callout->convertRect(callout->bounds(), nullptr).maxY(), pin.y - 20);
    // The user's dot in the middle: the map follows the user.
    const pf::Point user = onScreen(map, userFix());
    EXPECT_NEAR(user.x, 160, 1);
    EXPECT_NEAR(user.y, 284, 1);
    EXPECT_GT(near(image, user, kUserBlue, 3), 20);
}

TEST_F(RouteShotsTest, DrivingRouteShowsTheRouteAndTheBottomPanel) {
    const pf::LocationCoordinate2D tower{30.23352, 120.14781};  // 望渠塔, south of the lake
    auto screen = std::make_shared<MapNavViewController>();
    screen->setStartPoint("望渠塔");
    screen->setCoordinate(tower);
    screen->setTitleText("驾车");
    show(screen);
    advance(pf::LocationSource::firstFixDelay);
    ASSERT_TRUE(answered());
    const QImage image = draw("route-driving.png");
    pf::MapView& map = *screen->mapView();
    // The line runs along the lakeside road: blue over the road.
    const QColor line = at(image, onScreen(map, {30.24400, 120.15554}));
    EXPECT_GT(line.blue(), line.red() + 80);
    EXPECT_GT(line.blue(), line.green() + 40);
    // Where the route turns, a step point on the line.
    ASSERT_EQ(screen->gotoArray().size(), 4u);
    const pf::Point turn = onScreen(map, screen->gotoArray()[2]->coordinate());
    EXPECT_EQ(at(image, turn), QColor(Qt::white));
    EXPECT_GT(near(image, turn, QColor(28, 111, 209), 12), 20);
    // The panel with the time, the length and the button.
    EXPECT_EQ(at(image, {160, 560}), QColor(Qt::white));
    EXPECT_EQ(screen->timeLabel()->text(), "0小时5分钟");
    EXPECT_EQ(screen->distanceLabel()->text(), "2.68公里");
    const pf::Rect button = screen->navButton()->convertRect(screen->navButton()->bounds(), nullptr);
    EXPECT_EQ(button, pf::Rect(260, 503, 60, 20));
    EXPECT_GT(near(image, {button.midX() - 20, button.midY()}, QColor(28, 111, 209), 3), 20);
}

// The route search and the walking and transit routes (their pictures written only with
// LQ_SCREENSHOT_DIR).
TEST_F(RouteShotsTest, SearchWalkingAndTransitScreensDraw) {
    auto search = std::make_shared<MapSearchController>();
    search->setTitleText("渠江古镇");
    search->setCoordinate(kOldTown);
    show(search);
    const QImage form = draw("route-search.png");
    // The white card of the two fields, from the user's place to the destination, under the bar.
    EXPECT_EQ(search->startPoint()->text(), "当前位置");
    EXPECT_EQ(search->endPoint()->text(), "渠江古镇");
    const pf::Rect card = search->startPoint()->superview()->convertRect(search->startPoint()->superview()->bounds(), nullptr);
    EXPECT_GE(card.y, 64);
    EXPECT_EQ(at(form, {card.maxX() - 60, card.midY() - 10}), QColor(Qt::white));
    // The three green mode buttons below it, each with its title.
    pf::View* modes = search->topView();
    ASSERT_EQ(modes->subviews().size(), 3u);
    QStringList titles;
    for (const auto& sub : modes->subviews()) {
        auto* button = dynamic_cast<pf::Button*>(sub.get());
        ASSERT_NE(button, nullptr);
        titles << button->title();
        const pf::Rect onScreen = button->convertRect(button->bounds(), nullptr);
        EXPECT_GT(onScreen.y, card.maxY());
        EXPECT_GT(near(form, {onScreen.x + 4, onScreen.midY()}, QColor(89, 167, 58), 2, 30), 20);
    }
    EXPECT_EQ(titles, (QStringList{"公交", "驾车", "步行"}));
    for (const char* mode : {"步行", "公交"}) {
        auto screen = std::make_shared<MapNavViewController>();
        screen->setStartPoint("渠江古镇");
        screen->setCoordinate(kOldTown);
        screen->setTitleText(QString::fromUtf8(mode));
        show(screen);
        advance(pf::LocationSource::firstFixDelay);
        ASSERT_TRUE(answered());
        const QImage image = draw(std::string(mode) == "步行" ? "route-walking.png" : "route-transit.png");
        EXPECT_FALSE(screen->allArray().empty());
        EXPECT_EQ(screen->navView(), nullptr);
    }
}
