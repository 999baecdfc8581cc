/*
 * Builds the favourites screen in code: two channel buttons whose tags hold channel ids, a table,
 * a spinner and a label laid over the table. On each appearance it reads the location and member
 * id, ties the spinner to the RequestToken loading_, and selects the attraction button. btnClick
 * moves the selection and calls initTableViewWithChannelId. That method either shows the
 * not-logged-in label, or clears the stored "HotspotPic" entities and asks for the channel's list
 * under a fresh ticket. Only the answer or failure carrying the latest ticket is applied. Rows are
 * filled by HotSpotRow::fill, and a tap routes by "hotspotType" to ContentModelRouting.
 */
#include "src/member/CollectionViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/content/HotSpotRow.h"
#include "src/content/HotspotService.h"
#include "src/config/AppCache.h"
#include "src/screens/ContentModelRouting.h"
#include "src/content/LoginState.h"
#include "src/member/MemberStyle.h"
#include "src/content/UserCollectionService.h"
#include "src/store/BaseDao.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

namespace {

// One name serves both to register the cell layout and to dequeue cells, so the two must match.
const QString kCellIdentifier = QStringLiteral("ImageTitleContentCell");

// The tag carries the channel id that btnClick hands on. Selected, the button shows white text
// over a kGreen fill, so the chosen channel stands out.
std::shared_ptr<pf::Button> channelButton(const pf::Rect& frame, const QString& title, int channelId) {
    auto button = std::make_shared<pf::Button>(frame);
    button->setTag(channelId);
    button->setTitle(title);
    button->setTitleColor(pf::Color::rgb(102, 102, 102));
    button->setTitleColor(pf::Color::white(), pf::ControlStateSelected);
    // The background images are sized to the frame, so a 160 by 40 button gets 160 by 40 fills.
    button->setBackgroundImage(pf::Image::filled({frame.width, frame.height}, pf::Color::white()));
    button->setBackgroundImage(pf::Image::filled({frame.width, frame.height}, member_style::kGreen), pf::ControlStateSelected);
    button->titleLabel()->setFont(pf::Font::systemFont(16));
    return button;
}

}  // namespace

// Only page 1 of a channel is asked for.
CollectionViewController::CollectionViewController() = default;

const QString CollectionViewController::kNotLoggedInText = QStringLiteral("您还没有登录，登录后可查看收藏");
const QString CollectionViewController::kEmptyText = QStringLiteral("您未收藏、可以去景区 酒店");

// The two channel buttons under the navigation bar, the list below them, the activity indicator
// and the label in the middle of the list.
void CollectionViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));
    auto scenic = channelButton({0, kBarsHeight, 160, 40}, QStringLiteral("景区"), UserCollectionService::kAttractionChannelId);
    auto hotels = channelButton({160, kBarsHeight, 160, 40}, QStringLiteral("酒店"), UserCollectionService::kHotelChannelId);
    // Both buttons go through btnClick. The sender is cast back to a Button, and btnClick returns
    // at once on a null result.
    for (pf::Button* b : {scenic.get(), hotels.get()}) {
        b->addAction(pf::ControlEventTouchUpInside, pf::deliveryTo(this, [](CollectionViewController& self, pf::Control& sender) {
            self.btnClick(dynamic_cast<pf::Button*>(&sender));
        }));
    }
    // The list starts at a fixed y of 104. The spinner is centred 120 below that and the label
    // starts 100 below it, so both sit inside the list area.
    const double top = 104;
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, top, screen.width, screen.height - top});
    table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    table->setBackgroundColor(pf::Color::white());
    table->setDataSource(this);
    table->setDelegate(this);
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, top + 120});
    auto label = std::make_shared<pf::Label>(pf::Rect{20, top + 100, screen.width - 40, 40});
    label->setText(kNotLoggedInText);
    label->setFont(pf::Font::systemFont(15));
    label->setTextColor(pf::Color::rgb(153, 153, 153));
    label->setTextAlignment(pf::TextAlignment::Center);
    label->setBackgroundColor(pf::Color::clear());
    label->setHidden(true);
    // The table is added first so that the buttons, spinner and label added after it are drawn
    // above it.
    for (const auto& v : std::initializer_list<std::shared_ptr<pf::View>>{table, scenic, hotels, spinner, label}) {
        root->addSubview(v);
    }
    // The members keep the raw pointers of the views added above. Every later use goes through the
    // getters and checks for null.
    table_ = table.get();
    scenic_ = scenic.get();
    hotelBtn_ = hotels.get();
    mask_ = spinner.get();
    alertLabel_ = label.get();
    setView(root);
}

void CollectionViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The cell layout is registered only when the name is not yet known, and then handed to the
    // table under the same identifier.
    if (!pf::Nib::exists(kCellIdentifier)) ImageTitleContentCell::registerLayout();
    if (pf::TableView* t = table()) {
        t->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
        t->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
    }
}

void CollectionViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("我的收藏")));
    setBackItem(*this);
    // The last location, read as single-precision numbers.
    userLocal_ = {static_cast<float>(AppCache::getCurrentLocationLat().toDouble()),
                  static_cast<float>(AppCache::getCurrentLocationLng().toDouble())};
    // Read again on each appearance, so a login or logout between visits takes effect on the next
    // one.
    memberId_ = LoginState::memberId();
    apptabbar::hide(*this);
    // The spinner follows loading_: it turns while a ticket is open.
    requestwait::spin(loading_, mask());
    // Each appearance returns to the attraction channel and reloads it, whatever channel was shown
    // before.
    btnClick(scenic());
}

void CollectionViewController::btnClick(pf::Button* button) {
    if (!button) return;
    // Only one button is selected at a time: the previous one is cleared before the new one is
    // set.
    if (pf::Button* previous = selectedBtn()) previous->setSelected(false);
    button->setSelected(true);
    selectedBtn_ = button;
    initTableViewWithChannelId(button->tag());
}

void CollectionViewController::initTableViewWithChannelId(int channelId) {
    // Given up before the login check, so that even when no request follows, the earlier ticket
    // can no longer finish.
    loading_.cancel();
    if (!LoginState::isLoggedIn()) {
        if (pf::Label* label = alertLabel()) {
            label->setText(kNotLoggedInText);
            label->setHidden(false);
        }
        return;
    }
    BaseDao::deleteEntityByName(QStringLiteral("HotspotPic"));  // a new set starts without the old pictures
    const RequestToken::Ticket ticket = loading_.start();  // the spinner turns until it ends
    // Kept so that the answer can record which channel button its rows belong to.
    pf::Weak<pf::Button> chosen(selectedBtn());
    auto answer = pf::deliveryTo(this, [ticket, chosen](CollectionViewController& self, const pf::Value& records) {
        // A stale ticket fails finish and its answer is dropped. Example: tap 景区 and then 酒店
        // before the first reply; the attraction reply carries the old ticket and is ignored.
        if (!self.loading_.finish(ticket)) return;
        self.shownBtn_ = chosen;
        self.received(records);
    });
    auto failed = pf::deliveryTo(this, [ticket](CollectionViewController& self, const pf::HttpError&) {
        // Example: attraction rows are on screen and the user taps 酒店, whose request fails. The
        // attraction button is selected again, so it matches the rows, and the failure is
        // reported.
        if (!self.loading_.finish(ticket)) return;
        // The rows shown stay, under the channel they belong to.
        if (pf::Button* shown = self.shownBtn_.get(); shown && shown != self.selectedBtn()) {
            if (pf::Button* chosen = self.selectedBtn()) chosen->setSelected(false);
            shown->setSelected(true);
            self.selectedBtn_ = shown;
        }
        requestwait::showFailure(self);
    });
    UserCollectionService::requestListCollectionWithChannelId(channelId, memberId_, answer, failed);
}

void CollectionViewController::received(const pf::Value& records) {
    // The label switches to the empty text and is shown only when the array has no records.
    // Otherwise it hides, which also hides a not-logged-in message left from before.
    if (pf::Label* label = alertLabel()) {
        label->setText(kEmptyText);
        label->setHidden(!records.toArray().empty());
    }
    // The whole list is replaced, never appended to; only page 1 is held.
    data_ = records.toArray();
    if (pf::TableView* t = table()) t->reloadData();
}

// ---- rows -----------------------------------------------------------------------------------

int CollectionViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // A single section holds one row per record.
    return static_cast<int>(data_.size());
}

std::shared_ptr<pf::TableViewCell> CollectionViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell =
        std::dynamic_pointer_cast<ImageTitleContentCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // If the dequeued cell is not an ImageTitleContentCell, an empty plain cell stands in.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    // A row past the end of data_ returns the reused cell unfilled instead of indexing out of
    // range.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(data_.size())) return cell;
    const pf::Value& record = data_[static_cast<size_t>(indexPath.row)];
    auto domain = record.as<BaseDomain>();
    // A record that is not a BaseDomain gets kind 0.
    const int kind = domain ? static_cast<int>(domain->value(QStringLiteral("hotspotType")).toInt()) : 0;
    HotSpotRow::fill(*cell, record, kind, userLocal_, QStringLiteral("hotline"));
    return cell;
}

std::optional<double> CollectionViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                const pf::IndexPath&) {
    // Every row has the same fixed height, whatever its content.
    return 100.0;
}

void CollectionViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(data_.size())) return;
    auto record = data_[static_cast<size_t>(indexPath.row)].as<BaseDomain>();
    if (!record) return;
    const int kind = static_cast<int>(record->value(QStringLiteral("hotspotType")).toInt());
    QString model;
    // Only hotel and attraction records open a detail screen; any other "hotspotType" does nothing
    // on tap.
    if (kind == HotspotService::kHotelType) model = QStringLiteral("11");
    else if (kind == HotspotService::kAttractionType) model = QStringLiteral("10");
    else return;
    // The record's "sid" goes along as the id of the record to open.
    ContentModelRouting::open(navigationController(), pf::Value(model), record->value(QStringLiteral("sid")));
}
