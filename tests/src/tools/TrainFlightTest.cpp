// The train and flight forms and their result pages: the tabs, the checks of the fields, the pages
// they open, every typed value arriving intact in the page's query, and the pages' overlay and
// web view over the screen's life.
#include "platform/foundation/Log.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/ui/controllers/Toolbar.h"
#include "platform/ui/controls/KeyboardArea.h"
#include "src/tools/FlightListViewController.h"
#include "src/tools/FlightViewController.h"
#include "src/tools/TrainInfoViewController.h"
#include "src/tools/TrainListViewController.h"
#include "src/tools/TrainViewController.h"
#include "tests/src/tools/ToolsFixture.h"

#include <QDate>
#include <QUrlQuery>

using namespace toolstest;

namespace {

// Today's date in the yyyy-MM-dd form that the expected "date" query values and the flight list's
// date are compared against.
QString today() { return QDate::currentDate().toString("yyyy-MM-dd"); }

// The page's address: its path and its query's values, decoded.
struct Page {
    QString path;
    std::map<QString, QString> query;
    // The defaulted equality compares the path and the whole map, so one EXPECT_EQ checks a
    // complete address.
    bool operator==(const Page&) const = default;
};
// gtest finds this PrintTo by argument-dependent lookup and uses it to print a Page in failure
// messages as "path {k=v; ...}".
void PrintTo(const Page& p, std::ostream* os) {
    *os << p.path.toStdString() << " {";
    for (const auto& [k, v] : p.query) *os << k.toStdString() << "=" << v.toStdString() << "; ";
    *os << "}";
}

// Only the path and the query are kept, so the expectations do not depend on the scheme, host or
// port the pages are served from.
Page pageOf(const QUrl& url) {
    Page p;
    p.path = url.path();
    // FullyDecoded turns percent escapes back into characters, so a value compares equal to the
    // typed text only if it was encoded whole when the address was built.
    for (const auto& [k, v] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) p.query[k] = v;
    return p;
}

class TrainFlightTest : public ToolsFixture {
protected:
    // The address the top screen's web view loads.
    Page loadedPage() {
        // If the top screen is not a web page controller, or it has no web view yet, the result is
        // an empty Page, and the comparison fails as a mismatch rather than a crash.
        auto* page = dynamic_cast<ToolWebPageController*>(top());
        if (!page || !page->webView()) return {};
        return pageOf(page->webView()->currentUrl());
    }
    void tapCentre(pf::View* view) {
        // Layout runs first so the frame is current; converting to nullptr gives window
        // coordinates, and the tap lands at the view's centre.
        window->layoutIfNeeded();
        const pf::Rect r = view->convertRect(view->bounds(), nullptr);
        window->tap({r.midX(), r.midY()});
    }
    // A tap on a row of a wheel of the date picker (`offset` rows below the selection band).
    void tapRow(pf::DatePicker& picker, int wheel, int offset) {
        // rectForRow is in the picker's own coordinates; converting it to the window makes the tap
        // hit that row of that wheel.
        const pf::Rect r = picker.convertRect(picker.rectForRow(wheel, offset), nullptr);
        window->tap({r.midX(), r.midY()});
    }
    // A tap on "确定" of the bar above the date picker.
    void tapDone(FlightViewController& form) {
        // The bar with 确定 is the time field's input accessory view; the cast is null if that view
        // is missing or of another kind.
        auto* bar = dynamic_cast<pf::Toolbar*>(form.timeInput()->inputAccessoryView().get());
        ASSERT_NE(bar, nullptr);
        // The 确定 item must be the bar's last item. An ASSERT in this void helper only leaves the
        // helper, so the calling test goes on after a failure here.
        ASSERT_EQ(bar->items().back()->title(), "确定");
        tapCentre(bar->items().back()->barView().get());
    }
    void search(TrainViewController& form, const QString& start, const QString& end) {
        form.startStation()->setText(start);
        form.endStation()->setText(end);
        // The button's touch-up actions are sent directly instead of a tap, so its position or
        // transform does not matter; advance(1) lets the push and the page load run.
        form.searchBtn()->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        advance(1);
    }
};

}  // namespace

TEST_F(TrainFlightTest, TrainTabsSwitchTheFormBetweenStationsAndTrainNumber) {
    auto form = show<TrainViewController>();
    EXPECT_EQ(form->navigationItem()->title(), "火车查询");
    EXPECT_EQ(form->startStation()->layer().borderColor, pf::Color::rgb(187, 187, 187));
    struct State {
        bool number;
        QString placeholder;
    };
    auto expect = [&](const State& s) {
        // isStation() reports true exactly in the train-number mode, as s.number does.
        EXPECT_EQ(form->isStation(), s.number);
        EXPECT_EQ(form->startStation()->placeholder(), s.placeholder);
        EXPECT_EQ(form->endStation()->isHidden(), s.number);
        EXPECT_EQ(form->stationLabel()->isHidden(), s.number);
        EXPECT_EQ(form->trainNumberLabel()->isHidden(), !s.number);
        // In the number mode the search button is moved up 80 points while the end field is
        // hidden; in the station mode it has no transform.
        EXPECT_EQ(form->searchBtn()->transform(), s.number ? pf::AffineTransform::translation(0, -80) : pf::AffineTransform());
        const pf::Color green = pf::Color::rgb(30, 164, 44);
        EXPECT_EQ(form->station()->textColor(), s.number ? pf::Color::black() : green);
        EXPECT_EQ(form->trainNumber()->textColor(), s.number ? green : pf::Color::black());
    };
    const State stations{false, "起点站/如杭州"}, number{true, "车次"};
    expect(stations);
    form->endStation()->setText("上海");
    form->left();  // already by station: nothing changes
    expect(stations);
    form->right();
    expect(number);
    // A second right() leaves the number mode in place: the tabs select a mode, they do not toggle
    // it.
    form->right();
    expect(number);
    EXPECT_EQ(form->endStation()->text(), "上海");  // the texts stay
    form->left();
    expect(stations);
}

// Each case fills the two fields in one mode; alertText() gives the alert as "title|message", and
// a null alert means a page must open with the given address.
TEST_F(TrainFlightTest, TrainSearchChecksItsFieldsAndOpensThePage) {
    const struct {
        bool numberMode;
        const char* start;
        const char* end;
        const char* alert;  // nothing: a page opens
        Page page;
    } cases[] = {
        {false, "", "上海", "温馨提示|起点站不能为空", {}},
        {false, "北京", "", "温馨提示|终点站不能为空", {}},
        {true, "", "", "温馨提示|车次不能为空", {}},
        {false, "北京", "上海", nullptr,
         {"/train-site/stationToStation.htm", {{"fromStation", "北京"}, {"toStation", "上海"}, {"date", today()}}}},
        {true, "G7", "", nullptr, {"/train-site/list_num.htm", {{"fromStation", "G7"}, {"date", today()}}}},
        // By number, a destination left over from the station mode plays no part.
        {true, "G7", "上海", nullptr, {"/train-site/list_num.htm", {{"fromStation", "G7"}, {"date", today()}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + "/" + c.end);
        // A new form for each case, so neither the mode nor the fields' texts carry over from the
        // case before.
        auto form = show<TrainViewController>();
        if (c.numberMode) form->right();
        search(*form, c.start, c.end);
        if (c.alert) {
            EXPECT_EQ(alertText(), c.alert);
            // A failed check leaves the form on top of the stack.
            EXPECT_EQ(top(), form.get());
            // The alert is dismissed so that the next case starts with no alert showing.
            pf::AlertView::dismissAll();
            continue;
        }
        EXPECT_EQ(alert(), nullptr);
        // ASSERT, because the checks below read the pushed screen.
        ASSERT_NE(top(), form.get());
        EXPECT_EQ(loadedPage(), c.page);
        // A station search empties both fields; a number search leaves them.
        EXPECT_EQ(form->startStation()->text().isEmpty(), !c.numberMode);
        if (c.numberMode) {
            // A number search opens the train-info screen titled 车次查询 with isStation() false; a
            // station search opens the train-list screen titled 火车查询.
            auto* info = dynamic_cast<TrainInfoViewController*>(top());
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->navigationItem()->title(), "车次查询");
            EXPECT_FALSE(info->isStation());
        } else {
            EXPECT_TRUE(form->endStation()->text().isEmpty());
            auto* list = dynamic_cast<TrainListViewController*>(top());
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->navigationItem()->title(), "火车查询");
        }
    }
}

TEST_F(TrainFlightTest, EveryTypedValueArrivesIntactInThePageQuery) {
    // The values hold characters with a meaning in addresses (space, &, =, #, ?, +, "%20", /) next
    // to Chinese text; since pageOf decodes, each one must come back exactly as typed.
    const QString start = "北京 南&x=1#2", end = "上海+虹桥%20?", number = "G 7/甲#1";
    auto train = show<TrainViewController>();
    search(*train, start, end);
    EXPECT_EQ(loadedPage().query, (std::map<QString, QString>{{"fromStation", start}, {"toStation", end}, {"date", today()}}));
    // The address is in the log.
    auto* page = dynamic_cast<ToolWebPageController*>(top());
    ASSERT_NE(page, nullptr);
    // The log must hold the loaded address in its fully encoded form.
    EXPECT_TRUE(pf::logging::captured().contains(page->webView()->currentUrl().toString(QUrl::FullyEncoded)));

    auto numberForm = show<TrainViewController>();
    numberForm->right();
    search(*numberForm, number, "");
    EXPECT_EQ(loadedPage(), (Page{"/train-site/list_num.htm", {{"fromStation", number}, {"date", today()}}}));

    auto flight = show<FlightViewController>();
    // The flight form is filled directly, with a date three days ahead written into the time
    // field.
    flight->setOutField()->setText("岚渠&市");
    flight->arriveField()->setText("北京#T2");
    const QString date = QDate::currentDate().addDays(3).toString("yyyy-MM-dd");
    flight->timeInput()->setText(date);
    // Calling searchBtn() runs the flight search, the same way as the empty-field checks do
    // further down.
    flight->searchBtn();
    advance(1);
    // The flight page carries the departure, the arrival and the date under their own query names.
    EXPECT_EQ(loadedPage(), (Page{"/flight-site/site/oneway_list.htm",
                                  {{"searchDepartureAirport", "岚渠&市"},
                                   {"searchArrivalAirport", "北京#T2"},
                                   {"searchDepartureTime", date}}}));
}

TEST_F(TrainFlightTest, ResultPageShowsTheOverlayUntilThePageHasLoadedAndReloadsOnEachAppearance) {
    auto list = std::make_shared<TrainListViewController>();
    list->setStartStation("岚渠");
    list->setEndStation("北京");
    show(list);
    ASSERT_NE(list->webView(), nullptr);
    // The web view fills the 320×568 screen below the 64-point navigation bar: 568 − 64 = 504.
    EXPECT_EQ(list->webView()->frame(), pf::Rect(0, 64, 320, 504));
    ASSERT_NE(list->hud(), nullptr);
    EXPECT_EQ(list->hud()->labelText(), "正在加载...");
    const std::weak_ptr<pf::View> firstView = list->webView()->shared();
    // Once the load finishes, the screen's own hud() pointer is cleared.
    drain();
    EXPECT_EQ(list->hud(), nullptr);
    advance(1);
    // A second later no HUD is left on the view either.
    EXPECT_EQ(pf::ProgressHUD::HUDForView(list->view()), nullptr);

    // Another screen on top: the web view goes; back again: a new one loads the page again.
    nav->pushViewController(std::make_shared<pf::ViewController>(), false);
    advance(1);
    // While another screen covers the list, the list has no web view.
    EXPECT_EQ(list->webView(), nullptr);
    nav->popViewController(false);
    advance(1);
    ASSERT_NE(list->webView(), nullptr);
    EXPECT_TRUE(firstView.expired());
    // The new web view still gets the destination set before the list was shown.
    EXPECT_EQ(pageOf(list->webView()->currentUrl()).query.at("toStation"), "北京");
}

// Both result pages, when marked as station-only, show a 暂无信息 toast and create no web view, even
// the info page with a train number set.
TEST_F(TrainFlightTest, ATrainPageMarkedAsStationOnlySaysThereIsNothing) {
    for (bool info : {false, true}) {
        SCOPED_TRACE(info);
        std::shared_ptr<ToolWebPageController> page;
        if (info) {
            auto p = std::make_shared<TrainInfoViewController>();
            p->setIsStation(true);
            p->setTrainNumber("G7");
            page = p;
        } else {
            auto p = std::make_shared<TrainListViewController>();
            p->setIsStation(true);
            page = p;
        }
        show(page);
        EXPECT_EQ(page->webView(), nullptr);
        auto* toast = pf::ProgressHUD::HUDForView(page->view());
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->labelText(), "暂无信息");
    }
}

TEST_F(TrainFlightTest, FlightFormChecksSwapsAndPicksTheDate) {
    auto form = show<FlightViewController>();
    EXPECT_EQ(form->navigationItem()->title(), "航班查询");
    const struct {
        const char* from;
        const char* to;
        const char* alert;
    } checks[] = {{"", "", "温馨提示|出发城市不能为空"}, {"", "北京", "温馨提示|出发城市不能为空"}, {"岚渠", "", "温馨提示|到达城市不能为空"}};
    for (const auto& c : checks) {
        SCOPED_TRACE(std::string(c.from) + "/" + c.to);
        form->setOutField()->setText(c.from);
        form->arriveField()->setText(c.to);
        // searchBtn() runs the check; each failed check leaves the form on top.
        form->searchBtn();
        EXPECT_EQ(alertText(), c.alert);
        EXPECT_EQ(top(), form.get());
        pf::AlertView::dismissAll();
    }

    // Swapping twice restores both.
    form->setOutField()->setText("岚渠");
    form->arriveField()->setText("北京");
    // changeCity() exchanges the two cities' texts, so a second call restores them.
    form->changeCity();
    EXPECT_EQ(form->setOutField()->text() + ">" + form->arriveField()->text(), "北京>岚渠");
    form->changeCity();
    EXPECT_EQ(form->setOutField()->text() + ">" + form->arriveField()->text(), "岚渠>北京");

    // The date comes from the picker in the keyboard area, turned by taps, no earlier than today.
    tapCentre(form->timeInput());
    ASSERT_TRUE(form->timeInput()->isEditing());
    pf::DatePicker* picker = form->datePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(form->timeInput()->inputView().get(), picker);
    pf::KeyboardArea* area = pf::KeyboardArea::of(window.get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->inputView(), picker);
    // The picker is 162 points high, at the bottom of the 568-point screen.
    EXPECT_EQ(picker->convertRect(picker->bounds(), nullptr), (pf::Rect{0, 568 - 162, 320, 162}));
    const QDate now = QDate::currentDate();
    // Wheel 0 turns the year and wheel 2 the day.
    const int year = 0, day = 2;
    // One row below the band on the year wheel moves the date one year on from today.
    tapRow(*picker, year, 1);
    EXPECT_EQ(form->timeInput()->text(), now.addYears(1).toString("yyyy-MM-dd"));
    // Two rows up from a year on would be a year before today; the text shows today instead, so
    // the picker does not go below today.
    tapRow(*picker, year, -2);
    EXPECT_EQ(form->timeInput()->text(), today()) << "not before today";
    // From today, two years on; then one day-wheel row down adds a day within the month.
    tapRow(*picker, year, 2);
    tapRow(*picker, day, 1);
    // The expected day wraps within the month: for day 14 it is 14 % 31 + 1 = 15, and for day 31
    // of a 31-day month it is 31 % 31 + 1 = 1.
    const QDate picked = [&] {
        const QDate later = now.addYears(2);
        return QDate(later.year(), later.month(), later.day() % later.daysInMonth() + 1);
    }();
    EXPECT_EQ(form->timeInput()->text(), picked.toString("yyyy-MM-dd"));
    // 确定 ends editing and removes the keyboard area, and the picked date stays in the field.
    tapDone(*form);
    EXPECT_FALSE(form->timeInput()->isEditing());
    EXPECT_EQ(pf::KeyboardArea::of(window.get()), nullptr);
    EXPECT_EQ(form->timeInput()->text(), picked.toString("yyyy-MM-dd"));

    // Back in the field, the picker starts at the date picked.
    tapCentre(form->timeInput());
    ASSERT_NE(form->datePicker(), nullptr);
    // On editing again, the picker starts at the date left in the field, not at today.
    EXPECT_EQ(form->datePicker()->date().date(), picked);
    tapDone(*form);
    EXPECT_EQ(form->timeInput()->text(), picked.toString("yyyy-MM-dd"));

    // A real tap on the search button, which is a different accessor from searchBtn().
    tapCentre(form->searchButton());
    advance(1);
    auto* list = dynamic_cast<FlightListViewController*>(top());
    ASSERT_NE(list, nullptr);
    // The flight list receives both cities and the date, and its page query carries the same date.
    EXPECT_EQ(list->setOutField() + ">" + list->arriveField() + "@" + list->data(),
              "岚渠>北京@" + picked.toString("yyyy-MM-dd"));
    EXPECT_EQ(loadedPage().query.at("searchDepartureTime"), picked.toString("yyyy-MM-dd"));
}

TEST_F(TrainFlightTest, TypingIntoTheDateFieldChangesNothing) {
    // A date 40 days ahead, set directly, stands for a date already picked.
    const QString later = QDate::currentDate().addDays(40).toString("yyyy-MM-dd");
    const struct {
        const char* name;
        QString before;  // the field's date before the keys
        QString typed;
    } cases[] = {
        {"words into an empty field", {}, "明天"},
        {"a past date into an empty field", {}, "2001-01-01"},
        {"a later date over a picked one", later, "2030-01-01\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = show<FlightViewController>();
        form->setOutField()->setText("岚渠");
        form->arriveField()->setText("北京");
        form->timeInput()->setText(c.before);
        tapCentre(form->timeInput());
        ASSERT_TRUE(form->timeInput()->isEditing());
        // Neither typed text, a newline included, nor a backspace changes the field: its text
        // stays what it was before the keys.
        window->typeText(c.typed);
        window->deleteBackward();
        EXPECT_EQ(form->timeInput()->text(), c.before);
        EXPECT_TRUE(form->timeInput()->isEditing()) << "no return key without a keyboard";
        // 查询 while the field is still being edited: the picker's date goes.
        const QString picked = c.before.isEmpty() ? today() : c.before;
        // The search runs while the field is still being edited, with no alert.
        tapCentre(form->searchButton());
        advance(1);
        EXPECT_EQ(alert(), nullptr);
        auto* list = dynamic_cast<FlightListViewController*>(top());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->data(), picked);
    }
}

TEST_F(TrainFlightTest, WhileTheDateIsPickedTheFormStaysBetweenTheBarAndThePicker) {
    for (bool fourInch : {true, false}) {
        SCOPED_TRACE(fourInch);
        // Each run sets the screen size: the 4-inch screen is 568 points high, the other 480.
        pf::Screen::main().setFourInch(fourInch);
        auto form = show<FlightViewController>();
        tapCentre(form->timeInput());
        ASSERT_TRUE(form->timeInput()->isEditing());
        // 0.3 seconds lets the form's move finish before its transform and frames are read.
        advance(0.3);
        // Only on the 480-point screen does the form move up, by 80 points.
        EXPECT_EQ(form->mainView()->transform(),
                  fourInch ? pf::AffineTransform() : pf::AffineTransform::translation(0, -80));
        const pf::KeyboardArea* area = pf::KeyboardArea::of(window.get());
        ASSERT_NE(area, nullptr);
        const double screenHeight = fourInch ? 568 : 480;
        // The area is 197 points high: the 162-point picker plus 35 points for the bar above it,
        // flush with the bottom of the screen.
        EXPECT_EQ(area->frame(), (pf::Rect{0, screenHeight - 197, 320, 197})) << "the picker under its 确定 bar";
        // Every caption and field is in view: below the navigation bar, above the picker; on the
        // 4-inch screen 查询 too (on the 3.5-inch screen it waits under the picker).
        for (const auto& part : form->mainView()->subviews()) {
            // On the 3.5-inch screen the search button is the one part left out of the check.
            if (!fourInch && part.get() == form->searchButton()) continue;
            const pf::Rect f = part->convertRect(part->bounds(), nullptr);
            // 64 is the bottom of the navigation bar.
            EXPECT_GE(f.y, 64) << f.x << "," << f.y;
            EXPECT_LE(f.maxY(), area->frame().y) << f.x << "," << f.y;
        }
        // 确定 puts the form back in place; no wheel was turned, so the field shows today.
        tapDone(*form);
        EXPECT_EQ(form->mainView()->transform(), pf::AffineTransform());
        EXPECT_EQ(form->timeInput()->text(), today());
    }
}
