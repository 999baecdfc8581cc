// The keyboard area: a text input's input and accessory views rise from the bottom of the window
// while it is the first responder, with the keyboard notifications and their frames; and the date
// picker's wheels, turned by taps and drags, within its limits.
#include "tests/platform/ui/UiTestSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/DatePicker.h"
#include "platform/ui/controls/KeyboardArea.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

// SetUp places a full-window root and observes both keyboard notifications, recording each name in
// notes and its end frame in frames, so tests can check both the order and the geometry.
class InputViewTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = place(std::make_shared<View>(Rect{0, 0, 320, 568}));
        for (const QString& name : {KeyboardArea::willShowNotification, KeyboardArea::willHideNotification}) {
            NotificationCenter::defaultCenter().addObserver(name, [this, name](const Value& info) {
                notes << name;
                frames.push_back(KeyboardArea::frameEnd(info));
            });
        }
    }
    // Adds the field to root and lays it out, so its window position is final before a tap.
    std::shared_ptr<TextField> field(const Rect& frame) {
        auto f = std::make_shared<TextField>(frame);
        root->addSubview(f);
        window->layoutIfNeeded();
        return f;
    }
    // Taps the centre of v in window coordinates.
    void tapView(View& v) {
        const Rect b = v.convertRect(v.bounds(), nullptr);
        window->tap({b.midX(), b.midY()});
    }
    // Centre of a wheel row in window coordinates. Row 0 is the selected band, positive rows lie
    // below it and negative rows above.
    Point centreOf(const DatePicker& picker, int wheel, int row) const {
        const Rect r = picker.convertRect(picker.rectForRow(wheel, row), nullptr);
        return {r.midX(), r.midY()};
    }

    std::shared_ptr<View> root;
    QStringList notes;
    std::vector<Rect> frames;
};

TEST_F(InputViewTest, AnInputViewRisesWithItsAccessoryAboveItWhileTheFieldEdits) {
    auto date = field({20, 100, 280, 40});
    auto picker = std::make_shared<View>(Rect{0, 0, 100, 162});
    auto bar = std::make_shared<View>(Rect{0, 0, 100, 35});
    date->setInputView(picker);
    date->setInputAccessoryView(bar);
    EXPECT_EQ(KeyboardArea::of(window.get()), nullptr);

    tapView(*date);
    ASSERT_TRUE(date->isFirstResponder());
    KeyboardArea* area = KeyboardArea::of(window.get());
    ASSERT_NE(area, nullptr);
    // The area is 35 for the accessory + 162 for the input view = 197 high, so its top is at 568 -
    // 197 = 371.
    EXPECT_EQ(area->frame(), (Rect{0, 568 - 197, 320, 197}));
    EXPECT_EQ(bar->convertRect(bar->bounds(), nullptr), (Rect{0, 371, 320, 35}));
    // The accessory sits at the area's top (371) and the input view below it at 371 + 35 = 406;
    // both are stretched to the window's 320 width, although they were made 100 wide.
    EXPECT_EQ(picker->convertRect(picker->bounds(), nullptr), (Rect{0, 406, 320, 162}));
    EXPECT_EQ(notes, QStringList{KeyboardArea::willShowNotification});
    EXPECT_EQ(frames.back(), area->frame());
    // y 480 lies in the input view's span of 406 to 568.
    EXPECT_EQ(window->viewAtPoint({160, 480}), picker.get()) << "touches reach the input view";

    // A tap on the background leaves the field: the area goes down and away.
    root->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { root->endEditing(true); }));
    window->tap({160, 40});
    EXPECT_FALSE(date->isFirstResponder());
    EXPECT_EQ(notes.back(), KeyboardArea::willHideNotification);
    // The hide notification's end frame is the same area moved down to the window's bottom edge at
    // 568.
    EXPECT_EQ(frames.back(), (Rect{0, 568, 320, 197}));
    // The area leaves the window at once, but the input view stays in the hierarchy until the
    // slide-down animation ends.
    EXPECT_EQ(KeyboardArea::of(window.get()), nullptr);
    advance(KeyboardArea::animationDuration);
    EXPECT_EQ(picker->superview(), nullptr);
    EXPECT_EQ(window->viewAtPoint({160, 480}), root.get());
}

TEST_F(InputViewTest, AFieldWhoseInputViewShowsTakesNoTypedText) {
    // The desktop's keys reach the first responder; a field with a picker in place of the
    // keyboard changes only through the picker (or code), like a phone's.
    struct Counts : TextFieldDelegate {
        int changes = 0, returns = 0;
        bool textFieldShouldChangeCharactersInRange(TextField&, int, int, const QString&) override {
            ++changes;
            return true;
        }
        bool textFieldShouldReturn(TextField&) override {
            ++returns;
            return true;
        }
    } delegate;
    auto date = field({20, 100, 280, 40});
    date->setDelegate(&delegate);
    date->setText("2026-12-14");
    date->setInputView(std::make_shared<View>(Rect{0, 0, 320, 162}));
    int edits = 0, exits = 0;
    date->addAction(ControlEventEditingChanged, [&](Control&) { ++edits; });
    date->addAction(ControlEventEditingDidEndOnExit, [&](Control&) { ++exits; });
    tapView(*date);
    ASSERT_TRUE(date->isFirstResponder());
    // Typing, deleting and return are all ignored while the input view shows: no delegate calls
    // and no control events.
    window->typeText("2001-01-01");
    window->deleteBackward();
    window->pressReturn();
    EXPECT_EQ(date->text(), "2026-12-14");
    EXPECT_TRUE(date->isFirstResponder());
    EXPECT_EQ(delegate.changes, 0);
    EXPECT_EQ(delegate.returns, 0);
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(exits, 0);
    // Setting text from code still works.
    date->setText("2026-12-15");
    EXPECT_EQ(date->text(), "2026-12-15");

    // Without the input view the same keys type again.
    date->resignFirstResponder();
    date->setInputView(nullptr);
    tapView(*date);
    window->deleteBackward();
    window->typeText("6");
    EXPECT_EQ(date->text(), "2026-12-16");
    EXPECT_EQ(delegate.changes, 2);
}

TEST_F(InputViewTest, EveryTextInputPostsTheKeyboardNotificationsWithItsFrame) {
    auto withInput = field({20, 100, 280, 40});
    withInput->setInputView(std::make_shared<View>(Rect{0, 0, 320, 216}));
    auto plain = field({20, 160, 280, 40});
    auto text = std::make_shared<TextView>(Rect{20, 220, 280, 100});
    root->addSubview(text);
    const struct {
        const char* name;
        Responder* input;
        // Both notifications still post when the area is 0 high.
        double height;  // of the area: the desktop's own keyboard takes no room
    } cases[] = {{"a field with an input view", withInput.get(), 216},
                 {"a plain field", plain.get(), 0},
                 {"a text view", text.get(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        frames.clear();
        ASSERT_TRUE(c.input->becomeFirstResponder());
        ASSERT_TRUE(c.input->resignFirstResponder());
        EXPECT_EQ(notes, (QStringList{KeyboardArea::willShowNotification, KeyboardArea::willHideNotification}));
        ASSERT_EQ(frames.size(), 2u);
        // Show ends at y 568 - height (352 for the 216-point input view) and hide at 568, the
        // window's bottom edge.
        EXPECT_EQ(frames[0], (Rect{0, 568 - c.height, 320, c.height}));
        EXPECT_EQ(frames[1], (Rect{0, 568, 320, c.height}));
    }

    // From one field straight to another: the area follows the new one.
    withInput->becomeFirstResponder();
    // A move straight from one field to another keeps the area and gives it to the new owner,
    // whose area is 0 high.
    plain->becomeFirstResponder();
    ASSERT_NE(KeyboardArea::of(window.get()), nullptr);
    EXPECT_EQ(KeyboardArea::of(window.get())->owner(), plain.get());
    EXPECT_EQ(KeyboardArea::of(window.get())->frame().height, 0);
}

TEST_F(InputViewTest, AFieldThatLeavesTheWindowTakesItsInputViewAlong) {
    auto date = field({20, 100, 280, 40});
    auto picker = std::make_shared<View>(Rect{0, 0, 320, 162});
    date->setInputView(picker);
    ASSERT_TRUE(date->becomeFirstResponder());
    ASSERT_NE(KeyboardArea::of(window.get()), nullptr);
    // Removing the editing field resigns it and takes the area down; the picker leaves once the
    // animation has run within advance(1).
    date->removeFromSuperview();
    EXPECT_FALSE(date->isFirstResponder());
    EXPECT_EQ(KeyboardArea::of(window.get()), nullptr);
    advance(1);
    EXPECT_EQ(picker->superview(), nullptr);
}

TEST_F(InputViewTest, DateWheelsTurnByTapsAndDragsWithinTheLimits) {
    auto date = field({20, 100, 280, 40});
    auto picker = std::make_shared<DatePicker>(Rect{0, 0, 320, 162});
    picker->setDatePickerMode(DatePickerMode::Date);
    picker->setDate(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
    // The minimum falls on 2026-12-10, three days before the start date; only the dates are
    // compared below.
    picker->setMinimumDate(QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
    int changes = 0;
    picker->addAction(ControlEventValueChanged, [&](Control&) { ++changes; });
    date->setInputView(picker);
    ASSERT_TRUE(date->becomeFirstResponder());
    ASSERT_EQ(picker->numberOfWheels(), 3);
    EXPECT_EQ(picker->textForRow(0, 0), "2026年");
    // Row 0 of each wheel is the current value, so row 1 of the month wheel is the month after
    // December.
    EXPECT_EQ(picker->textForRow(1, 1), "1月") << "months wrap round";

    const int year = 0, month = 1, day = 2;
    const double row = DatePicker::rowHeight;
    const struct {
        const char* name;
        std::function<void()> turn;
        QDate expected;
        bool changed;
    } cases[] = {
        {"a tap on the day below", [&] { window->tap(centreOf(*picker, day, 1)); }, {2026, 12, 14}, true},
        {"a tap two years on", [&] { window->tap(centreOf(*picker, year, 2)); }, {2028, 12, 14}, true},
        {"a drag of three day rows up", [&] {
             const Point p = centreOf(*picker, day, 0);
             window->drag(p, {p.x, p.y - 3 * row});
         }, {2028, 12, 17}, true},
        {"a month past December wraps to January of that year", [&] { window->tap(centreOf(*picker, month, 1)); }, {2028, 1, 17}, true},
        {"the last day of the month wraps to the first", [&] {
             const Point p = centreOf(*picker, day, 0);
             // The fifth case turns the day forward by 15 from January 17: 17 + 15 = 32 goes past
             // 31 and wraps to the 1st, with no carry into the month.
             window->drag(p, {p.x, p.y - 15 * row});
         }, {2028, 1, 1}, true},
        {"a tap in the band changes nothing", [&] { window->tap(centreOf(*picker, day, 0)); }, {2028, 1, 1}, false},
        {"before the minimum: back to it", [&] { window->tap(centreOf(*picker, year, -2)); }, {2026, 12, 10}, true},
        {"further back stays at the minimum", [&] {
             const Point p = centreOf(*picker, day, 0);
             window->drag(p, {p.x, p.y + 2 * row});
         }, {2026, 12, 10}, false},
    };
    // Each case expects exactly one ValueChanged event when the date moves and none when it does
    // not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changes = 0;
        c.turn();
        EXPECT_EQ(picker->date().date(), c.expected);
        EXPECT_EQ(changes, c.changed ? 1 : 0);
    }
}

}  // namespace
