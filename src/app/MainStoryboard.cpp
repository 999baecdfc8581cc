/*
 * Registers the scenes of storyboard "Main". The initial scene is a tab bar controller with five
 * tabs. Each tab holds a navigation controller that uses the app's custom bar and is rooted in the
 * screen tabRoot builds for that index. Every other scene builds a single screen. Two of those
 * screens are configured from SysConfig values, read when the scene is instantiated.
 */
#include "src/app/MainStoryboard.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/widgets/XJTabBarController.h"
#include "src/attractions/GoToWhereController.h"
#include "src/config/SysConfig.h"
#include "src/gallery/BeautyDiagramDetailViewController.h"
#include "src/home/HomeRootViewController.h"
#include "src/map/MapNavigationViewController.h"
#include "src/member/MemberCenterViewController.h"
#include "src/nearby/SurroundingViewController.h"
#include "src/routes/RouteScreens.h"
#include "src/routes/SurroundingNavViewController.h"
#include "src/tools/BusViewController.h"
#include "src/tools/FlightInfoViewController.h"
#include "src/tools/LongDistanceInfoViewController.h"
#include "src/tools/TravelingViewController.h"
#include "src/tools/ToolViewController.h"
#include "src/topics/SpecialTopicViewController.h"
#include "src/widgets/CustomBar.h"

namespace {

// A tab root whose screen is not built yet: a plain white screen.
class PlainTabRoot : public pf::ViewController {
public:
    // Only the background is set; the screen has no content.
    void viewDidLoad() override { view()->setBackgroundColor(pf::Color::white()); }
};

// Maps a tab index to a new root screen: 0 home, 1 special topics, 2 surroundings, 3 tools, 4
// member centre; any other index gets a PlainTabRoot.
std::shared_ptr<pf::ViewController> tabRoot(int index) {
    switch (index) {
    case 0: return std::make_shared<HomeRootViewController>();
    case 1: return std::make_shared<SpecialTopicViewController>();
    case 2: return std::make_shared<SurroundingViewController>();
    case 3: return std::make_shared<ToolViewController>();
    case 4: return std::make_shared<MemberCenterViewController>();
    default: return std::make_shared<PlainTabRoot>();
    }
}

}  // namespace

void MainStoryboard::registerScenes() {
    // The factory runs on every instantiation, so each one builds a new tab controller with new
    // tab roots.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("XJTabBarController"), [](pf::Storyboard&) {
        auto tabs = std::make_shared<XJTabBarController>();
        std::vector<std::shared_ptr<pf::ViewController>> roots;
        // The bound 5 matches the cases of tabRoot, so its default plain root is never reached
        // from here.
        for (int i = 0; i < 5; ++i) {
            // The tab roots' stacks use the app's navigation bar with its image underlay.
            auto nav = std::make_shared<pf::NavigationController>();
            nav->setNavigationBarFactory([] { return std::make_shared<CustomBar>(); });
            // Each stack starts with its root alone, set without animation.
            nav->setViewControllers({tabRoot(i)}, false);
            roots.push_back(nav);
        }
        // The navigation controllers are handed over in index order, so tab i shows tabRoot(i).
        tabs->setViewControllers(roots);
        return tabs;
    });
    // Makes the tab controller the scene the storyboard opens first.
    pf::Storyboard::setInitialScene(QStringLiteral("Main"), QStringLiteral("XJTabBarController"));

    // Screens that no other screen opens: only their scenes reach them.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("SurroundingNavViewController"),
                                  [](pf::Storyboard&) { return makeSurroundingNavScene(); });
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("BusViewController"),
                                  [](pf::Storyboard&) { return std::make_shared<BusViewController>(); });
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("FlightInfoViewController"),
                                  [](pf::Storyboard&) { return std::make_shared<FlightInfoViewController>(); });
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("LongDistanceInfoViewController"),
                                  [](pf::Storyboard&) { return std::make_shared<LongDistanceInfoViewController>(); });
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("TravelingViewController"),
                                  [](pf::Storyboard&) { return std::make_shared<TravelingViewController>(); });
    // The older attraction detail, of the attraction "Older Detail Attraction" of the configuration.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("GoToWhereController"), [](pf::Storyboard&) {
        auto screen = std::make_shared<GoToWhereController>();
        // The ID is read when the scene is built, not when it is registered.
        screen->setID(SysConfig::getValue(QStringLiteral("Older Detail Attraction")).toString());
        return screen;
    });
    // The map vendor's web line search to the configured place ("Line Search Place").
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("MapNavigationViewController"), [](pf::Storyboard&) {
        auto screen = std::make_shared<MapNavigationViewController>();
        // The configured place becomes the screen's title text, read each time the scene is built.
        screen->setTitleText(SysConfig::getValue(QStringLiteral("Line Search Place")).toString());
        return screen;
    });
    // The single gallery picture with save and share, of the configured picture.
    pf::Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("BeautyDiagramDetailViewController"),
                                  [](pf::Storyboard&) { return BeautyDiagramDetailViewController::makeScene(); });
}
