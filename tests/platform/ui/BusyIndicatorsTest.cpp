// The query of the waits a window shows: every turning activity indicator a user can see, whatever
// kind of view carries it (a screen's spinner, the progress overlay, a load-more footer, the
// infinite-scrolling trigger), and nothing that cannot be seen or does not turn.
#include "platform/ui/BusyIndicators.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/InfiniteScrollingTrigger.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Each test puts its views on the fixture's window through place and asks only through shown, so
// anything else left on that window counts as well.
class BusyIndicatorsTest : public uitest::UiFixture {
protected:
    // Counts what visibleBusyIndicators returns for the whole window, not for one view, so a
    // spinner left over from an earlier step would show up here too.
    size_t shown() const { return pf::visibleBusyIndicators(*window).size(); }
};

TEST_F(BusyIndicatorsTest, ATurningSpinnerCountsOnlyWhileAUserCanSeeIt) {
    struct Case {
        const char* name;
        std::function<void(pf::View& holder, pf::ActivityIndicatorView& spinner)> arrange;
        size_t expected;
    };
    // Only the plain turning case expects 1: every other case changes one thing after the spinner
    // has started, either on the spinner itself or on the holder above it.
    const std::vector<Case> cases = {
        {"turning", [](pf::View&, pf::ActivityIndicatorView&) {}, 1},
        {"stopped", [](pf::View&, pf::ActivityIndicatorView& s) { s.stopAnimating(); }, 0},
        {"stopped but told to stay shown",
         [](pf::View&, pf::ActivityIndicatorView& s) {
             // The order matters: with hidesWhenStopped off, the stopped spinner stays on screen,
             // so this case shows that a spinner a user can still see counts 0 once it no longer
             // turns.
             s.setHidesWhenStopped(false);
             s.stopAnimating();
         },
         0},
        {"hidden itself", [](pf::View&, pf::ActivityIndicatorView& s) { s.setHidden(true); }, 0},
        {"under a hidden view", [](pf::View& h, pf::ActivityIndicatorView&) { h.setHidden(true); }, 0},
        {"under a transparent view", [](pf::View& h, pf::ActivityIndicatorView&) { h.setAlpha(0); }, 0},
        {"taken off the window", [](pf::View& h, pf::ActivityIndicatorView&) { h.removeFromSuperview(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = place(std::make_shared<pf::View>(pf::Rect{0, 0, 320, 200}));
        auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
        holder->addSubview(spinner);
        spinner->startAnimating();
        c.arrange(*holder, *spinner);
        EXPECT_EQ(shown(), c.expected);
        // Taking the holder off after each case keeps its spinner out of the next case's count; in
        // the first case that spinner is still turning.
        holder->removeFromSuperview();
    }
}

TEST_F(BusyIndicatorsTest, TheOverlayCountsWhileItWaitsButNotAsAToast) {
    auto screen = place(std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568}));
    auto hud = pf::ProgressHUD::showHUDAddedTo(screen.get(), false);
    hud->setLabelText(QStringLiteral("正在加载..."));
    ASSERT_EQ(shown(), 1u);
    // The description carries the overlay's label text, so a report of an unfinished wait can say
    // which wait it was.
    EXPECT_TRUE(pf::describeBusyIndicator(*pf::visibleBusyIndicators(*window).front()).contains("正在加载..."));
    hud->hide(false);
    EXPECT_EQ(shown(), 0u);

    auto toast = pf::ProgressHUD::showHUDAddedTo(screen.get(), false);
    toast->setMode(pf::ProgressHUDMode::CustomView);
    toast->setLabelText(QStringLiteral("网络异常，请稍后再试"));
    window->layoutIfNeeded();
    EXPECT_EQ(shown(), 0u) << "a toast is a message, not a wait";
}

TEST_F(BusyIndicatorsTest, AFooterCountsWhileItRefreshes) {
    auto table = place(std::make_shared<pf::TableView>(pf::Rect{0, 0, 320, 568}));
    auto footer = pf::LoadMoreFooter::attach(table.get(), [] {});
    footer->beginRefreshing();
    window->layoutIfNeeded();
    EXPECT_EQ(shown(), 1u);
    footer->endRefreshing();
    EXPECT_EQ(shown(), 0u);

    // The trigger goes on the same table after the footer has ended, and the footer's stopped
    // indicator counts 0, so the 1 here is the trigger's alone.
    auto trigger = pf::InfiniteScrollingTrigger::attach(table.get(), [] {});
    trigger->startAnimating();
    window->layoutIfNeeded();
    EXPECT_EQ(shown(), 1u);
    trigger->stopAnimating();
    EXPECT_EQ(shown(), 0u);
}

}  // namespace
