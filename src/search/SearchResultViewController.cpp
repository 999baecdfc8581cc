/*
 * Runs one search for a preset keyword and lists the records in ImageTitleContentCell rows, sorted
 * by distance from the cached location. viewDidLoad captures that location, ties the spinner to
 * the request token and calls reloadData. An answer is kept only when request_ still accepts its
 * ticket; it is then sorted and shown. fill maps a record's fields onto a row, and a tap routes
 * the record's model id through ContentModelRouting.
 */
#include "src/search/SearchResultViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/config/AppCache.h"
#include "src/content/HotSpotRow.h"
#include "src/config/NSObject+NotNull.h"
#include "src/screens/ContentModelRouting.h"
#include "src/search/SearchService.h"
#include "src/search/SearchViewController.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

namespace {

const QString kCellIdentifier = QStringLiteral("ImageTitleContentCell");

}  // namespace

void SearchResultViewController::loadView() {
    // Only weak references to the table and spinner are kept here.
    const TableBelowBars made = loadTableBelowBars(*this, {pf::Color::white(), std::nullopt, true});
    tableView_ = made.table;
    mask_ = made.spinner;
}

void SearchResultViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // Read once, so every distance is measured from where the user was when the screen opened.
    lastCl_ = {AppCache::getCurrentLocationLat().toDouble(), AppCache::getCurrentLocationLng().toDouble()};
    results_.clear();
    setTitle(QStringLiteral("搜索结果"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    if (pf::TableView* table = tableView()) table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    // The spinner turns until the results' answer or failure, then leaves the screen.
    requestwait::spin(request_, mask(), requestwait::AtEnd::Remove);
    reloadData();
    // Registers the row layout only if nothing has yet. It then binds the layout to the table
    // under the identifier that tableViewCellForRowAtIndexPath dequeues.
    if (!pf::Nib::exists(kCellIdentifier)) ImageTitleContentCell::registerLayout();
    if (pf::TableView* table = tableView()) table->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
}

// Only the answer of the latest request is taken.
void SearchResultViewController::reloadData() {
    // Both callbacks capture this ticket and act only when request_.finish accepts it.
    const RequestToken::Ticket ticket = request_.start();
    auto failed = pf::deliveryTo(this, [ticket](SearchResultViewController& self, const pf::HttpError&) {
        if (self.request_.finish(ticket)) requestwait::showFailure(self);
    });
    // Only "q" is sent, with no page number, no filter and no target screen for an overlay; the
    // spinner is the only wait indicator.
    SearchService::requestSearchResult({{QStringLiteral("q"), keyword_}}, nullptr,
                                       pf::deliveryTo(this, [ticket](SearchResultViewController& self, const pf::Value& result) {
                                           if (!self.request_.finish(ticket)) return;
                                           const pf::Array& records = result["list"].toArray();
                                           // An empty list counts as a wrong keyword: the alert
                                           // shows and any results already listed stay.
                                           if (records.empty()) {
                                               showAlertWIthMessage(self, QStringLiteral("搜索关键字有误"), QString());
                                               return;
                                           }
                                           // sortedByDistance also writes each record's
                                           // "distance", which fill reads later.
                                           self.results_ = SearchViewController::sortedByDistance(records, self.lastCl_);
                                           if (self.tableView()) self.tableView()->reloadData();
                                       }),
                                       failed);
}

void SearchResultViewController::fill(ImageTitleContentCell& cell, const pf::Value& value) {
    // Values that are not BaseDomain records leave the row's views untouched.
    auto record = value.as<BaseDomain>();
    if (!record) return;
    auto field = [&](const char* key) { return record->value(QString::fromLatin1(key)); };
    if (pf::Label* name = cell.lbName()) name->setText(field("title").toString());
    if (pf::Label* address = cell.lbAddress()) address->setText(field("addr").toString());
    if (pf::ImageView* image = cell.imageShow()) {
        // Clearing first keeps a reused row from showing the previous record's picture while the
        // new one loads. A null titleImg loads from an empty address, with the placeholder
        // "zanwu".
        image->setImage(nullptr);
        const pf::Value titleImg = field("titleImg");
        pf::setImageWithURL(*image, isNotNull(titleImg) ? titleImg.toString() : QString(), imageWithNamed(QStringLiteral("zanwu")));
    }
    const QString model = field("modelId").toString();
    const bool hotel = model == QLatin1String("11");
    if (pf::Label* tel = cell.lbTel()) {
        // Hotels take orderPhone, attractions ("10", "99") take hotline, and other models keep an
        // empty value; a null value shows "无".
        pf::Value phone(QString{});
        if (hotel) phone = field("orderPhone");
        if (model == QLatin1String("10") || model == QLatin1String("99")) phone = field("hotline");
        tel->setText(isNotNull(phone) ? phone.toString() : QStringLiteral("无"));
    }
    // A hotel's stars by the one rule of the lists and details (6 − class for classes 1 to 4).
    if (hotel) HotSpotRow::showHotelStars(cell, field("hotelType"));
    else HotSpotRow::hideStars(cell);
    if (pf::Label* distance = cell.lbDistance()) {
        const pf::Value metres = field("distance");
        // The distance comes from sortedByDistance; a record without one gets an empty label.
        distance->setText(isNotNull(metres) ? HotSpotRow::distanceText(metres.toDouble()) : QString());
    }
}

int SearchResultViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(results_.size());
}

std::shared_ptr<pf::TableViewCell> SearchResultViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ImageTitleContentCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // A dequeued cell that is not an ImageTitleContentCell is replaced by a blank plain cell, so
    // the table still gets a row.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // A row out of range returns the cell unfilled.
    if (row >= 0 && row < static_cast<int>(results_.size())) fill(*cell, results_[static_cast<size_t>(row)]);
    return cell;
}

std::optional<double> SearchResultViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                 const pf::IndexPath&) {
    return 100.0;
}

void SearchResultViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= static_cast<int>(results_.size())) return;
    auto record = results_[static_cast<size_t>(row)].as<BaseDomain>();
    if (!record) return;
    const pf::Value modelId = record->value(QStringLiteral("modelId"));
    // Only guide articles get the record's title as their screen title, and the id handed on is
    // "sid", not "id".
    const bool guide = ContentModelRouting::destinationFor(modelId) == ContentModelRouting::Destination::GuideArticle;
    // open answers false when the model has no destination or maker, and the tap then does
    // nothing.
    ContentModelRouting::open(navigationController(), modelId, record->value(QStringLiteral("sid")),
                              guide ? record->value(QStringLiteral("title")).toString() : QString());
}
