/*
 * Lists the stored news items and opens an article on a tap. The registered layout builds the root
 * view, the table and the spinner, and when the owner is a NewsViewController it wires the table
 * to it and keeps weak pointers to both views. viewDidLoad starts the spinner on loading_ and
 * requests the list; once the answer is stored, news_ is filled from the store, not from the
 * answer, and the table is reloaded. The row methods read news_ by index, and a selection pushes a
 * NewsDetailViewController for the row's sid.
 */
#include "src/news/NewsViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "src/news/NewsDetailViewController.h"
#include "src/news/NewsService.h"
#include "src/news/NewsTableViewCell.h"
#include "src/store/BaseDao.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"

namespace {

// The cell's layout name is also its reuse identifier, so dequeuing with it yields the cell built
// by NewsTableViewCell's registered maker.
const QString kCellIdentifier = QString::fromLatin1(NewsTableViewCell::layoutName);

}  // namespace

void NewsViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        const pf::Rect screen = pf::Screen::main().bounds();
        auto root = std::make_shared<pf::View>(screen);
        root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        auto table = std::make_shared<pf::TableView>(belowBars());
        table->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
        table->setBackgroundColor(pf::Color::rgb(236, 236, 236));
        auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
        spinner->setCenter(belowBarsCentre());
        root->addSubview(table);
        root->addSubview(spinner);
        // For any other owner the view is still built, but the table has no data source or
        // delegate and the controller keeps no pointers.
        if (auto* self = dynamic_cast<NewsViewController*>(owner)) {
            self->table_ = table.get();
            self->mask_ = spinner.get();
            table->setDataSource(self);
            table->setDelegate(self);
        }
        return std::vector<std::shared_ptr<pf::View>>{root};
    });
}

NewsViewController::NewsViewController(const QString& nibName) : pf::ViewController(nibName) {
    // Registering both layouts here means the view's layout and the cell layout exist before
    // viewDidLoad looks them up by name.
    registerLayout();
    NewsTableViewCell::registerLayout();
}

void NewsViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    apptabbar::hide(*this);
    setBackItem(*this);
}

void NewsViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("资讯"));
    setAutomaticallyAdjustsScrollViewInsets(false);  // the layout places the table below the bars
    if (pf::TableView* t = table()) {
        t->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
        t->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    }
    // The spinner turns until the first page's answer or failure, then leaves the screen.
    requestwait::spin(loading_, mask(), requestwait::AtEnd::Remove);
    // Both callbacks capture this ticket and act only when loading_.finish accepts it.
    const RequestToken::Ticket ticket = loading_.start();
    auto failed = pf::deliveryTo(this, [ticket](NewsViewController& self, const pf::HttpError&) {
        if (self.loading_.finish(ticket)) requestwait::showFailure(self);
    });
    NewsService::requestNewsWithPage(1, pf::deliveryTo(this, [ticket](NewsViewController& self, const pf::Value& answer) {
        if (!self.loading_.finish(ticket)) return;
        // Only an answer that carries "list" replaces news_; any other answer keeps the current
        // rows and still reloads the table.
        if (answer.isDictionary() && answer.toDictionary().contains(QStringLiteral("list"))) {
            self.news_.clear();
            // The rows come from every News record in the store, sorted on releaseDate with false,
            // not only the items of this answer.
            for (const auto& record : BaseDao::selectByNameAndPredicateSortLimited(
                     QStringLiteral("News"), pf::Predicate(), {{QStringLiteral("releaseDate"), false}}, 0)) {
                self.news_.emplace_back(std::shared_ptr<pf::Object>(record));
            }
        }
        if (self.table()) self.table()->reloadData();
    }), failed);
}

// The section is ignored: the table has one flat list.
int NewsViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) { return static_cast<int>(news_.size()); }

std::shared_ptr<pf::TableViewCell> NewsViewController::tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                                      const pf::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<NewsTableViewCell>(tableView.dequeueReusableCell(kCellIdentifier, indexPath));
    // A dequeued cell of another type gives a plain empty cell instead of a crash.
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // An index outside news_, or an entry that is not a BaseDomain, gives a null record, and the
    // cell is returned without its fields set.
    auto record = row >= 0 && row < static_cast<int>(news_.size()) ? news_[static_cast<size_t>(row)].as<BaseDomain>()
                                                                   : nullptr;
    if (!record) return cell;
    // Rounding is applied on every configure, so reused cells keep the 8-point corners.
    for (pf::View* rounded : {static_cast<pf::View*>(cell->bgImageView()), static_cast<pf::View*>(cell->timeLabel())}) {
        if (!rounded) continue;
        rounded->layer().cornerRadius = 8;
        rounded->setClipsToBounds(true);
    }
    // The same release date string fills both the pill and the card's date line.
    const QString date = record->value(QStringLiteral("releaseDate")).toString();
    if (cell->timeLabel()) cell->timeLabel()->setText(date);
    if (cell->dateTimeLabel()) cell->dateTimeLabel()->setText(date);
    if (cell->imageTitleLabel()) cell->imageTitleLabel()->setText(record->value(QStringLiteral("title")).toString());
    if (cell->descriptTextView()) cell->descriptTextView()->setText(record->value(QStringLiteral("desc")).toString());
    if (cell->contentImageView()) {
        // The picture is fetched from the record's "titleImg" address.
        pf::setImageWithURL(*cell->contentImageView(), record->value(QStringLiteral("titleImg")).toString());
    }
    return cell;
}

std::optional<double> NewsViewController::tableViewHeightForRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    // Every row has the cell's fixed 430-point height.
    return NewsTableViewCell::rowHeight;
}

void NewsViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath& indexPath) {
    const int row = indexPath.row;
    // Rows outside news_ are ignored, so a tap during a reload cannot index past the end.
    if (row < 0 || row >= static_cast<int>(news_.size())) return;
    auto record = news_[static_cast<size_t>(row)].as<BaseDomain>();
    if (!record) return;
    auto detail = std::make_shared<NewsDetailViewController>();
    // The sid is passed as stored; setSid turns it into a string.
    detail->setSid(record->value(QStringLiteral("sid")));
    // Without a navigation controller the article is made but never shown.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(detail, true);
}
