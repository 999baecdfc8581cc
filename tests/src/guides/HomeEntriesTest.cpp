// The home page's ways into the editorial screens: "攻略" pushes the guide menu, "旅游资讯" the
// news, and the search item presents the search in its own modal stack, whose back item closes it.
#include "src/guides/RaidersRootViewController.h"
#include "src/home/HomeRootViewController.h"
#include "src/news/NewsViewController.h"
#include "src/search/SearchViewController.h"
#include "src/widgets/ToolNavigationController.h"
#include "tests/src/guides/EditorialFixture.h"

using namespace editorialtest;

namespace {

class HomeEntriesTest : public EditorialFixture {};

TEST_F(HomeEntriesTest, TheHomeButtonsOpenTheGuidesTheNewsAndTheSearch) {
    // The server answers from the demo data directory, so the news and search screens get content
    // to show.
    server.setDataDir(std::string(LQ_SOURCE_DIR) + "/resources/demo");
    ASSERT_NE(showApp(), nullptr);
    pf::NavigationController* stack = nav.get();
    auto* home = topAs<HomeRootViewController>();
    ASSERT_NE(home, nullptr);

    home->raudersButtonClicked();
    advance(1);
    auto* guides = dynamic_cast<RaidersRootViewController*>(stack->topViewController());
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guides->nibName(), "RaidersRootView");
    stack->popToRootViewController(false);

    home->NewsButtonClicked();
    advance(1);
    auto* news = dynamic_cast<NewsViewController*>(stack->topViewController());
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->nibName(), "NewsView");
    // Popping waits until the news has arrived and the run loop reports nothing busy.
    ASSERT_TRUE(waitFor([&] { return !news->news().empty() && pf::runloop::busyCount() == 0; }));
    stack->popToRootViewController(false);

    home->rightButtonClicked();
    advance(1);
    // The search is not pushed onto the home stack but presented modally inside its own navigation
    // controller.
    auto* modal = dynamic_cast<ToolNavigationController*>(home->presentedViewController());
    ASSERT_NE(modal, nullptr);
    auto* search = dynamic_cast<SearchViewController*>(modal->topViewController());
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(waitFor([&] { return !search->results().empty() && pf::runloop::busyCount() == 0; }));
    search->back();
    advance(1);
    // back dismisses the whole modal stack, leaving home with nothing presented.
    EXPECT_EQ(home->presentedViewController(), nullptr);
}

}  // namespace
