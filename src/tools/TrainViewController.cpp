/*
 * The train query form. registerLayout builds two tab labels, two text fields, a search button and
 * two notes, and wires the tab taps and the button to left, right and chaxun on the owning
 * controller. isStation_ is the mode flag: it starts false in station mode and is true in number
 * mode. changeSeleted flips it and restyles the form, and chaxun reads the fields and pushes
 * TrainListViewController or TrainInfoViewController. The view pointers are weak, so every method
 * checks them before use.
 */
#include "src/tools/TrainViewController.h"

#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/tools/TrainInfoViewController.h"
#include "src/tools/TrainListViewController.h"
#include "src/tools/ToolForm.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const pf::Color kTabGreen = pf::Color::rgb(30, 164, 44);

}  // namespace

void TrainViewController::registerLayout() {
    // Registers the builder once; later constructors find the name and skip it.
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        auto root = toolform::makeRoot();
        auto station = toolform::makeTab({0, kBarsHeight, 160, 44}, QStringLiteral("站站查询"));
        auto number = toolform::makeTab({160, kBarsHeight, 160, 44}, QStringLiteral("车次查询"));
        auto start = toolform::makeField({20, 128, 280, 40}, QStringLiteral("起点站/如杭州"));
        auto end = toolform::makeField({20, 180, 280, 40}, QStringLiteral("终点站/如上海"));
        auto search = toolform::makeButton({20, 262, 280, 44}, QStringLiteral("查  询"));
        auto stationLabel =
            toolform::makeNote({20, 318, 280, 40}, QStringLiteral("输入出发站和到达站，查询今日两站之间的列车"));
        auto numberLabel = toolform::makeNote({20, 238, 280, 40}, QStringLiteral("输入车次，如G7，查询今日该车次的时刻"));
        // The number-mode note starts hidden because the form opens in station mode.
        numberLabel->setHidden(true);
        for (const std::shared_ptr<pf::View>& v : std::initializer_list<std::shared_ptr<pf::View>>{
                 station, number, start, end, search, stationLabel, numberLabel}) {
            root->addSubview(v);
        }
        // Outlets and actions are wired only for a TrainViewController owner; with any other owner
        // the tabs and the button do nothing.
        if (auto* self = dynamic_cast<TrainViewController*>(owner)) {
            self->station_ = station.get();
            self->trainNumber_ = number.get();
            self->startStation_ = start.get();
            self->endStation_ = end.get();
            self->searchBtn_ = search.get();
            self->stationLabel_ = stationLabel.get();
            self->trainNumberLabel_ = numberLabel.get();
            // The tabs are labels, so taps reach them through gesture recognizers rather than
            // control events.
            auto tapStation = std::make_shared<pf::TapGestureRecognizer>();
            tapStation->addTarget(self, &TrainViewController::left);
            station->addGestureRecognizer(tapStation);
            auto tapNumber = std::make_shared<pf::TapGestureRecognizer>();
            tapNumber->addTarget(self, &TrainViewController::right);
            number->addGestureRecognizer(tapNumber);
            search->addTarget(self, &TrainViewController::chaxun, pf::ControlEventTouchUpInside);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

TrainViewController::TrainViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
}

void TrainViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("火车查询"));
    for (pf::TextField* field : {startStation(), endStation()}) {
        if (!field) continue;
        field->layer().borderWidth = 1;
        field->layer().borderColor = pf::Color::rgb(187, 187, 187);
    }
    // Starting colours: green marks the station tab as current, which matches isStation_ being
    // false.
    if (station()) station()->setTextColor(kTabGreen);
    if (trainNumber()) trainNumber()->setTextColor(pf::Color::black());
}

void TrainViewController::touchesBegan(const pf::Touch& touch) {
    // A touch on the background forces editing to end, closing the keyboard.
    view()->endEditing(true);
    pf::ViewController::touchesBegan(touch);
}

void TrainViewController::left() {
    // left acts only in number mode and right only in station mode, so tapping the current tab
    // does nothing and changeSeleted always moves to the other mode.
    if (isStation_) changeSeleted();
}

void TrainViewController::right() {
    if (!isStation_) changeSeleted();
}

void TrainViewController::changeSeleted() {
    // toNumber is the mode being entered, read before isStation_ flips at the end. Example: from
    // station mode, toNumber is true; the start field's placeholder becomes "车次", the destination
    // field and the station note hide, and the number note shows.
    const bool toNumber = !isStation_;
    if (pf::TextField* start = startStation())
        start->setPlaceholder(toNumber ? QStringLiteral("车次") : QStringLiteral("起点站/如杭州"));
    if (station()) station()->setTextColor(toNumber ? pf::Color::black() : kTabGreen);
    if (trainNumber()) trainNumber()->setTextColor(toNumber ? kTabGreen : pf::Color::black());
    if (endStation()) endStation()->setHidden(toNumber);
    if (stationLabel()) stationLabel()->setHidden(toNumber);
    if (trainNumberLabel()) trainNumberLabel()->setHidden(!toNumber);
    if (searchBtn())
        searchBtn()->setTransform(toNumber ? pf::AffineTransform::translation(0, -80) : pf::AffineTransform());
    // Flipped last, so every step above reads the old mode.
    isStation_ = !isStation_;
}

void TrainViewController::chaxun() {
    pf::TextField* start = startStation();
    pf::TextField* end = endStation();
    // Both fields are needed even in number mode; if the layout has not wired them, the tap does
    // nothing.
    if (!start || !end) return;
    start->resignFirstResponder();
    end->resignFirstResponder();
    const QString s = start->text();
    const QString e = end->text();
    pf::NavigationController* nav = navigationController();
    if (s.isEmpty()) {
        // In number mode the start field holds the train number, so the empty-field message names
        // the number.
        showAlertWithMessage(isStation_ ? QStringLiteral("车次不能为空") : QStringLiteral("起点站不能为空"));
    } else if (isStation_) {
        // By number: whatever the hidden destination field still holds plays no part.
        auto info = std::make_shared<TrainInfoViewController>();
        info->setTrainNumber(s);
        // Without a navigation controller the screen that was built is simply dropped.
        if (nav) nav->pushViewController(info, true);
    } else if (e.isEmpty()) {
        showAlertWithMessage(QStringLiteral("终点站不能为空"));
    } else {
        auto list = std::make_shared<TrainListViewController>();
        list->setIsStation(false);
        list->setStartStation(s);
        list->setEndStation(e);
        // The fields are cleared only on the station path; after a number search the typed number
        // stays.
        start->setText(QString());
        end->setText(QString());
        if (nav) nav->pushViewController(list, true);
    }
}

// The leading :: reaches the free function, which this member's name would otherwise hide.
void TrainViewController::showAlertWithMessage(const QString& text) {
    ::showAlertWithMessage(*this, text, QStringLiteral("温馨提示"));
}
