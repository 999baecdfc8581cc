/*
 * Runs the bus query screen: two tabs switch between line and station search, a field takes the
 * name, and the query button sends it through BusService. The query_ token allows one query at a
 * time, drives the button's spinner and disabled state, and lets a tab switch cancel a pending
 * answer. Line answers fill the table, and tapping a row opens BusLineViewController. Station
 * answers open BusStationViewController instead.
 */
#include "src/tools/BusViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/tools/BusLineViewController.h"
#include "src/tools/BusService.h"
#include "src/tools/BusStationViewController.h"
#include "src/tools/ToolForm.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const pf::Color kTabGreen = pf::Color::rgb(30, 164, 44);
const QString kLinePlaceholder = QStringLiteral("请输入线路名称,如55");
const QString kStationPlaceholder = QStringLiteral("请输入站点名称，如岚渠大厦");

}  // namespace

void BusViewController::registerLayout() {
    if (pf::Nib::exists(QString::fromLatin1(layoutName))) return;
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        auto root = toolform::makeRoot();
        auto line = toolform::makeTab({0, kBarsHeight, 160, 44}, QStringLiteral("线路查询"));
        auto station = toolform::makeTab({160, kBarsHeight, 160, 44}, QStringLiteral("站点查询"));
        auto field = toolform::makeField({20, 120, 200, 40}, kLinePlaceholder);
        auto query = toolform::makeButton({230, 120, 70, 40}, QStringLiteral("查询"));
        auto table = std::make_shared<pf::TableView>(pf::Rect{0, 172, 320, 568 - 172});
        for (const std::shared_ptr<pf::View>& v :
             std::initializer_list<std::shared_ptr<pf::View>>{line, station, field, query, table})
            root->addSubview(v);
        // Outlets, taps and table wiring are set only for a BusViewController owner. The tabs
        // respond through tap recognizers, the button through its touch-up event.
        if (auto* self = dynamic_cast<BusViewController*>(owner)) {
            self->xianlu_ = line.get();
            self->zhandian_ = station.get();
            self->inputView_ = field.get();
            self->chaxunBtn_ = query.get();
            self->table_ = table.get();
            auto tapLine = std::make_shared<pf::TapGestureRecognizer>();
            tapLine->addTarget(self, &BusViewController::left);
            line->addGestureRecognizer(tapLine);
            auto tapStation = std::make_shared<pf::TapGestureRecognizer>();
            tapStation->addTarget(self, &BusViewController::right);
            station->addGestureRecognizer(tapStation);
            query->addTarget(self, &BusViewController::chaxun, pf::ControlEventTouchUpInside);
            table->setDataSource(self);
            table->setDelegate(self);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

BusViewController::BusViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    registerLayout();
}

void BusViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    pf::TableView* table = this->table();
    // On screens that are not four-inch, the table is made 88 points shorter.
    if (table && !pf::Screen::main().isFourInch()) {
        pf::Rect f = table->frame();
        f.height -= 88;
        table->setFrame(f);
    }
    apptabbar::hide(*this);
    setTitle(QStringLiteral("公交查询"));
    if (pf::TextField* field = inputView()) {
        field->layer().borderWidth = 1;
        field->layer().borderColor = pf::Color::rgb(187, 187, 187);
    }
    // The line tab starts green and the station tab black. This must agree with the initial
    // isZhanDian_, because changeSeleted only flips the colours from that flag.
    if (xianlu()) xianlu()->setTextColor(kTabGreen);
    if (zhandian()) zhandian()->setTextColor(pf::Color::black());
    const pf::Rect bounds = chaxunBtn() ? chaxunBtn()->bounds() : pf::Rect();
    // The spinner takes the button's bounds so it covers the button; with no button it gets an
    // empty frame and is added nowhere.
    chaxunActive_ = std::make_shared<pf::ActivityIndicatorView>(bounds);
    chaxunActive_->setStyle(pf::ActivityIndicatorViewStyle::White);
    // While a query is on its way the button turns its spinner (hidden otherwise) and takes no taps.
    if (pf::Button* button = chaxunBtn()) button->addSubview(chaxunActive_);
    requestwait::spin(query_, chaxunActive_.get());
    requestwait::disable(query_, chaxunBtn());
}

void BusViewController::touchesBegan(const pf::Touch& touch) {
    // Any touch on the background ends editing in the field.
    view()->endEditing(true);
    pf::ViewController::touchesBegan(touch);
}

void BusViewController::left() {
    // Tapping the tab that is already selected does nothing, so the field keeps its text and a
    // running query is not cancelled.
    if (!isZhanDian_) return;
    changeSeleted();
    if (inputView()) inputView()->setPlaceholder(kLinePlaceholder);
}

void BusViewController::right() {
    if (isZhanDian_) return;
    changeSeleted();
    if (inputView()) inputView()->setPlaceholder(kStationPlaceholder);
}

// Flips the mode, swaps the tab colours, cancels the running query so its answer is dropped, and
// clears the field; the callers then set the new placeholder.
void BusViewController::changeSeleted() {
    const bool toStation = !isZhanDian_;
    if (zhandian()) zhandian()->setTextColor(toStation ? kTabGreen : pf::Color::black());
    if (xianlu()) xianlu()->setTextColor(toStation ? pf::Color::black() : kTabGreen);
    isZhanDian_ = toStation;
    query_.cancel();
    if (inputView()) inputView()->setText(QString());
}

void BusViewController::chaxun() {
    pf::TextField* field = inputView();
    const QString text = field ? field->text() : QString();
    // An empty field shows the message for the current mode and sends nothing.
    if (text.isEmpty()) {
        alert(isZhanDian_ ? QStringLiteral("站点不能为空") : QStringLiteral("线路不能为空"));
        return;
    }
    // startUnlessBusy gives no ticket while a query is running, so a second tap is ignored; the
    // ticket later tells whether an answer still belongs to the current query.
    const std::optional<RequestToken::Ticket> ticket = query_.startUnlessBusy();
    if (!ticket) return;  // one query at a time
    if (field) field->resignFirstResponder();

    // The mode and text are captured now, so a later tab switch cannot change how this answer is
    // handled; after a switch, finish rejects the answer instead.
    const bool byStation = isZhanDian_;
    auto failed = pf::deliveryTo(this, [ticket = *ticket](BusViewController& self, const pf::HttpError&) {
        // Only a failure whose ticket finish still accepts shows the alert, so a failure that
        // arrives after a mode switch stays silent.
        if (self.query_.finish(ticket)) self.alert(QStringLiteral("请求错误，请重试"));
    });
    auto answered = pf::deliveryTo(this, [ticket = *ticket, byStation, text](BusViewController& self, const pf::Value& answer) {
        if (!self.query_.finish(ticket)) return;  // the mode was switched meanwhile
        // Anything other than this exact reason counts as an error, including a missing reason.
        if (answer["reason"].toString() != QStringLiteral("请求成功！")) {
            self.alert(QStringLiteral("请求错误，请重试"));
            return;
        }
        // result replaces the table's data in both modes. For a station search the table stays
        // hidden at alpha 0, and the same result is handed to the station page.
        self.dataSource_ = answer["result"];
        if (!byStation) {
            if (pf::TableView* table = self.table()) table->reloadData();
            return;
        }
        auto page = std::make_shared<BusStationViewController>();
        page->setDataSource(self.dataSource_);
        page->setStationName(text);
        if (pf::NavigationController* nav = self.navigationController()) nav->pushViewController(page, true);
    });
    if (byStation) {
        // Station mode hides the table because its answer opens a new page; line mode shows the
        // table again for the list of lines.
        if (pf::TableView* table = this->table()) table->setAlpha(0);
        BusService::requestWithStationName(text, answered, failed);
    } else {
        if (pf::TableView* table = this->table()) table->setAlpha(1);
        BusService::requestWithBusName(text, answered, failed);
    }
}

int BusViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // There are zero rows unless the last result is an array.
    return dataSource_.isArray() ? static_cast<int>(dataSource_.toArray().size()) : 0;
}

std::shared_ptr<pf::TableViewCell> BusViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                     const pf::IndexPath& indexPath) {
    // Plain cells are reused under "Cell" and created when none is free; each shows the line's
    // "_id".
    auto cell = tableView.dequeueReusableCell(QStringLiteral("Cell"));
    if (!cell) cell = std::make_shared<pf::TableViewCell>(pf::TableViewCellStyle::Default, QStringLiteral("Cell"));
    cell->textLabel()->setText(dataSource_.at(indexPath.row)["_id"].toString());
    return cell;
}

void BusViewController::tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) {
    // The row is deselected with animation. The chosen line, with its "_id" and "stats", is set as
    // the line page's data before the page is pushed, because that page reads it when its view
    // loads.
    tableView.deselectRowAtIndexPath(indexPath, true);
    auto line = std::make_shared<BusLineViewController>();
    line->setDataSource(dataSource_.at(indexPath.row));
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(line, true);
}

// Every alert on this screen uses the title 温馨提示.
void BusViewController::alert(const QString& message) {
    showAlertWithMessage(*this, message, QStringLiteral("温馨提示"));
}
