/*
 * Runs the flight query form. registerLayout builds the form in code and, when the owner is this
 * controller, keeps weak pointers to its fields and connects the swap and search buttons. Editing
 * the date field opens a date picker with a 确定 bar in place of the keyboard. The picker's changes
 * and the end of editing both write its date into the field. searchBtn ends editing first so that
 * date is in place, checks both cities, and pushes a FlightListViewController carrying the three
 * values.
 */
#include "src/tools/FlightViewController.h"

#include "platform/ui/controllers/BarButtonItem.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Toolbar.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/tools/FlightListViewController.h"
#include "src/tools/ToolForm.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QDate>

namespace {

// The same format writes the picked date into the field and reads it back when the picker reopens,
// so the two must stay in step.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Grey 14-point caption with a clear background, placed above each field.
std::shared_ptr<pf::Label> caption(const pf::Rect& frame, const QString& text) {
    auto label = std::make_shared<pf::Label>(frame);
    label->setText(text);
    label->setFont(pf::Font::systemFont(14));
    label->setTextColor(pf::Color::rgb(102, 102, 102));
    label->setBackgroundColor(pf::Color::clear());
    return label;
}

// Where the form's parts lie in `mainView`, close together so that 查询 stays clear of the date
// picker and its 确定 bar on the 4-inch screen. On the 3.5-inch screen the form slides up 80 points
// while the date is picked, so it starts 80 points lower, keeping every caption below the
// navigation bar and the date field above the picker once slid.
struct FlightFormFrames {
    pf::Rect fromCaption, from, toCaption, to, swap, dateCaption, date, search;
};

// Worked example for the 4-inch screen, where y is 18: the from field spans 42 to 82, the to field
// 114 to 154, and the swap button spans 78 to 118, between the two fields. The date field spans
// 186 to 226 and 查询 spans 242 to 286. For the 3.5-inch screen every part is 68 points lower.
FlightFormFrames flightFormFrames(bool fourInch) {
    const double y = fourInch ? 18 : 86;
    return {{20, y, 200, 20},       {20, y + 24, 220, 40},  {20, y + 72, 200, 20},  {20, y + 96, 220, 40},
            {250, y + 60, 50, 40},  {20, y + 144, 200, 20}, {20, y + 168, 280, 40}, {20, y + 224, 280, 44}};
}

}  // namespace

void FlightViewController::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        const FlightFormFrames at = flightFormFrames(pf::Screen::main().isFourInch());
        auto root = toolform::makeRoot();
        // Everything the form shows sits in this view, which starts below the bars; it is the view
        // slid up while a date is picked.
        auto main = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, 320, 380});
        main->setBackgroundColor(pf::Color::clear());
        auto from = toolform::makeField(at.from, QStringLiteral("出发城市，如岚渠"));
        auto to = toolform::makeField(at.to, QStringLiteral("到达城市，如北京"));
        auto swap = pf::Button::create();
        swap->setFrame(at.swap);
        swap->setTitle(QStringLiteral("⇅"));
        swap->setTitleColor(pf::Color::rgb(89, 167, 58));
        swap->titleLabel()->setFont(pf::Font::boldSystemFont(24));
        auto date = toolform::makeField(at.date, QStringLiteral("出发日期"));
        auto search = toolform::makeButton(at.search, QStringLiteral("查  询"));
        // Subviews are added in this order, so each later one draws over earlier ones where they
        // overlap.
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{
                 caption(at.fromCaption, QStringLiteral("出发城市")), from,
                 caption(at.toCaption, QStringLiteral("到达城市")), to, swap,
                 caption(at.dateCaption, QStringLiteral("出发日期")), date, search}) {
            main->addSubview(v);
        }
        root->addSubview(main);
        // The views are owned by the hierarchy under root, and the controller keeps only weak
        // pointers. With any other owner the accessors return null, and every handler checks for
        // that.
        if (auto* self = dynamic_cast<FlightViewController*>(owner)) {
            self->mainView_ = main.get();
            self->setOutField_ = from.get();
            self->arriveField_ = to.get();
            self->timeInput_ = date.get();
            self->searchButton_ = search.get();
            // All three fields report to the controller, but the begin and end handlers act on the
            // date field alone.
            for (pf::TextField* f : {from.get(), to.get(), date.get()}) f->setDelegate(self);
            swap->addTarget(self, &FlightViewController::changeCity, pf::ControlEventTouchUpInside);
            search->addTarget(self, &FlightViewController::searchBtn, pf::ControlEventTouchUpInside);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

FlightViewController::FlightViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
}

void FlightViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("航班查询"));
    // Fields missing because the layout was not wired to this controller are skipped.
    for (pf::TextField* field : {timeInput(), setOutField(), arriveField()}) {
        if (!field) continue;
        field->layer().borderWidth = 1;
        field->layer().borderColor = pf::Color::rgb(187, 187, 187);
    }
}

void FlightViewController::touchesBegan(const pf::Touch& touch) {
    // Any touch on the view ends editing. For the date field this goes through
    // textFieldDidEndEditing, so the picked date is written and the slide is undone.
    view()->endEditing(true);
    pf::ViewController::touchesBegan(touch);
}

void FlightViewController::textFieldDidBeginEditing(pf::TextField& field) {
    if (&field != timeInput()) return;
    // Only the smaller screen slides the form, by 80 points over 0.3 seconds.
    if (!pf::Screen::main().isFourInch() && mainView()) {
        pf::View::animate(0.3, [main = mainView()] { main->setTransform(pf::AffineTransform::translation(0, -80)); });
    }
    const double width = view()->bounds().width;
    // A new picker is built each time the date field begins editing, replacing the previous one.
    datePicker_ = std::make_shared<pf::DatePicker>(pf::Rect{0, 0, width, 162});
    datePicker_->setDatePickerMode(pf::DatePickerMode::Date);
    // Today is the earliest date that can be picked.
    datePicker_->setMinimumDate(QDateTime::currentDateTime());
    // A date already picked stays where it was.
    if (const QDate shown = QDate::fromString(field.text(), kDateFormat); shown.isValid() && shown >= QDate::currentDate()) {
        // The current time goes with the parsed date, so a field showing today does not fall
        // before the minimum set just above.
        datePicker_->setDate(QDateTime(shown, QTime::currentTime()));
    }
    // Each turn of the wheel rewrites the field at once through dateChange.
    datePicker_->addTarget(this, &FlightViewController::dateChange, pf::ControlEventValueChanged);
    // The picker takes the keyboard's place, so the field cannot be typed into.
    field.setInputView(datePicker_);

    auto toolbar = std::make_shared<pf::Toolbar>(pf::Rect{0, 0, width, 35});
    toolbar->setBackgroundColor(pf::Color::white());
    auto done = std::make_shared<pf::BarButtonItem>(QStringLiteral("确定"), pf::BarButtonItemStyle::Bordered);
    done->addTarget(this, &FlightViewController::doneClick);
    // The flexible space pushes 确定 to the right end of the 35-point bar.
    toolbar->setItems({std::make_shared<pf::BarButtonItem>(pf::BarButtonSystemItem::FlexibleSpace), done});
    field.setInputAccessoryView(toolbar);
}

void FlightViewController::textFieldDidEndEditing(pf::TextField& field) {
    if (&field != timeInput()) return;
    // The slide is undone on every screen; on the 4-inch screen the transform was never changed.
    if (mainView()) mainView()->setTransform(pf::AffineTransform());
    // The picker's date is written even if the wheel was never turned, so ending editing fills in
    // today or the date already shown.
    if (datePicker_) field.setText(datePicker_->date().toString(kDateFormat));
}

void FlightViewController::dateChange() {
    if (timeInput() && datePicker_) timeInput()->setText(datePicker_->date().toString(kDateFormat));
}

void FlightViewController::doneClick() {
    // Resigning ends editing, which runs textFieldDidEndEditing.
    if (timeInput()) timeInput()->resignFirstResponder();
}

void FlightViewController::changeCity() {
    pf::TextField* from = setOutField();
    pf::TextField* to = arriveField();
    // With either field missing, nothing is swapped; empty texts are swapped like any other.
    if (!from || !to) return;
    const QString departure = from->text();
    from->setText(to->text());
    to->setText(departure);
}

void FlightViewController::searchBtn() {
    // A date being picked is taken as editing ends, before anything is read.
    view()->endEditing(true);
    const QString departure = setOutField() ? setOutField()->text() : QString();
    const QString arrival = arriveField() ? arriveField()->text() : QString();
    // The departure city is checked first, so when both cities are empty only its alert shows. The
    // date is not checked, and an empty one is passed on as an empty string.
    if (departure.isEmpty()) {
        showAlertWithMessage(QStringLiteral("出发城市不能为空"));
        return;
    }
    if (arrival.isEmpty()) {
        showAlertWithMessage(QStringLiteral("到达城市不能为空"));
        return;
    }
    auto list = std::make_shared<FlightListViewController>();
    list->setSetOutField(departure);
    list->setArriveField(arrival);
    list->setData(timeInput() ? timeInput()->text() : QString());
    // Without a navigation controller the list controller is built and then dropped.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(list, true);
}

void FlightViewController::showAlertWithMessage(const QString& text) {
    ::showAlertWithMessage(*this, text, QStringLiteral("温馨提示"));
}
