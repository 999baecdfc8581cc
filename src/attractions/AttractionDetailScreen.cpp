/*
 * Base class for the two attraction detail screens. `viewDidLoad` starts the spinner and calls
 * `loadData`. Its answer is filtered by `DetailPages::keepDetail` into the record, tags, stroke
 * lines and pictures, and only then reaches the subclass through `detailDidLoad`. `loadChildData`
 * fills `childAttractionData_` through `showChildren`, which sizes the table and its section
 * before `childrenDidLoad`. The table delegate methods read the same list, so a row's index always
 * refers to the list last passed to `showChildren`.
 */
#include "src/attractions/AttractionDetailScreen.h"

#include "platform/foundation/Delivery.h"

#include "platform/ui/controllers/NavigationController.h"
#include "src/attractions/DetailPages.h"
#include "src/content/HotSpotRow.h"
#include "src/content/HotspotService.h"
#include "src/attractions/ZijingdianCell.h"
#include "src/config/NSObject+NotNull.h"
#include "src/content/FavouriteToggle.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIView+Utils.h"

#include <algorithm>

namespace {

// Only a null value turns into "无"; any other value, empty text included, is shown as its string.
QString textOrNone(const pf::Value& value) { return isNotNull(value) ? value.toString() : QStringLiteral("无"); }

}  // namespace

AttractionDetailScreen::AttractionDetailScreen(const QString& nibName) : pf::ViewController(nibName) {}

// Before the detail has been kept, `hotspotData_` is null, so every field reads as an empty value
// and the texts built from it fall back to "无" or "".
pf::Value AttractionDetailScreen::field(const QString& key) const {
    return hotspotData_ ? hotspotData_->value(key) : pf::Value();
}

QString AttractionDetailScreen::joinedTags() const { return DetailPages::joinedTagNames(tags_); }

void AttractionDetailScreen::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    // The start of the detail pages answers the user's location, which the distance label and the
    // sub-attraction cells later measure from.
    userLocal_ = DetailPages::startScreen(*this);
    setBackItem(*this);
    // The wait is begun before the request goes out, so a failure arriving at any time finds it
    // running and can end it.
    requestwait::spin(detailWait_, mask());
    requestwait::overlay(measureWait_, *this);
    detailWait_.begin();
    loadData();
}

void AttractionDetailScreen::placeBelowScreen(const std::shared_ptr<pf::View>& panel) {
    if (!panel) return;
    // The top sits at the view's bottom edge, so the panel is laid out but out of sight until
    // something moves it up; its own height is kept.
    panel->setFrame({0, view()->bounds().height, kPageWidth, panel->frame().height});
    view()->addSubview(panel);
}

void AttractionDetailScreen::didFavorBtnClicked() {
    if (favorBtn_) FavouriteToggle::toggle(*this, *favorBtn_, pf::Value(ID_));
}

// ---- the detail -----------------------------------------------------------------------------

void AttractionDetailScreen::loadData() {
    DetailPages::requestDetail(ID_, HotspotService::kAttractionType, pf::deliveryTo(this, [](AttractionDetailScreen& self, const DetailPages::Detail& detail) {
        // When `keepDetail` turns the answer down, `detailDidLoad` is never called for it.
        if (!DetailPages::keepDetail(detail, self.hotspotData_, self.tags_, self.strokeLines_, self.imageList_)) return;
        self.detailDidLoad();
    }),
    // The detail did not come: the spinner stops and the screen says so.
    DetailPages::failureOf(this, &AttractionDetailScreen::detailWait_));
}

void AttractionDetailScreen::showPictureStrip(ImageScrollViewDelegate* delegate) {
    QStringList urls;
    for (const auto& picture : imageList_) urls << picture->value(QStringLiteral("imgPath")).toString();
    // A repeated call replaces the strip rather than stacking a second one on top.
    if (imageScrollView_) imageScrollView_->removeFromSuperview();
    imageScrollView_ = std::make_shared<ImageScrollView>(pf::Rect{0, 0, kPageWidth, DetailPages::kStripHeight}, urls);
    if (delegate) imageScrollView_->setDelegate(delegate);
    if (photoShowView_) photoShowView_->addSubview(imageScrollView_);
    // The favourite button lives on the new strip, so it is made and wired again each time the
    // strip is.
    favorBtn_ = DetailPages::addFavouriteButton(*imageScrollView_);
    favorBtn_->addTarget(this, &AttractionDetailScreen::didFavorBtnClicked, pf::ControlEventTouchUpInside);
    setTitle(field(QStringLiteral("title")).toString());
}

void AttractionDetailScreen::showFacts(const FactLabels& labels) {
    // Category prefers the `liebie` input; when that is empty the detail's tag names, joined by
    // "/", stand in.
    if (labels.category) labels.category->setText(DetailPages::textNotEmpty(liebie_) ? liebie_ : joinedTags());
    const pf::Value ticket = field(QStringLiteral("ticket"));
    if (labels.price) labels.price->setText(isNotEmpty(ticket) ? ticket.toString() : QStringLiteral("无"));
    if (labels.priceNote && labels.priceRow) {
        DetailPages::showNote(*labels.priceNote, *labels.priceRow, textOrNone(field(QStringLiteral("txt1"))),
                              kPriceRowHeight);
    }
    if (labels.time) {
        // Both ends empty still gives "-"; `factRowsShown` hides the row in that case.
        labels.time->setText(QStringLiteral("%1-%2").arg(DetailPages::textOrEmpty(field(QStringLiteral("openTimeStart"))),
                                                         DetailPages::textOrEmpty(field(QStringLiteral("openTimeEnd")))));
    }
    if (labels.phone) labels.phone->setText(textOrNone(field(QStringLiteral("phone"))));
    if (pf::Label* address = labels.address) {
        address->setText(textOrNone(field(QStringLiteral("addr"))));
        const pf::Size fit = address->sizeThatFits({address->frame().width, 40});
        // The address may take up to 40 points. For example, a text that fits in 57 points is cut
        // to 40, while one that fits in 18 shrinks the label to 18.
        address->setFrame({address->frame().x, address->frame().y, address->frame().width, std::min(40.0, fit.height)});
    }
    if (pf::Label* distance = labels.distance) {
        distance->setText(HotSpotRow::distanceText(field(QStringLiteral("lat")), field(QStringLiteral("lng")), userLocal_));
        distance->setAlpha(1);
    }
}

AttractionDetailScreen::FactRows AttractionDetailScreen::factRowsShown() const {
    auto notEmpty = [this](const char* key) { return isNotEmpty(field(QString::fromLatin1(key))); };
    FactRows rows;
    rows.category = DetailPages::textNotEmpty(liebie_) || DetailPages::textNotEmpty(joinedTags());
    // The price row needs both the ticket and its note, while the time row needs either end.
    rows.price = notEmpty("ticket") && notEmpty("txt1");
    rows.time = notEmpty("openTimeStart") || notEmpty("openTimeEnd");
    rows.phone = notEmpty("phone");
    rows.address = notEmpty("addr");
    return rows;
}

// ---- sub-attractions ------------------------------------------------------------------------

void AttractionDetailScreen::loadChildData() {
    HotspotService::requestChildAttractionById(ID_, pf::deliveryTo(this, [](AttractionDetailScreen& self, const pf::Value& list) {
        // On success the wait simply ends; the failure path below uses the answer of `end()`.
        self.detailWait_.end();
        self.showChildren(list.toArray());
    }),
    // The sub-attractions did not come: the spinner stops, the screen says so once, and the page
    // is laid out without them (the record is in; only its sub-attractions are missing).
    pf::deliveryTo(this, [](AttractionDetailScreen& self, const pf::HttpError&) {
        // `end()` answers true only for the call that actually stops a running wait, so a failure
        // after the wait has ended shows no second message.
        if (self.detailWait_.end()) requestwait::showFailure(self);
        self.showChildren({});
    }));
}

void AttractionDetailScreen::showChildren(const pf::Array& list) {
    childAttractionData_.clear();
    for (const pf::Value& item : list) childAttractionData_.push_back(item);
    // The height is the number of rows times 100. Three sub-attractions give a 300-point table and
    // a 374-point section; none gives 0 and 74.
    const double rows = kChildRowHeight * static_cast<double>(childAttractionData_.size());
    if (pf::TableView* table = childTable()) {
        setHeight(*table, rows);
        table->setDelegate(this);
        table->setDataSource(this);
        table->reloadSections({0});
    }
    if (childSection_) setHeight(*childSection_, rows + kChildSectionExtra);
    childrenDidLoad();
}

int AttractionDetailScreen::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(childAttractionData_.size());
}

std::shared_ptr<pf::TableViewCell> AttractionDetailScreen::tableViewCellForRowAtIndexPath(pf::TableView& table,
                                                                                         const pf::IndexPath& indexPath) {
    auto cell = ZijingdianCell::cellWithTableView(table);
    if (indexPath.row >= 0 && indexPath.row < static_cast<int>(childAttractionData_.size())) {
        // A row outside the list gets the cell without an item rather than reading past the end.
        cell->showItem(childAttractionData_[static_cast<size_t>(indexPath.row)], userLocal_);
    }
    return cell;
}

std::optional<double> AttractionDetailScreen::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    return kChildRowHeight;
}

void AttractionDetailScreen::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(childAttractionData_.size())) return;
    pf::NavigationController* nav = navigationController();
    if (!nav) return;
    auto child = makeChild();
    child->setID(childAttractionData_[static_cast<size_t>(indexPath.row)]["id"].toString());
    // The child gets this screen's tag names, not its `liebie`, as its category.
    child->setLiebie(joinedTags());
    nav->pushViewController(child, true);
}

// ---- the page -------------------------------------------------------------------------------

double AttractionDetailScreen::currentYByAddView(pf::View& view, double lastY) {
    if (pf::ScrollView* page = scrollView()) {
        // A view that is already on the page is only moved, not added a second time.
        if (view.superview() != page) page->addSubview(std::static_pointer_cast<pf::View>(view.shared_from_this()));
    }
    setTop(view, lastY);
    // For example, lastY 200 and a view 150 high answer 350, the top for the next view.
    return lastY + height(view);
}

bool AttractionDetailScreen::webViewShouldStartLoadWithRequest(pf::WebView& view, const QUrl& url,
                                                               pf::WebViewNavigationType type) {
    return DetailPages::shouldStartLoad(view, url, type);
}
