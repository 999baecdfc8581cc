/*
 * Runs the enterprise directory screen. buildLayout makes the category bar, the list and the
 * spinner and wires them to the owning controller; viewDidLoad starts on the first category. Each
 * category tap sends a list request whose answer replaces list_. RequestToken tickets let only the
 * latest request's answer or failure count, and on failure the selection returns to the category
 * whose rows are still shown. Rows read their texts from list_, and a tap on a row or its call
 * button opens a tel: URL with the row's telephone.
 */
#include "src/tools/EnterpriseViewController.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/tools/EnterpriseCell.h"
#include "src/tools/EnterpriseService.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

// Green border of every category button and fill of the selected one.
const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
// Put in the telephone label when telephoneAtRow gives an empty text, as it always does for
// channel 359.
const QString kNoTelephone = QStringLiteral("暂无电话信息");

}  // namespace

// The category bar under the navigation bar, the list below it (sized for the 4-inch screen) and
// the spinner over the list.
std::vector<std::shared_ptr<pf::View>> EnterpriseViewController::buildLayout(pf::Responder* owner) {
    auto root = std::make_shared<pf::View>(pf::Rect{0, 0, 320, 568});
    root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    auto bar = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, 320, 44});
    bar->setBackgroundColor(pf::Color::white());
    const struct {
        const char* title;
        int channel;
    } categories[] = {{"旅行社", 356}, {"旅游饭店", 357}, {"旅游景区", 358}, {"旅游购物", 359}};
    std::vector<std::shared_ptr<pf::Button>> buttons;
    for (int i = 0; i < 4; ++i) {
        auto b = pf::Button::create();
        // Buttons at x = 8, 84, 160 and 236, each 72 wide with 4 points between them; the last one
        // ends at 308.
        b->setFrame({8 + i * 76.0, 7, 72, 30});
        b->setTitle(QString::fromUtf8(categories[i].title));
        b->setTitleColor(pf::Color::rgb(80, 80, 80));
        b->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
        b->titleLabel()->setFont(pf::Font::systemFont(14));
        // Only the selected state gets the green fill and the white title, so setSelected alone
        // marks which category is chosen.
        b->setBackgroundImage(pf::Image::filled({72, 30}, kGreen), pf::ControlStateSelected);
        b->layer().cornerRadius = 4;
        b->layer().borderWidth = 1;
        b->layer().borderColor = kGreen;
        b->setClipsToBounds(true);
        b->setTag(categories[i].channel);
        bar->addSubview(b);
        buttons.push_back(b);
    }
    // The list starts at y 108 and is 460 tall on the 568-point root.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 108, 320, 568 - 108});
    table->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    auto mask = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    mask->setCenter({160, 300});
    mask->setHidden(true);
    // The bar first, so that the screen's automatic insets leave the table alone: it starts below
    // the bars already.
    root->addSubview(bar);
    root->addSubview(table);
    root->addSubview(mask);
    // Only an EnterpriseViewController owner gets the weak links, the targets and the table roles;
    // any other owner gets the bare views.
    if (auto* self = dynamic_cast<EnterpriseViewController*>(owner)) {
        self->tableView_ = table.get();
        self->mask_ = mask.get();
        self->travelAgency_ = buttons.front().get();
        for (const auto& b : buttons) {
            self->categories_.emplace_back(b.get());
            b->addTarget(self, &EnterpriseViewController::btnClick, pf::ControlEventTouchUpInside);
        }
        table->setDataSource(self);
        table->setDelegate(self);
    }
    return {root};
}

void EnterpriseViewController::registerLayouts() {
    const QString layout = QString::fromLatin1(layoutName);
    // Registers the screen's layout only once, then the cell layout, so the first row can be
    // loaded.
    if (!pf::Nib::exists(layout)) pf::Nib::registerNib(layout, &EnterpriseViewController::buildLayout);
    EnterpriseCell::registerLayout();
}

EnterpriseViewController::EnterpriseViewController() : pf::ViewController(QString::fromLatin1(layoutName)) {
    // Registered here so that the layout exists before the view is loaded.
    registerLayouts();
}

void EnterpriseViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("企业黄页"));
    // An empty array, so the list shows no rows until the first answer arrives.
    list_ = pf::Value(pf::Array{});
    if (pf::TableView* table = tableView()) {
        table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        // On screens other than the four-inch one, the list loses 88 points: 460 becomes 372.
        if (!pf::Screen::main().isFourInch()) {
            pf::Rect f = table->frame();
            f.height -= 88;
            table->setFrame(f);
        }
    }
    phoneArray_.clear();
    // Ties the spinner to loading_, so it turns while a ticket is open.
    requestwait::spin(loading_, mask());
    // Loads the first category as if its button had been tapped.
    btnClick(travelAgency());
}

void EnterpriseViewController::btnClick(pf::Button* button) {
    // A null button, such as a travelAgency() already gone, changes nothing.
    if (!button) return;
    // The selection moves at once, before any answer arrives; shownBtn_ still names the category
    // whose rows are on screen.
    if (pf::Button* previous = selectedBtn_.get()) previous->setSelected(false);
    button->setSelected(true);
    selectedBtn_ = button;
    phoneArray_.clear();
    const RequestToken::Ticket ticket = loading_.start();  // the spinner turns until it ends
    // Held weakly, so a pending answer does not keep the button alive. It becomes the shown
    // category only when its own answer arrives.
    pf::Weak<pf::Button> chosen(button);
    EnterpriseService::requestEnterpriseWithChannelIds(
        pf::Value(button->tag()),
        pf::deliveryTo(this, [ticket, chosen](EnterpriseViewController& self, const pf::Value& list) {
            if (!self.loading_.finish(ticket)) return;  // another category was chosen meanwhile
            self.list_ = list;
            // Records whose rows list_ now holds, so that a later failure can restore that
            // selection.
            self.shownBtn_ = chosen;
            if (pf::TableView* table = self.tableView()) table->reloadData();
        }),
        pf::deliveryTo(this, [ticket](EnterpriseViewController& self, const pf::HttpError&) {
            if (!self.loading_.finish(ticket)) return;
            // The list keeps the rows it showed, under the category they belong to.
            if (pf::Button* shown = self.shownBtn_.get(); shown && shown != self.selectedBtn_.get()) {
                if (pf::Button* chosen = self.selectedBtn_.get()) chosen->setSelected(false);
                shown->setSelected(true);
                self.selectedBtn_ = shown;
            }
            // Example: rows of 356 are shown, 357 is tapped and fails. 357 is deselected, 356 is
            // selected again with its rows, and then the failure is reported.
            requestwait::showFailure(self);
        }));
}

// With no selected button the channel is 0, so no telephone is given, as for 359.
QString EnterpriseViewController::telephoneAtRow(int row) const {
    const pf::Button* selected = selectedBtn_.get();
    const int channel = selected ? selected->tag() : 0;
    if (channel != 356 && channel != 357 && channel != 358) return QString();
    return list_.at(row)["attr"]["telephone"].toString();
}

int EnterpriseViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // An answer that is not an array shows no rows.
    return list_.isArray() ? static_cast<int>(list_.toArray().size()) : 0;
}

std::shared_ptr<pf::TableViewCell> EnterpriseViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = EnterpriseCell::cellWithTableView(tableView);
    // If the layout yields no EnterpriseCell, a blank row stands in.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    const pf::Value& item = list_.at(indexPath.row);
    if (cell->title()) cell->title()->setText(item["title"].toString());
    if (cell->addr()) cell->addr()->setText(item["attr"]["linkaddress"].toString());
    const QString telephone = telephoneAtRow(indexPath.row);
    if (cell->tel()) cell->tel()->setText(telephone.isEmpty() ? kNoTelephone : telephone);
    if (pf::Button* call = cell->telButton()) {
        // The tag carries the row, so callPhone can find the telephone.
        call->setTag(indexPath.row);
        // The old target is removed first, so a reused cell does not collect a second one.
        call->removeTarget(this);
        call->addTarget(this, &EnterpriseViewController::callPhone, pf::ControlEventTouchUpInside);
    }
    return cell;
}

std::optional<double> EnterpriseViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Fixed at 120, the height of the cell and of its card.
    return 120.0;
}

void EnterpriseViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    // Tapping a row does the same as its call button.
    call(indexPath.row);
}

void EnterpriseViewController::callPhone(pf::Button* button) {
    if (button) call(button->tag());
}

void EnterpriseViewController::call(int row) {
    // Trimmed, so a telephone of spaces only gets the alert instead of a call.
    const QString telephone = telephoneAtRow(row).trimmed();
    if (telephone.isEmpty()) {
        showAlertWithMessage(*this, QStringLiteral("暂无电话号码！"), QStringLiteral("温馨提示"));
        return;
    }
    // The system offers the call.
    pf::urls::openURL(QStringLiteral("tel:%1").arg(telephone));
}
