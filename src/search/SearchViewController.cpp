/*
 * Runs the in-app search screen: a keyword field, five filter buttons and a paged result table
 * with a load-more footer. Every new keyword or filter goes through startSearch, which rebuilds
 * the query in paging_ and clears the rows. reloadData then asks paging_ for the next page and
 * sends it. takePage hands the answer back to paging_ before appending the page's records sorted
 * by distance. The button in selected_ decides the extra query key, and keyword() reads the
 * keyword back from paging_'s query for highlighting.
 */
#include "src/search/SearchViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Font.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/content/HotSpotRow.h"
#include "src/config/AppCache.h"
#include "src/screens/ContentModelRouting.h"
#include "src/search/SearchCell.h"
#include "src/search/SearchService.h"
#include "src/store/BaseDao.h"
#include "src/store/BaseDomain.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ImageTitleContentCell.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

#include <algorithm>

namespace {

const pf::Color kGreen = pf::Color::rgb(89, 167, 58);
const QString kKeywordKey = QStringLiteral("q");
const QString kHotspotPic = QStringLiteral("HotspotPic");
const QString kListCell = QStringLiteral("ImageTitleContentCell");

// The tag set here is what filterOf later reads to choose the query key.
std::shared_ptr<pf::Button> makeButton(const pf::Rect& frame, const QString& title, int tag) {
    auto button = pf::Button::create();
    button->setFrame(frame);
    button->setTitle(title);
    button->setTag(tag);
    button->titleLabel()->setFont(pf::Font::systemFont(14));
    return button;
}

}  // namespace

// Registers the row layout as soon as the screen is built, before any table asks for a cell.
SearchViewController::SearchViewController() { SearchCell::registerLayout(); }

SearchViewController::~SearchViewController() {
    // Removes the footer that getMoreData attached to the table.
    if (footer_) footer_->remove();
}

// The keyword row, the filter row and the result table below the navigation bar.
void SearchViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(244, 244, 240));

    // Fixed frames: the field and button at y 74, the filter row at 116 and the table from 154 to
    // the screen's bottom.
    auto field = std::make_shared<pf::TextField>(pf::Rect{10, 74, 232, 34});
    field->setBackgroundColor(pf::Color::white());
    field->setFont(pf::Font::systemFont(15));
    field->setPlaceholder(QStringLiteral("景点、酒店、攻略、资讯"));
    field->setDelegate(this);
    auto searchButton = makeButton({250, 74, 60, 34}, QStringLiteral("搜索"), 0);
    searchButton->setTitleColor(pf::Color::white());
    searchButton->setBackgroundColor(kGreen);
    searchButton->layer().cornerRadius = 4;
    searchButton->addTarget(this, &SearchViewController::search, pf::ControlEventTouchUpInside);

    auto filters = std::make_shared<pf::View>(pf::Rect{10, 116, 300, 30});
    const struct {
        const char* title;
        int tag;
    } buttons[] = {{"全部", All}, {"资讯", Channel}, {"景点", Attractions}, {"酒店", Hotels}, {"攻略", Guides}};
    double x = 0;
    for (const auto& b : buttons) {
        // Buttons are 56 points wide at steps of 61, so the fifth starts at 244 and ends at 300,
        // the filter row's width.
        auto button = makeButton({x, 0, 56, 30}, QString::fromUtf8(b.title), b.tag);
        button->setBackgroundColor(pf::Color::white());
        button->addTarget(this, &SearchViewController::filterBtnClick, pf::ControlEventTouchUpInside);
        filters->addSubview(button);
        // The "全部" button is kept so viewDidLoad can select it first.
        if (b.tag == All) allDataBtn_ = button.get();
        x += 61;
    }

    // The table fills the screen below y 154: on a screen 568 points high it is 414 high.
    auto table = std::make_shared<pf::TableView>(pf::Rect{0, 154, screen.width, screen.height - 154});
    table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    table->setBackgroundColor(pf::Color::white());
    table->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    table->setDataSource(this);
    table->setDelegate(this);

    root->addSubview(field);
    root->addSubview(searchButton);
    root->addSubview(filters);
    root->addSubview(table);
    inputView_ = field.get();
    searchButton_ = searchButton.get();
    filterView_ = filters.get();
    tableView_ = table.get();
    setView(root);
}

void SearchViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("搜索"));
    setAutomaticallyAdjustsScrollViewInsets(false);  // the layout places the table below the bars
    apptabbar::hide(*this);
    // back dismisses the screen instead of popping it.
    setBackItem(*this, weakAction(this, &SearchViewController::back));

    if (pf::TextField* field = inputView()) {
        field->layer().borderWidth = 1;
        field->layer().borderColor = pf::Color::rgb(200, 200, 200);
        field->setReturnKeyType(pf::ReturnKeyType::Done);
        // A blank left view 10 points wide indents the text from the border.
        field->setLeftView(std::make_shared<pf::View>(pf::Rect{0, 0, 10, field->frame().height}));
        field->setLeftViewMode(pf::TextFieldViewMode::Always);
    }
    results_.clear();
    if (pf::Button* all = allDataBtn()) {
        // selected_ starts on "全部", so the first query carries no filter key.
        all->setSelected(true);
        selected_ = all;
    }
    const pf::Value lat = AppCache::getCurrentLocationLat();
    const pf::Value lng = AppCache::getCurrentLocationLng();
    // Read once; every page is sorted against this position.
    lastCl_ = {lat.toDouble(), lng.toDouble()};
    // The search of the screen as it opens: the field's text (empty) and no filter.
    requestwait::overlay(paging_.token(), *this);
    startSearch(inputView() ? inputView()->text() : QString());
    // Attaches the footer, whose refresh callback runs footerRereshing, and starts it refreshing.
    getMoreData();
    if (!pf::Nib::exists(kListCell)) ImageTitleContentCell::registerLayout();
    if (pf::TableView* table = tableView()) table->registerNib(pf::Nib::named(kListCell), kListCell);
    if (pf::View* filters = filterView()) {
        for (const auto& sub : filters->subviews()) {
            auto* button = dynamic_cast<pf::Button*>(sub.get());
            if (!button) continue;
            button->setClipsToBounds(true);
            button->layer().borderColor = pf::Color::rgb(211, 211, 211);
            button->layer().borderWidth = 0.1;
            button->layer().cornerRadius = 4;
            button->setTitleColor(pf::Color::black());
            button->setTitleColor(kGreen, pf::ControlStateSelected);
        }
    }
}

void SearchViewController::back() {
    dismissViewController(true);
}

// ---- searching ------------------------------------------------------------------------------

QString SearchViewController::keyword() const { return paging_.query()[kKeywordKey].toString(); }

// Maps a filter tag to one query pair; "全部" and any unknown tag add nothing. Hotels, for example,
// give ("modelId", 11), so the search asks only for hotel records.
std::optional<std::pair<QString, int>> SearchViewController::filterOf(int tag) {
    switch (tag) {
    case Channel: return std::make_pair(QStringLiteral("channelId"), searchChannelId);
    case Attractions: return std::make_pair(QStringLiteral("modelId"), 10);
    case Hotels: return std::make_pair(QStringLiteral("modelId"), 11);
    case Guides: return std::make_pair(QStringLiteral("modelId"), 12);
    default: return std::nullopt;
    }
}

void SearchViewController::startSearch(const QString& keyword) {
    // The query always holds "q", even when empty, plus at most one filter pair.
    pf::Dictionary query{{kKeywordKey, keyword}};
    if (pf::Button* button = selectedButton()) {
        if (const auto filter = filterOf(button->tag())) query.set(filter->first, filter->second);
    }
    paging_.setQuery(query);
    paging_.startResultSet();
    // The rows are cleared and the footer shown again for the new result set. Nothing is sent
    // here; callers follow with reloadData where they want a request.
    results_.clear();
    if (pf::TableView* table = tableView()) table->reloadData();
    if (footer_) footer_->setHidden(false);
}

void SearchViewController::getMoreData() {
    // The footer is attached only once and only when the table exists; later calls do nothing.
    if (footer_ || !tableView()) return;
    footer_ = pf::LoadMoreFooter::attach(tableView(), pf::deliveryTo(this, [](SearchViewController& self) {
        self.footerRereshing();
    }));
    footer_->beginRefreshing();
    footer_->setRefreshingText(QStringLiteral("正在帮你加载中..."));
}

void SearchViewController::footerRereshing() {
    if (footer_) footer_->setHidden(false);
    reloadData();
    // endRefreshing is called right after the request is sent, not when its answer arrives.
    if (footer_) footer_->endRefreshing();
}

void SearchViewController::search() {
    pf::TextField* field = inputView();
    if (field) field->resignFirstResponder();
    const QString text = field ? field->text() : QString();
    // An empty keyword only alerts and leaves the current results in place.
    if (text.isEmpty()) {
        showAlertWIthMessage(*this, QStringLiteral("搜索内容不能为空"), QString());
        return;
    }
    pushToResultController(text);
}

void SearchViewController::pushToResultController(const QString& keyword) {
    startSearch(keyword);
    // Stored HotspotPic records are deleted before the new search, whose answers add pictures
    // again.
    BaseDao::deleteEntityByName(kHotspotPic);
    reloadData();
}

void SearchViewController::filterBtnClick(pf::Button* sender) {
    if (!sender) return;
    if (pf::Button* previous = selectedButton()) previous->setSelected(false);
    sender->setSelected(true);
    selected_ = sender;
    const QString text = inputView() ? inputView()->text() : QString();
    startSearch(text);
    // With an empty field, a filter change only clears the rows and sends nothing.
    if (!text.isEmpty()) reloadData();
}

// One page at a time: a pull while a page is on its way asks nothing more.
void SearchViewController::reloadData() {
    const std::optional<PagedQuery::Page> page = paging_.nextPage();
    if (!page) return;
    SearchService::requestSearchResult(
        page->parameters, nullptr,
        pf::deliveryTo(this, [page = *page](SearchViewController& self, const pf::Value& result) {
            self.takePage(page, result);
        }),
        pf::deliveryTo(this, [page = *page](SearchViewController& self, const pf::HttpError&) {
            // The failure is shown only when paging_.fail answers true for this page.
            if (self.paging_.fail(page)) requestwait::showFailure(self);
        }));
}

void SearchViewController::takePage(const PagedQuery::Page& page, const pf::Value& result) {
    const pf::Array& records = result["list"].toArray();
    // An empty page goes to decline instead of accept. The alert shows only when decline answers
    // true, and existing rows stay.
    if (records.empty()) {
        if (paging_.decline(page)) showAlertWIthMessage(*this, QStringLiteral("搜索关键字有误"), QString());
        return;
    }
    // A page that paging_ refuses adds no rows.
    if (!paging_.accept(page, result)) return;
    // Each page is sorted on its own and then appended, so the list is ordered by distance only
    // within a page: page 1's farthest record still comes before page 2's nearest.
    for (const pf::Value& record : sortedByDistance(records, lastCl_)) results_.push_back(record);
    if (pf::TableView* table = tableView()) table->reloadData();
    if (footer_ && paging_.isLastPage()) footer_->setHidden(true);
}

pf::Array SearchViewController::sortedByDistance(const pf::Array& records, pf::LocationCoordinate2D from) {
    std::vector<std::pair<double, pf::Value>> measured;
    for (const pf::Value& record : records) {
        // A value that is not a BaseDomain record counts as 0 metres and so sorts to the front.
        double metres = 0;
        if (auto domain = record.as<BaseDomain>()) {
            metres = HotSpotRow::distanceInMeters(
                {domain->value(QStringLiteral("lat")).toDouble(), domain->value(QStringLiteral("lng")).toDouble()}, from);
            // The distance is stored on the record itself, where SearchResultViewController::fill
            // reads it.
            domain->setValue(QStringLiteral("distance"), metres);
        }
        measured.emplace_back(metres, record);
    }
    // stable_sort keeps the server's order among records at equal distance.
    std::stable_sort(measured.begin(), measured.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    pf::Array out;
    for (auto& [metres, record] : measured) out.push_back(std::move(record));
    return out;
}

// ---- rows -----------------------------------------------------------------------------------

int SearchViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    return static_cast<int>(results_.size());
}

std::shared_ptr<pf::TableViewCell> SearchViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    auto cell = SearchCell::cellWithTableView(tableView);
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // Rows out of range and values that are not records return the cell without setting its
    // labels.
    auto record = row >= 0 && row < static_cast<int>(results_.size()) ? results_[static_cast<size_t>(row)].as<BaseDomain>()
                                                                      : nullptr;
    if (!record) return cell;
    if (pf::Label* name = cell->name()) name->setText(record->value(QStringLiteral("title")).toString());
    if (pf::Label* desc = cell->desc()) {
        // The highlight follows the "q" of the query last sent, through keyword(), not the field's
        // current text.
        desc->setAttributedText(SearchCell::highlighted(record->value(QStringLiteral("desc")).toString(), keyword()));
    }
    return cell;
}

std::optional<double> SearchViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Matches the 120-point layout built in SearchCell::registerLayout.
    return SearchCell::rowHeight;
}

void SearchViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= static_cast<int>(results_.size())) return;
    auto record = results_[static_cast<size_t>(row)].as<BaseDomain>();
    if (!record) return;
    const pf::Value modelId = record->value(QStringLiteral("modelId"));
    // As in the result screen, only guide articles take the title, and the id handed on is "sid".
    const bool guide = ContentModelRouting::destinationFor(modelId) == ContentModelRouting::Destination::GuideArticle;
    ContentModelRouting::open(navigationController(), modelId, record->value(QStringLiteral("sid")),
                              guide ? record->value(QStringLiteral("title")).toString() : QString());
}

bool SearchViewController::textFieldShouldReturn(pf::TextField& field) {
    // Return only closes the keyboard; a search needs the "搜索" button.
    field.resignFirstResponder();
    return true;
}

void SearchViewController::touchesBegan(const pf::Touch& touch) {
    pf::ViewController::touchesBegan(touch);
    // A touch on the screen ends editing in any of its fields.
    view()->endEditing(true);
}
