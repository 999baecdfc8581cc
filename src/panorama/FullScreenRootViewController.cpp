/*
 * Builds the panorama list in code: a grey root view holding a grid of fixed-size picture cells
 * below the bars, and a grey spinner centred in that area. On load it hides the app tab bar,
 * starts the spinner through the loading token and requests the panorama channel. The answer
 * replaces dataList_ and reloads the grid, which reads dataList_ for its item count and cell
 * contents. A tap builds a FullScreenDetailViewController from the tapped item and pushes it. Each
 * answer carries the ticket of its request, and an answer whose ticket the token refuses is
 * dropped.
 */
#include "src/panorama/FullScreenRootViewController.h"

#include "platform/net/RemoteImageLoader.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/controllers/NavigationController.h"
#include "src/panorama/FullScreenDetailViewController.h"
#include "src/panorama/ImageCCell.h"
#include "src/panorama/PanoramaService.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/CustomNavigationTitleView.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"

namespace {

// The reuse identifier is the layout's own name, so the nib registered by
// ImageCCell::registerLayout and the identifier used to dequeue are the same string.
const QString kCellIdentifier = QString::fromLatin1(ImageCCell::layoutName);

}  // namespace

// Registering the layout in the constructor makes the nib exist before viewDidLoad looks it up by
// name, even when this screen is made outside registerPanoramaScreens.
FullScreenRootViewController::FullScreenRootViewController() { ImageCCell::registerLayout(); }

void FullScreenRootViewController::loadView() {
    const pf::Rect screen = pf::Screen::main().bounds();
    auto root = std::make_shared<pf::View>(screen);
    root->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    // Every item has ImageCCell's fixed 300 by 170 size, with 10 points between rows and around
    // the section.
    pf::CollectionViewFlowLayout layout;
    layout.itemSize = {ImageCCell::width, ImageCCell::height};
    layout.minimumLineSpacing = 10;
    layout.sectionInset = pf::EdgeInsets{10, 10, 10, 10};
    auto grid = std::make_shared<pf::CollectionView>(belowBars(), layout);
    grid->setBackgroundColor(pf::Color::rgb(236, 236, 236));
    grid->setAutoresizingMask(pf::AutoresizingFlexibleWidth | pf::AutoresizingFlexibleHeight);
    grid->setDataSource(this);
    grid->setDelegate(this);
    auto spinner = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::Gray);
    spinner->setCenter(belowBarsCentre());
    root->addSubview(grid);
    root->addSubview(spinner);
    // The outlets are taken only after both views are in the root, and viewDidLoad and the answers
    // reach the views only through them.
    collectionImageView_ = grid.get();
    mask_ = spinner.get();
    setView(root);
}

void FullScreenRootViewController::viewDidLoad() {
    pf::ViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The grid registers the nib only while its outlet still resolves; cells are later dequeued
    // under this same identifier.
    if (pf::CollectionView* grid = collectionImageView()) grid->registerNib(pf::Nib::named(kCellIdentifier), kCellIdentifier);
    apptabbar::hide(*this);
    // The spinner is started before the first request, so it turns for the whole of that request.
    requestwait::spin(loading_, mask());
    reloadData();
}

void FullScreenRootViewController::viewWillAppear(bool animated) {
    pf::ViewController::viewWillAppear(animated);
    // The bar is shown, animated, on every appearance, and the title view and back item are set
    // again each time.
    if (pf::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, true);
    navigationItem()->setTitleView(std::make_shared<CustomNavigationTitleView>(QStringLiteral("全景")));
    setBackItem(*this);
}

// Only the items with a panorama page stay, in their order; anything but an array is no items.
// An answer that is not an array (or no answer) is a failure: the grid keeps what it showed.
void FullScreenRootViewController::reloadData() {
    // The ticket pairs this request with its answer, so an answer whose ticket the token refuses
    // changes neither the list nor the spinner.
    const RequestToken::Ticket ticket = loading_.start();  // the spinner turns until it ends
    PanoramaService::requestPanoramasOfChannel(
        pf::Value(panoramaChannel),
        pf::deliveryTo(this, [ticket](FullScreenRootViewController& self, const pf::Value& answer) {
            if (!self.loading_.finish(ticket)) return;
            self.dataList_.clear();
            for (const pf::Value& item : answer.toArray()) {
                // An item stays only when attr.fullSight is a non-empty string: an answer of three
                // items where the second lacks fullSight gives two cells, the first and the third.
                if (item["attr"]["fullSight"].toString().size() > 0) self.dataList_.push_back(item);
            }
            if (pf::CollectionView* grid = self.collectionImageView()) grid->reloadData();
        }),
        pf::deliveryTo(this, [ticket](FullScreenRootViewController& self, const pf::HttpError&) {
            // A failure whose ticket is refused shows no message.
            if (self.loading_.finish(ticket)) requestwait::showFailure(self);
        }));
}

// One section whose count is the list's size, so it is zero until the first accepted answer, and
// after an answer with no panorama items.
int FullScreenRootViewController::collectionViewNumberOfItemsInSection(pf::CollectionView&, int) {
    return static_cast<int>(dataList_.size());
}

std::shared_ptr<pf::CollectionViewCell> FullScreenRootViewController::collectionViewCellForItemAtIndexPath(
    pf::CollectionView& view, const pf::IndexPath& indexPath) {
    // A dequeued cell that is not an ImageCCell gives a plain empty cell, so the grid still gets a
    // cell for the slot.
    auto cell = std::dynamic_pointer_cast<ImageCCell>(view.dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell) return std::make_shared<pf::CollectionViewCell>();
    const int index = indexPath.item();
    // An index outside the list gives an empty Value, so the cell gets an empty address and title
    // instead of reading past the array.
    const pf::Value item = index >= 0 && index < static_cast<int>(dataList_.size()) ? dataList_[static_cast<size_t>(index)] : pf::Value();
    if (pf::ImageView* image = cell->imageShow()) {
        // The picture loads from titleImg, with the "zanwu" image as its placeholder.
        pf::setImageWithURL(*image, item["titleImg"].toString(), imageWithNamed(QStringLiteral("zanwu")));
    }
    if (pf::Label* name = cell->name()) name->setText(item["title"].toString());
    return cell;
}

void FullScreenRootViewController::collectionViewDidSelectItemAtIndexPath(pf::CollectionView&,
                                                                          const pf::IndexPath& indexPath) {
    const int index = indexPath.item();
    // Taps outside the list are ignored.
    if (index < 0 || index >= static_cast<int>(dataList_.size())) return;
    const pf::Value& item = dataList_[static_cast<size_t>(index)];
    auto screen = std::make_shared<FullScreenDetailViewController>();
    // The item's id goes to the detail screen unchanged, and the whole item is kept there as its
    // list input.
    screen->setTitle(item["title"].toString());
    screen->setID(item["id"]);
    screen->setScenicListDic(item);
    // Without a navigation controller nothing is pushed and the screen built here is dropped.
    if (pf::NavigationController* nav = navigationController()) nav->pushViewController(screen, true);
}
