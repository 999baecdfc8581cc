/*
 * Tests the home screen inside the app's tab shell: the tab bar's items and colour, the slideshow
 * and tiles in four-inch and shorter screen modes, slide taps routed by model and link key, the
 * content model routing table, the tag lists written as property lists, and the first location
 * fix. The HomeTest fixture answers the slideshow and tag list paths on the loopback server,
 * installs the app services and registers three routing makers that return an OpenedScreen naming
 * destination and id. Each test then calls show, which sets the screen mode before opening the app
 * and finding the home page on top. TearDown closes the window and resets the location source and
 * screen mode so one test's state does not reach the next.
 */
#include "platform/foundation/PropertyList.h"
#include "platform/location/LocationSource.h"
#include "platform/map/CoordinateConverter.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "src/app/AppServices.h"
#include "src/widgets/XJTabBarController.h"
#include "src/config/AppCache.h"
#include "src/screens/ContentModelRouting.h"
#include "src/home/HomeRootViewController.h"
#include "tests/support/ScreenStackFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <set>

namespace {

// Four slides: a hotel (model 11) whose own id differs from its linkKey, an attraction (10), a
// tour line (13), and an attraction with an empty attr, with image urls on the loopback host.
const char* kSlides = R"({"list":[
  {"imgKey":"http://127.0.0.1:9/a.jpg","modelId":"11","id":"77","attr":[{"linkKey":"6001"}]},
  {"imgKey":"http://127.0.0.1:9/b.jpg","modelId":"10","attr":[{"linkKey":"2001"}]},
  {"imgKey":"http://127.0.0.1:9/c.jpg","modelId":"13","attr":[{"linkKey":"9"}]},
  {"imgKey":"http://127.0.0.1:9/d.jpg","modelId":"10","attr":[]}]})";

// A screen that records the id it was opened with.
class OpenedScreen : public pf::ViewController {
public:
    // what holds "destination:id", as formatted by the makers registered in SetUp.
    explicit OpenedScreen(QString what) : what(std::move(what)) {}
    QString what;
};

// The app's tab shell with the home page in a window, against the loopback content server.
class HomeTest : public lqtest::ScreenStackFixture {
protected:
    void SetUp() override {
        ScreenStackFixture::SetUp();
        // Reset so fixes from an earlier test's log do not feed this one.
        pf::LocationSource::shared().reset();
        server.answer("POST", "/api/raiders/ad/list.jspx", devserver::Answer::json(kSlides));
        // One area in areaList, the value the tag file test reads back.
        server.answer("POST", "/api/dandt/list.jspx", devserver::Answer::json(R"({"areaList":[{"id":101,"name":"湖滨区"}],"feaList":[],"tagList":[]})"));
        installAppServices();
        for (auto d : {ContentModelRouting::Destination::HotelDetail, ContentModelRouting::Destination::AttractionDetail,
                       ContentModelRouting::Destination::TourLineDetail}) {
            // Each maker formats the destination's integer value and the id; the slide cases
            // expect HotelDetail as 1 and AttractionDetail as 2, as in "1:6001".
            ContentModelRouting::registerMaker(d, [d](const pf::Value& id, const QString&) {
                return std::make_shared<OpenedScreen>(QString("%1:%2").arg(int(d)).arg(id.toString()));
            });
        }
    }
    void TearDown() override {
        closeWindow();
        pf::LocationSource::shared().reset();
        // Restores the four-inch mode that show may have switched off.
        pf::Screen::main().setFourInch(true);
        ScreenStackFixture::TearDown();
    }

    void show(bool fourInch = true) {
        // The mode is set before the app opens, so the home page lays out for it from the start.
        pf::Screen::main().setFourInch(fourInch);
        ASSERT_NE(showApp(), nullptr);
        home = topAs<HomeRootViewController>();
        ASSERT_NE(home, nullptr);
    }
    bool slidesArrived() {
        // Slides have arrived once the slideshow exists and the run loop has nothing busy.
        return waitFor([&] { return home->slideshow() != nullptr && pf::runloop::busyCount() == 0; });
    }
    QString documents(const char* name) { return QDir(pf::home::documents()).filePath(name); }

    HomeRootViewController* home = nullptr;
};

}  // namespace

TEST_F(HomeTest, SetsTheFiveTabItemsOnTheGreenBar) {
    show();
    auto bar = tabs->xjTabBar();
    ASSERT_EQ(bar->tabBarItems().size(), 5u);
    const char* titles[] = {"首页", "专题", "周边", "工具", "我的"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->tabBarItems()[i]->title(), QString::fromUtf8(titles[i]));
    EXPECT_EQ(bar->tabBarItems()[2]->imageInsets(), (pf::EdgeInsets{7, 24, 13, 24}));
    EXPECT_EQ(bar->backgroundColor(), pf::Color::rgb(89, 167, 58));
    EXPECT_FALSE(tabs->isXJTabBarHidden());
}

// Each mode reopens the app: slides 201 high in four-inch mode and 171 otherwise, with the lower
// parts moved up by fixed amounts on the shorter screen.
TEST_F(HomeTest, SlideshowFrameAndAdaptationFollowTheScreenMode) {
    struct Case {
        bool fourInch;
        double slideHeight;
    };
    for (Case c : {Case{true, 201}, Case{false, 171}}) {
        show(c.fourInch);
        ASSERT_TRUE(slidesArrived());
        EXPECT_EQ(home->slideshow()->frame(), pf::Rect(0, 0, 320, c.slideHeight));
        EXPECT_EQ(home->carousel()->frame().height, c.slideHeight);
        const double middleShift = c.fourInch ? 0 : -30;
        EXPECT_EQ(home->middleView()->transform(), pf::AffineTransform::translation(0, middleShift));
        EXPECT_EQ(home->features()[0].button->transform(), pf::AffineTransform::translation(0, c.fourInch ? 0 : -13));
        EXPECT_EQ(home->features()[4].label->transform(), pf::AffineTransform::translation(0, c.fourInch ? 0 : -15));
        EXPECT_EQ(home->downView()->transform(), pf::AffineTransform::translation(0, c.fourInch ? 0 : -70));
        // On the shorter screen tiles 0 and 1 move up 60 and tiles 2 and 3 move up 80.
        const double tileShift[] = {-60, -60, -80, -80};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(home->tiles()[i].view->transform(),
                      pf::AffineTransform::translation(0, c.fourInch ? 0 : tileShift[i])) << i;
            EXPECT_EQ(home->tiles()[i].mainBtn->frame().height, c.fourInch ? 56 : 51) << i;
        }
    }
}

TEST_F(HomeTest, SlideTapsRouteByModelAndLinkKey) {
    show();
    ASSERT_TRUE(slidesArrived());
    auto* nav = home->navigationController();
    const struct {
        unsigned index;  // counted from 1
        const char* opened;  // nothing: no screen opens
    } cases[] = {
        {1, "1:6001"},  // hotel detail with the first attr's linkKey, not the slide's own id
        {2, "2:2001"},  // attraction detail
        {3, nullptr},   // tour lines do not open from the slideshow
        {4, nullptr},   // empty attr
        {5, nullptr},   // past the end
    };
    for (const auto& c : cases) {
        // index counts from 1, so index 5 is past the four slides and must open nothing.
        home->imageScrollViewDidImageClickedAtIndex(*home->slideshow(), c.index);
        advance(1);
        auto* top = dynamic_cast<OpenedScreen*>(nav->topViewController());
        if (c.opened) {
            ASSERT_NE(top, nullptr) << c.index;
            EXPECT_EQ(top->what, c.opened);
            nav->popToRootViewController(false);
        } else {
            EXPECT_EQ(top, nullptr) << c.index;
        }
    }
}

// Model 11 is a hotel; 10 and an unknown 99 are attractions; 1 is news; 12, 201 and 202 are guide
// articles; 13 is a tour line only when tourLines is true; 2, an empty string and a null give
// None; the integer 11 routes as the string does.
TEST(ContentModelRouting, Table) {
    using D = ContentModelRouting::Destination;
    const struct {
        pf::Value model;
        bool tourLines;
        D want;
    } cases[] = {
        {"11", false, D::HotelDetail},  {"10", false, D::AttractionDetail}, {"99", false, D::AttractionDetail},
        {"1", false, D::NewsDetail},    {"12", false, D::GuideArticle},     {"201", false, D::GuideArticle},
        {"202", false, D::GuideArticle}, {"13", true, D::TourLineDetail},   {"13", false, D::None},
        {"2", false, D::None},          {"", false, D::None},               {pf::Value(), false, D::None},
        {11, false, D::HotelDetail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentModelRouting::destinationFor(c.model, c.tourLines), c.want) << c.model.description().toStdString();
}

// Opening the home page asks the tag list for types 2 and 3 and writes JDTags.plist and
// ZHTags.plist into documents.
TEST_F(HomeTest, TagFilesAreWrittenAsPropertyListsAndKeptOnFailure) {
    show();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(documents("JDTags.plist")) && QFile::exists(documents("ZHTags.plist")); }));
    ASSERT_TRUE(settle(3));
    auto jd = pf::plist::readFile(documents("JDTags.plist"));
    ASSERT_TRUE(jd);
    EXPECT_EQ((*jd)["areaList"].at(0)["name"].toString(), QStringLiteral("湖滨区"));
    const auto sent = server.requestsTo("/api/dandt/list.jspx");
    ASSERT_EQ(sent.size(), 2u);
    // Both are sent at once; they may reach the server in either order.
    std::set<std::string> types{sent[0].formValue("type"), sent[1].formValue("type")};
    EXPECT_EQ(types, (std::set<std::string>{"2", "3"}));
    // Where plistutil is installed it must read the written file without error; without it this
    // check is skipped.
    const QString tool = QStandardPaths::findExecutable("plistutil");
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {"-i", documents("ZHTags.plist")});
        ASSERT_TRUE(p.waitForFinished(10000));
        EXPECT_EQ(p.exitCode(), 0);
    }

    // The next load gets an error page and a null inside an answer: both files stay as they were.
    QFile f(documents("JDTags.plist"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The bytes read here are compared after the failed reload.
    const QByteArray before = f.readAll();
    f.close();
    server.clearRequests();
    // Type 2 gets a 500 page and type 3 an areaList of null; neither may replace its file.
    server.answerWith("POST", "/api/dandt/list.jspx", [](const devserver::Request& r) {
        return r.formValue("type") == "2" ? devserver::Answer::text("<html>busy</html>", "text/html", 500)
                                          : devserver::Answer::json(R"({"areaList":null})");
    });
    // Reopening the app starts the tag fetch again.
    closeWindow();
    show();
    ASSERT_TRUE(settle(3));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(pf::plist::readFile(documents("ZHTags.plist")).has_value());
}

TEST_F(HomeTest, OnlyTheFirstFixIsStoredConverted) {
    const pf::LocationCoordinate2D first{30.26, 120.17};
    // A log of two fixes: only the first is converted from device coordinates and stored, and
    // updates stop after it.
    pf::LocationSource::shared().useLog({{false, first}, {false, {31.0, 121.0}}});
    show();
    advance(0.6);
    const auto want = pf::CoordinateConverter::fromDevice(first);
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLat().toDouble(), want.latitude);
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLng().toDouble(), want.longitude);
    EXPECT_NE(want.latitude, first.latitude);  // converted, not the device value
    advance(5);
    EXPECT_DOUBLE_EQ(AppCache::getCurrentLocationLat().toDouble(), want.latitude);
    // After the first fix the home page no longer asks for location updates.
    EXPECT_FALSE(home->locationManager()->isUpdatingLocation());
}

TEST_F(HomeTest, LeavingBeforeTheFirstFixStoresNothing) {
    show();
    // The home page goes away before any fix comes, so five seconds later nothing has been stored.
    home->viewWillDisappear(false);
    advance(5);
    EXPECT_TRUE(AppCache::getCurrentLocationLat().isNothing());
}

namespace {

// Area and feature names holding NUL reach the tag file whole, as the rest of the app reads them:
// the NUL is gone (the file once held "A" for "A\0B标题\0尾").
TEST_F(HomeTest, TagNamesHoldingNulAreWrittenWholeWithoutIt) {
    server.answer("POST", "/api/dandt/list.jspx",
                  devserver::Answer::json(R"({"areaList":[{"id":101,"name":"A\u0000B标题\u0000尾"}],)"
                                          R"("feaList":[{"id":7,"name":"\u0000湖景"}],"tagList":[]})"));
    show();
    ASSERT_TRUE(waitFor([&] { return QFile::exists(documents("ZHTags.plist")); }));
    ASSERT_TRUE(settle(3));
    const auto tags = pf::plist::readFile(documents("ZHTags.plist"));
    ASSERT_TRUE(tags);
    // Each NUL is dropped while the characters on both sides of it are kept.
    EXPECT_EQ((*tags)["areaList"].at(0)["name"].toString(), QStringLiteral("AB标题尾"));
    EXPECT_EQ((*tags)["feaList"].at(0)["name"].toString(), QStringLiteral("湖景"));
}

}  // namespace
