/*
 * Builds and drives a paged grid of guides: a collection view with a centred spinner, whose items
 * come from list_ and open an article when tapped. loadNextPage takes the next page from paging_,
 * hands it to the subclass's sendPage and routes the answer back through takePage, which appends
 * the answer's "list" entries and reloads the grid. startResultSet resets paging_ and list_ for a
 * new query, and the footer's pull calls loadNextPage again.
 */
#include "src/guides/RaidersGridViewController.h"

#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/net/RemoteImageLoader.h"
#include "platform/ui/Screen.h"
#include "src/guides/RaidersCollectionViewCell.h"
#include "src/guides/RaudersDetailsViewController.h"
#include "src/widgets/RequestWait.h"

namespace {

// One name serves as both the nib name and the reuse identifier in viewDidLoad's registerNib.
const QString kCellIdentifier = QString::fromLatin1(RaidersCollectionViewCell::layoutName);

}  // namespace

// The grid fills the screen from `top` down, with the spinner centred in that area: on a
// 568-point-high screen with top 64, the grid is 504 high and the spinner sits at y 316. Outlets,
// data source and delegate are wired only for a RaidersGridViewController owner.
std::vector<std::shared_ptr<pf::View>> RaidersGridViewController::buildLayout(pf::Responder* owner, double top) {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    pf::CollectionViewFlowLayout layout;
    layout.itemSize = {RaidersCollectionViewCell::width, RaidersCollectionViewCell::height};
    layout.minimumLineSpacing = 10;
    layout.minimumInteritemSpacing = 8;
    layout.sectionInset = pf::EdgeInsets{10, 10, 10, 10};
    auto grid = std::make_shared<pf::CollectionView>(pf::Rect{0, top, screen.width, screen.height - top}, layout);
    grid->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    grid->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter({screen.width / 2, top + (screen.height - top) / 2});
    root->addSubview(grid);
    root->addSubview(spinner);
    if (auto* self = dynamic_cast<RaidersGridViewController*>(owner)) {
        self->collectionView_ = grid.get();
        self->mask_ = spinner.get();
        grid->setDataSource(self);
        grid->setDelegate(self);
    }
    return {root};
}

RaidersGridViewController::RaidersGridViewController(const QString& nibName) : pf::ViewController(nibName) {
    RaidersCollectionViewCell::registerLayout();
}

RaidersGridViewController::~RaidersGridViewController() {
    if (footer_) footer_->remove();
}

// The nib is used only when one is named and it connected a grid; otherwise the code layout is
// built from gridTop(), so subclasses with a type bar get the grid lower.
void RaidersGridViewController::loadView() {
    if (!nibName().isEmpty()) {
        pf::ViewController::loadView();
        if (collectionView()) return;
    }
    setView(buildLayout(this, gridTop()).front());
}

// The grid lies below the bars itself: no automatic insets.
void RaidersGridViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    if (pf::CollectionView* grid = collectionView()) grid->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
    maskWait_.follow(paging_.token(), mask());
}

void RaidersGridViewController::reloadGrid() {
    if (pf::CollectionView* grid = collectionView()) grid->reloadData();
}

// ---- paging ---------------------------------------------------------------------------------

void RaidersGridViewController::setupFooter() {
    // A second call, or one before the grid exists, does nothing.
    if (footer_ || !collectionView()) return;
    // The pull first ends the footer's refreshing state, so when loadNextPage sends nothing the
    // footer is not left spinning.
    footer_ = pf::LoadMoreFooter::attach(collectionView(), pf::deliveryTo(this, [](RaidersGridViewController& self) {
        self.footer_->endRefreshing();
        self.footer_->setRefreshingText(QString::fromUtf8(refreshingText));
        self.loadNextPage();
    }));
}

void RaidersGridViewController::loadNextPage() {
    // With no page to ask, nothing is sent.
    const std::optional<PagedQuery::Page> page = paging_.nextPage();
    if (!page) return;
    // The page is captured by value so takePage can tell paging_ which request answered.
    sendPage(*page, pf::deliveryTo(this, [page = *page](RaidersGridViewController& self, const pf::Value& answer) {
        self.takePage(page, answer);
    }));
}

// A failed request brings no page (nothing, or the raw text of a failed post): the grid keeps what
// it shows, the screen says so, and the same page is offered again. Either way the page's end stops
// the spinner.
void RaidersGridViewController::takePage(const PagedQuery::Page& page, const pf::Value& answer) {
    if (!answer.isDictionary()) {
        if (paging_.fail(page)) requestwait::showFailure(*this);
        return;
    }
    // An answer that paging_ does not accept, such as one from an earlier result set, leaves list_
    // unchanged.
    if (!paging_.accept(page, answer)) return;
    for (const pf::Value& item : answer["list"].toArray()) list_.push_back(item);
    // A subclass returning false from reloadsWhenEmpty skips the reload while no guides have
    // arrived.
    if (reloadsWhenEmpty() || !list_.empty()) reloadGrid();
    // Hiding the footer after the last page stops further pulls; startResultSet shows it again.
    if (footer_ && paging_.isLastPage()) footer_->setHidden(true);
}

// Clears and reloads at once so the old guides vanish before the new set's first page arrives;
// with firstPage 3, page 3 is the next one asked.
void RaidersGridViewController::startResultSet(const pf::Dictionary& fixedParameters, int firstPage) {
    paging_.setFixedParameters(fixedParameters);
    paging_.startResultSet(firstPage);
    list_.clear();
    reloadGrid();
    if (footer_) footer_->setHidden(false);
}

// ---- grid -----------------------------------------------------------------------------------

int RaidersGridViewController::collectionViewNumberOfItemsInSection(pf::CollectionView&, int) {
    return static_cast<int>(list_.size());
}

std::shared_ptr<pf::CollectionViewCell> RaidersGridViewController::collectionViewCellForItemAtIndexPath(
    pf::CollectionView& view, const pf::IndexPath& indexPath) {
    auto cell = RaidersCollectionViewCell::cellWithCollectionView(view, indexPath);
    if (!cell) return std::make_shared<pf::CollectionViewCell>();
    const int index = indexPath.item();
    // An index outside list_ gets an empty Value, so the cell is filled from missing keys instead
    // of reading past the array.
    const pf::Value item = index >= 0 && index < static_cast<int>(list_.size()) ? list_[static_cast<size_t>(index)] : pf::Value();
    if (pf::Label* title = cell->titleLabel()) title->setText(item["title"].toString());
    if (pf::ImageView* pic = cell->pic()) pf::setImageWithURL(*pic, item["titleImg"].toString());
    return cell;
}

void RaidersGridViewController::collectionViewDidSelectItemAtIndexPath(pf::CollectionView&,
                                                                       const pf::IndexPath& indexPath) {
    const int index = indexPath.item();
    // Out-of-range taps are ignored; the article gets the guide's "id" as it came in the answer.
    if (index < 0 || index >= static_cast<int>(list_.size())) return;
    auto article = std::make_shared<RaudersDetailsViewController>();
    article->setID(list_[static_cast<size_t>(index)]["id"]);
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(article, true);
}
