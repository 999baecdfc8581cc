/*
 * Shows the gallery as a table of large rows, fed page by page. viewDidLoad puts the table under
 * the bars, attaches a load-more footer whose refresh calls loadMore, and starts that refresh at
 * once, so the first page is asked without a scroll. loadMore takes a ticket from loading_, so
 * only one page is on its way at a time. Its answer appends the "list" records to rows_, reloads
 * the table and advances page_, and the busy handler then ends the footer's refresh. The data
 * source reads rows_ directly, and a tap on any row pushes a new gallery wall.
 */
#include "src/gallery/BeautyDiagramViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "src/config/NSObject+NotNull.h"
#include "src/gallery/BeautyDiagramRootViewController.h"
#include "src/gallery/BeautyService.h"
#include "src/net/PagedList.h"
#include "src/topics/SpecialTopicCell.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImageView+AFNLocal.h"
#include "src/widgets/UIViewController+Addons.h"

BeautyDiagramViewController::BeautyDiagramViewController() { SpecialTopicCell::registerLayout(); }

// The footer is attached to the table view. It is removed here only if it is still held, because
// the last page already removed and reset it.
BeautyDiagramViewController::~BeautyDiagramViewController() {
    if (footer_) footer_->remove();
}

// The scene's layout: a white screen with the activity indicator `mask` in its middle.
void BeautyDiagramViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    // The root view owns the spinner; mask_ only keeps a weak reference to it, which mask() reads.
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::white());
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, screen.height / 2});
    root->addSubview(spinner);
    mask_ = spinner.get();
    setView(root);
}

void BeautyDiagramViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setTitle(QStringLiteral("美图"));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // On a four-inch screen the table is shorter than the view by kBarsHeight; on any other screen
    // it is shorter by 152 points.
    const double height = view()->frame().height - (pf::Screen::main().isFourInch() ? kBarsHeight : 152);
    tableView_ = std::make_shared<pf::TableView>(pf::Rect{0, kBarsHeight, 320, height});
    tableView_->setSeparatorStyle(pf::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    view()->insertSubview(tableView_, 0);
    // table_ is a weak pointer to the same table that tableView_ owns, and the answer handler
    // reaches the table through it.
    table_ = tableView_.get();

    footer_ = pf::LoadMoreFooter::attach(tableView_.get(), pf::deliveryTo(this, [](BeautyDiagramViewController& self) {
        self.loadMore();
    }));
    footer_->setRefreshingText(QStringLiteral("正在帮你加载中..."));
    // The indicator waits on the first page and goes with it; the footer ends with every page.
    requestwait::spin(loading_, mask(), requestwait::AtEnd::Remove);
    loading_.addBusyHandler(pf::deliveryTo(this, [](BeautyDiagramViewController& self, bool busy) {
        if (!busy && self.footer_) self.footer_->endRefreshing();
    }));
    // No other code calls loadMore, so putting the footer into its refreshing state here is what
    // asks for the first page.
    footer_->beginRefreshing();
}

void BeautyDiagramViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    setBackItem(*this);
    apptabbar::hide(*this);
}

void BeautyDiagramViewController::loadMore() {
    // While a page is on its way there is no ticket, and a second refresh does nothing.
    const std::optional<RequestToken::Ticket> ticket = loading_.startUnlessBusy();
    if (!ticket) return;
    auto failed = pf::deliveryTo(this, [ticket = *ticket](BeautyDiagramViewController& self, const pf::HttpError&) {
        // finish answers false for a ticket that is no longer current, so a late failure shows
        // nothing.
        if (self.loading_.finish(ticket)) requestwait::showFailure(self);
    });
    BeautyService::requestBeautyPic(page_, pf::Value(), pf::deliveryTo(this, [ticket = *ticket](BeautyDiagramViewController& self, const pf::Value& answer) {
        // A stale answer is dropped the same way before anything is touched.
        if (!self.loading_.finish(ticket)) return;
        // An answer empty as a whole brings no page: the same page is asked again.
        if (!isNotEmpty(answer)) {
            showAlertWIthMessage(self, QStringLiteral("暂无数据"), QString());
            return;
        }
        // Records are appended as the answer gave them, after the rows already shown.
        for (const pf::Value& item : answer["list"].toArray()) self.rows_.push_back(item);
        if (pf::TableView* table = self.table()) table->reloadData();
        // The page advances only after a non-empty answer. For example, after the answer to page 1
        // the next refresh asks for page 2.
        ++self.page_;
        // After the last page the footer is removed and dropped, so no further refresh can ask for
        // another page.
        if (PagedList::isLastPage(answer) && self.footer_) {
            self.footer_->remove();
            self.footer_.reset();
        }
    }), failed);
}

int BeautyDiagramViewController::tableViewNumberOfRowsInSection(pf::TableView&, int) {
    // One row for each stored record.
    return static_cast<int>(rows_.size());
}

std::shared_ptr<pf::TableViewCell> BeautyDiagramViewController::tableViewCellForRowAtIndexPath(
    pf::TableView& tableView, const pf::IndexPath& indexPath) {
    // If the registered cell cannot be made, a plain empty cell keeps the table working.
    auto cell = SpecialTopicCell::cellWithTableView(tableView);
    if (!cell) return std::make_shared<pf::TableViewCell>();
    cell->setBackgroundColor(pf::Color::white());
    cell->setSelectionStyle(pf::TableViewCellSelectionStyle::None);
    const int row = indexPath.row;
    // A row outside rows_ gets the styled cell with no picture and no name.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return cell;
    const pf::Value& item = rows_[static_cast<size_t>(row)];
    if (pf::ImageView* image = cell->imageV()) {
        setImageWithUrlStringUnAppendingUrl(*image, item["imgPath"].toString(), QStringLiteral("zanwu"));
    }
    if (pf::Label* title = cell->title()) title->setText(item["name"].toString());
    return cell;
}

std::optional<double> BeautyDiagramViewController::tableViewHeightForRowAtIndexPath(pf::TableView&,
                                                                                  const pf::IndexPath&) {
    // Every row has the fixed height of 190 points.
    return rowHeight;
}

// The chosen row is not read: every row opens the same whole-gallery wall, and nothing happens
// without a navigation controller.
void BeautyDiagramViewController::tableViewDidSelectRowAtIndexPath(pf::TableView&, const pf::IndexPath&) {
    if (pf::NavigationController* nav = navigationController()) {
        nav->pushViewController(std::make_shared<BeautyDiagramRootViewController>(), true);
    }
}
