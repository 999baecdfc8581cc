// From the home page of the running app to the attraction and hotel lists of the demo city:
// pictures and distances, paging on scrolling, a filter by area, a keyword search, hotel stars.
#include "HotSpotListFixture.h"

#include "src/app/AppServices.h"
#include "src/attractions/AttractionScreens.h"
#include "src/attractions/GoWhereViewController.h"
#include "src/attractions/LiveWhereViewController.h"
#include "src/home/HomeRootViewController.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"

#include <QFile>

namespace {

using namespace liststest;
using pf::IndexPath;

// Starts the whole app against the loopback server's demo data, and gives the tests helpers to tap
// views, let the clock and requests settle, and read the rows of a hot-spot list.
class AttractionFlowTest : public HotSpotListFixture {
protected:
    // The steps run in this order: the data directory and the configuration come first, then the
    // request paths and screens are installed, and only then is the app shown. Setup then waits
    // until the tags file exists in the sandbox and the run loop is idle, so each test starts from
    // a home page whose startup work is finished.
    void SetUp() override {
        HotSpotListFixture::SetUp();
        server.setDataDir(std::string(LQ_SOURCE_DIR) + "/resources/demo");
        configure({{"WebAPI", api()}, {"Web IMG", origin() + "/"}, {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"}});
        installRequestPaths();
        registerAttractionScreens();
        ASSERT_NE(showApp(), nullptr);
        const QString tags = QDir(SysConfig::getSandboxStoragePath()).filePath("ZHTags.plist");
        ASSERT_TRUE(waitFor([&] { return QFile::exists(tags) && pf::runloop::busyCount() == 0; }));
    }
    // Waits for every request and picture, with the clock moved past animations and the first fix.
    void settleAll() {
        // Runs four rounds because a finished request or picture can start new ones. Each round
        // moves the clock one second, waits until nothing is busy and lays the window out. A
        // single pass could leave later pictures unloaded.
        for (int i = 0; i < 4; ++i) {
            advance(1);
            ASSERT_TRUE(waitFor([] { return pf::runloop::busyCount() == 0; }));
            window->layoutIfNeeded();
        }
    }
    void tapCentre(pf::View* view) {
        ASSERT_NE(view, nullptr);
        // Converts the view's centre from its own coordinates to the window's, with nullptr as the
        // target, so the tap lands on the view wherever its superviews sit.
        window->tap(view->convertPoint({view->bounds().width / 2, view->bounds().height / 2}, nullptr));
    }
    template <class Screen>
    Screen* open(pf::Point tile) {
        // Taps the given window point and settles, then returns the top screen cast to Screen. The
        // result is null when another kind of screen is on top, which is why callers assert it.
        window->tap(tile);
        settleAll();
        return topAs<Screen>();
    }
    // The rows on screen: name, distance and whether the picture has arrived.
    std::vector<ImageTitleContentCell*> visibleRows(BaseHotSpotViewController& screen) {
        std::vector<ImageTitleContentCell*> out;
        for (pf::TableViewCell* c : screen.tableView()->visibleCells()) {
            // A cell of any other class becomes a null entry here.
            out.push_back(dynamic_cast<ImageTitleContentCell*>(c));
        }
        return out;
    }
};

TEST_F(AttractionFlowTest, AttractionsFromTheHomePagePageFilterAndSearch) {
    auto* screen = open<GoWhereViewController>({82, 411});
    ASSERT_NE(screen, nullptr);
    // The first page holds ten attractions.
    ASSERT_EQ(screen->dataSource().size(), 10u);
    const auto rows = visibleRows(*screen);
    ASSERT_GE(rows.size(), 4u);
    for (ImageTitleContentCell* row : rows) {
        EXPECT_TRUE(row->lbDistance()->text().startsWith("距离")) << row->lbName()->text().toStdString();
        EXPECT_TRUE(row->lbDistance()->text().endsWith("km"));
        EXPECT_NE(row->imageShow()->image(), imageWithNamed("zanwu"));
        EXPECT_NE(row->imageShow()->image(), nullptr);
    }

    // Scrolling to the bottom loads page two. After settling, the data source holds 20 entries and
    // the last attractions request carries pageNo 2.
    window->drag({160, 520}, {160, 120}, 8, 0.3);  // to the end of the table
    window->drag({160, 520}, {160, 120}, 8, 0.3);
    settleAll();
    EXPECT_EQ(screen->dataSource().size(), 20u);
    EXPECT_EQ(forms(kAttractions).back(), (Form{{"pageNo", "2"}}));

    // The right bar button opens the filter view, which is fully on screen once its x is 0.
    tapCentre(itemButton(*screen->navigationItem()->rightBarButtonItem()));
    settleAll();
    EXPECT_EQ(screen->filterView()->frame().x, 0);
    tapCentre(screen->filterView()->itemAtIndexPath(IndexPath::forRow(0, 0)));  // 区域: 湖滨区
    settleAll();
    // Choosing an area restarts paging, so the form carries areaIds together with pageNo set back
    // to 1.
    EXPECT_EQ(forms(kAttractions).back(), (Form{{"areaIds", "101"}, {"pageNo", "1"}}));
    EXPECT_EQ(titles(*screen), (QStringList{"渠湖风景区", "望渠塔", "云影桥", "翠屿洲", "桃花堤", "沁芳园"}));
    // The second tap closes the filter view before the search.
    tapCentre(itemButton(*screen->navigationItem()->rightBarButtonItem()));
    settleAll();

    tapCentre(screen->searchText());
    window->typeText("渠湖");
    tapCentre(screen->searchButton());
    settleAll();
    // The search keeps the chosen area, so the last form has all three fields.
    EXPECT_EQ(forms(kAttractions).back(), (Form{{"search", "渠湖"}, {"areaIds", "101"}, {"pageNo", "1"}}));
    EXPECT_FALSE(screen->dataSource().empty());
    for (const QString& t : titles(*screen)) EXPECT_FALSE(t.isEmpty());
}

TEST_F(AttractionFlowTest, HotelsFromTheHomePageShowTheirStars) {
    auto* screen = open<LiveWhereViewController>({238, 411});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->dataSource().size(), 10u);
    for (ImageTitleContentCell* row : visibleRows(*screen)) {
        // Each hotel row shows its star view fully opaque and not hidden, with at least two stars.
        EXPECT_EQ(row->starView()->alpha(), 1);
        EXPECT_FALSE(row->starView()->isHidden());
        EXPECT_GE(row->oStar()->star(), 2);
        EXPECT_NE(row->imageShow()->image(), imageWithNamed("zanwu"));
    }
    // The back button is the custom view of the left item. Popping leaves the home page alone on
    // the navigation stack.
    tapCentre(screen->navigationItem()->leftBarButtonItem()->customView().get());
    settleAll();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

}  // namespace
