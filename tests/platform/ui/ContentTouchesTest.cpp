// Touches on content inside scroll views: a touch reaches the content only once it is clear that it
// is not a drag (held still, released, or a drag the scroll view cannot take), and content that has
// it loses it when the scroll view starts dragging; `delaysContentTouches` and
// `canCancelContentTouches` change that as their names say. Load-more footers and infinite-scrolling
// triggers under short pages start on a pull.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/InfiniteScrollingTrigger.h"
#include "platform/ui/lists/LoadMoreFooter.h"
#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// One finger's movements: down, moves, a still hold on the clock, up.
struct Step {
    // Down, Move and Up use at in the window's coordinates. Hold uses only seconds, which perform
    // passes to advance so that the app clock moves while the finger stays put.
    enum Kind { Down, Move, Hold, Up } kind;
    Point at;
    double seconds = 0;
};

Step down(double x, double y) { return {Step::Down, {x, y}}; }
Step move(double x, double y) { return {Step::Move, {x, y}}; }
Step hold(double seconds) { return {Step::Hold, {}, seconds}; }
Step up(double x, double y) { return {Step::Up, {x, y}}; }

// A view that acts as soon as a touch begins on it, as the gallery's tiles do.
struct Probe : View {
    using View::View;
    // Records each touch callback in order. The tests compare the whole list, so an extra began
    // with no ended or cancelled after it fails just as a missing one does.
    QStringList seen;
    void touchesBegan(const Touch&) override { seen << "began"; }
    void touchesEnded(const Touch&) override { seen << "ended"; }
    void touchesCancelled(const Touch&) override { seen << "cancelled"; }
};

// The scroll view is 320 by 400 with content 320 by 1200, so it can move vertically but never
// sideways. The button covers y 100 to 160 and the probe y 250 to 310 of that content.
class ContentTouchesTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        scroll = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
        scroll->setContentSize({320, 1200});
        button = std::make_shared<Button>(Rect{60, 100, 200, 60});
        scroll->addSubview(button);
        const std::pair<unsigned, const char*> names[] = {{ControlEventTouchDown, "down"},
                                                          {ControlEventTouchUpInside, "up-inside"},
                                                          {ControlEventTouchUpOutside, "up-outside"},
                                                          {ControlEventTouchCancel, "cancel"}};
        for (const auto& [event, name] : names) {
            // Each action appends its event's name, so events lists the button's events in the
            // order they fired.
            button->addAction(event, [this, name = QString::fromLatin1(name)](Control&) { events << name; });
        }
        probe = std::make_shared<Probe>(Rect{60, 250, 200, 60});
        scroll->addSubview(probe);
    }
    // Steps run in the given order, with no clock between them unless a Hold asks for it.
    // processEvents at the end runs whatever the touches queued before the test checks.
    void perform(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Down: window->touchDown(s.at); break;
                case Step::Move: window->touchMove(s.at); break;
                case Step::Hold: advance(s.seconds); break;
                case Step::Up: window->touchUp(s.at); break;
            }
        }
        runloop::processEvents();
    }

    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Button> button;
    std::shared_ptr<Probe> probe;
    QStringList events;
};

TEST_F(ContentTouchesTest, AButtonInAScrollViewFiresOnTapsAndHoldsButNeverOnADrag) {
    // A hold this long is what the scroll view waits before it hands a still touch to its content.
    const double still = ScrollView::contentTouchDelay;
    const struct {
        const char* name;
        bool delays;
        bool canCancel;
        std::vector<Step> steps;
        QStringList events;
        // offsetY is the finger's vertical travel when the scroll view took the drag, read before
        // the clock runs: a drag from 130 to 60 gives 70. In the held case that may not cancel,
        // the button keeps the touch and the view stays at 0; the release at 20, above the
        // button's 100 to 160, is up-outside. The sideways case cannot scroll because content and
        // view are both 320 wide, so the button gets the touch.
        double offsetY;
    } cases[] = {
        {"a tap", true, true, {down(160, 130), up(160, 130)}, {"down", "up-inside"}, 0},
        {"a drag over it", true, true, {down(160, 130), move(160, 110), move(160, 60), up(160, 60)}, {}, 70},
        {"a quick flick", true, true, {down(160, 130), move(160, 90), up(160, 90)}, {}, 40},
        {"a hold, then a release", true, true, {down(160, 130), hold(still), up(160, 130)}, {"down", "up-inside"}, 0},
        {"a hold, then a drag", true, true,
         {down(160, 130), hold(still), move(160, 100), move(160, 40), up(160, 40)}, {"down", "cancel"}, 90},
        {"a hold, then a drag that may not cancel it", true, false,
         {down(160, 130), hold(still), move(160, 100), move(160, 20), up(160, 20)}, {"down", "up-outside"}, 0},
        {"a drag that may not cancel, before the hold ends", true, false,
         {down(160, 130), move(160, 100), move(160, 40), up(160, 40)}, {}, 90},
        {"a drag without delayed touches", false, true,
         {down(160, 130), move(160, 100), move(160, 40), up(160, 40)}, {"down", "cancel"}, 90},
        {"a sideways drag the scroll view cannot take", true, true,
         {down(100, 130), move(115, 130), move(140, 130), up(140, 130)}, {"down", "up-inside"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Offset, settings and the event list are reset for each case, so no case depends on the
        // one before it.
        scroll->setContentOffset({0, 0});
        scroll->setDelaysContentTouches(c.delays);
        scroll->setCanCancelContentTouches(c.canCancel);
        events.clear();
        perform(c.steps);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(scroll->contentOffset().y, c.offsetY);
        // Runs the clock past anything this case left pending, before the next case resets the
        // offset.
        advance(1);
    }
}

// The two half delays add up to contentTouchDelay. After the first, the button has heard nothing
// and is not highlighted; after the second, it gets down and lights up.
TEST_F(ContentTouchesTest, ContentHearsOfAHeldTouchOnlyOnceTheHoldIsOver) {
    window->touchDown({160, 130});
    advance(ScrollView::contentTouchDelay / 2);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_FALSE(button->isHighlighted());
    advance(ScrollView::contentTouchDelay / 2);
    EXPECT_EQ(events, QStringList{"down"});
    EXPECT_TRUE(button->isHighlighted());
    window->touchUp({160, 130});
    EXPECT_EQ(events, (QStringList{"down", "up-inside"}));

    // Without delayed touches it hears at once.
    events.clear();
    // With delaying off, the down reaches the button in the same call as touchDown, with no clock
    // at all.
    scroll->setDelaysContentTouches(false);
    window->touchDown({160, 130});
    EXPECT_EQ(events, QStringList{"down"});
    window->touchUp({160, 130});
}

// The touch point at y 280 lies inside the probe's 250 to 310. The cases bracket the delay: pauses
// of 0.05 seconds before moving still give the probe nothing, a 0.5 second hold gives it began,
// and a move after that hold cancels it.
TEST_F(ContentTouchesTest, ContentThatActsWhenATouchBeginsHearsNothingOfADrag) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        QStringList seen;
    } cases[] = {
        {"a drag", {down(160, 280), move(160, 250), move(160, 200), up(160, 200)}, {}},
        {"a slow drag", {down(160, 280), hold(0.05), move(160, 265), hold(0.05), move(160, 200), up(160, 200)}, {}},
        {"a tap", {down(160, 280), up(160, 280)}, {"began", "ended"}},
        {"a press released after the hold", {down(160, 280), hold(0.5), up(160, 280)}, {"began", "ended"}},
        {"a press that turns into a drag", {down(160, 280), hold(0.5), move(160, 200), up(160, 200)}, {"began", "cancelled"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({0, 0});
        probe->seen.clear();
        perform(c.steps);
        EXPECT_EQ(probe->seen, c.seen);
        advance(1);
    }
}

// The strip is 960 wide in a 320 frame, so it scrolls sideways while the page scrolls vertically,
// and each one takes only its own direction.
TEST_F(ContentTouchesTest, ATouchInNestedScrollViewsWaitsForEveryOneThatMayDrag) {
    auto strip = std::make_shared<ScrollView>(Rect{0, 500, 320, 100});
    strip->setContentSize({960, 100});
    scroll->addSubview(strip);
    auto tile = std::make_shared<Probe>(Rect{20, 20, 100, 60});
    strip->addSubview(tile);
    const struct {
        const char* name;
        std::vector<Step> steps;
        QStringList seen;
        Point outer, inner;  // offsets afterwards
    } cases[] = {
        {"across: the strip scrolls", {down(70, 150), move(40, 150), move(10, 150), up(10, 150)}, {}, {0, 0}, {60, 0}},
        {"along: the page scrolls", {down(70, 150), move(70, 120), move(70, 100), up(70, 100)}, {}, {0, 50}, {0, 0}},
        {"a tap", {down(70, 150), up(70, 150)}, {"began", "ended"}, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // At offset 400 the strip, at y 500 in the content, sits at view y 100 to 200, so a touch
        // at (70, 150) lands on the tile at strip point (70, 50). Across, 70 to 10 moves the strip
        // 60; along, 150 to 100 moves the page 50.
        scroll->setContentOffset({0, 400});  // the strip at the top of the view
        strip->setContentOffset({0, 0});
        tile->seen.clear();
        perform(c.steps);
        advance(1);
        EXPECT_EQ(tile->seen, c.seen);
        // The page started at 400, so subtracting it leaves only what the drag moved.
        EXPECT_EQ(scroll->contentOffset().y - 400, c.outer.y);
        EXPECT_EQ(strip->contentOffset().x, c.inner.x);
    }
}

// The page's content is 150 high, shorter than its 400 frame, so without the bounce that attaching
// turns on the page could not be pulled at all.
TEST_F(ContentTouchesTest, FootersAndTriggersUnderAShortPageStartOnAPullUpOnly) {
    const struct {
        const char* name;
        std::vector<Step> steps;
        int starts;
    } cases[] = {
        {"a pull up", {down(160, 300), move(160, 250), move(160, 150), up(160, 150)}, 1},
        {"a pull down", {down(160, 100), move(160, 150), move(160, 250), up(160, 250)}, 0},
        {"a tap", {down(160, 100), up(160, 100)}, 0},
    };
    for (bool footer : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(footer ? "footer, " : "trigger, ") + c.name);
            auto page = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
            page->setContentSize({320, 150});
            int starts = 0;
            // keep holds what attach returns for the whole length of the case.
            std::shared_ptr<View> keep;
            if (footer) {
                keep = LoadMoreFooter::attach(page.get(), [&] { ++starts; });
            } else {
                keep = InfiniteScrollingTrigger::attach(page.get(), [&] { ++starts; });
            }
            EXPECT_TRUE(page->alwaysBounceVertical());
            perform(c.steps);
            advance(1);
            EXPECT_EQ(starts, c.starts);
            // Checked after a second of clock, by which time the page has come back from any pull.
            EXPECT_EQ(page->contentOffset().y, 0) << "back at rest";
            // The page comes off so that the next case's page is the only one placed.
            page->removeFromSuperview();
        }
    }
}

TEST_F(ContentTouchesTest, AFooterTakenOffGivesTheScrollViewItsOwnBounceBack) {
    auto page = place(std::make_shared<ScrollView>(Rect{0, 0, 320, 400}));
    page->setContentSize({320, 150});
    auto footer = LoadMoreFooter::attach(page.get(), [] {});
    EXPECT_TRUE(page->alwaysBounceVertical());
    // Once the footer is removed, the short page no longer bounces. A footer attached again
    // afterwards turns the bounce back on and still starts once on a pull up from 300 to 150.
    footer->remove();
    EXPECT_FALSE(page->alwaysBounceVertical());
    int starts = 0;
    LoadMoreFooter::attach(page.get(), [&] { ++starts; });
    window->drag({160, 300}, {160, 150});
    runloop::processEvents();
    EXPECT_EQ(starts, 1);
}

}  // namespace
