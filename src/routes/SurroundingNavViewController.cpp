/*
 * Plans and draws a route from the last stored location to the given coordinate on
 * RouteMapScreen's map. The layout adds a zero-height searchView to RouteMapScreen's views.
 * viewDidLoad builds the map, the locate button, the mode button and the step-list bar button,
 * then reads the stored location and either plans a route or shows an alert. A mode picked from
 * the popover replans by that mode, and the step button presents a StepInfoViewController filled
 * from the current route data. setCoordinate and setTitleText must be called before the view
 * loads.
 */
#include "src/routes/SurroundingNavViewController.h"

#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "src/config/AppCache.h"
#include "src/routes/StepInfoViewController.h"
#include "src/widgets/AppTabBar.h"
#include "src/widgets/ScreenLayout.h"
#include "src/widgets/ToolNavigationController.h"
#include "src/widgets/UIBarButtonItem+IW.h"
#include "src/widgets/UIImage+WB.h"
#include "src/widgets/UIViewController+Addons.h"

SurroundingNavViewController::SurroundingNavViewController(const QString& nibName) : RouteMapScreen(nibName) {}

SurroundingNavViewController::~SurroundingNavViewController() = default;

// The route screens' zoom buttons, and an empty `searchView` under the navigation bar.
void SurroundingNavViewController::registerLayout() {
    pf::Nib::registerNib(QString::fromLatin1(layoutName), [](pf::Responder* owner) {
        auto views = RouteMapScreen::buildLayout(owner);
        // A zero-height, non-interactive strip at kBarsHeight across the screen, so it covers
        // nothing.
        auto search = std::make_shared<pf::View>(pf::Rect{0, kBarsHeight, pf::Screen::main().bounds().width, 0});
        search->setBackgroundColor(pf::Color::clear());
        search->setUserInteractionEnabled(false);
        views.front()->addSubview(search);
        // The weak outlet is set only when the owner is this class.
        if (auto* self = dynamic_cast<SurroundingNavViewController*>(owner)) self->searchView_ = pf::Weak<pf::View>(search.get());
        return views;
    });
}

void SurroundingNavViewController::viewDidLoad() {
    setTitle(QStringLiteral("导航"));
    setBackItem(*this);

    // On the four-inch screen the map fills the view's frame; otherwise it takes a fixed 320 by
    // 416 below the bars. The two locate-button y positions differ by 88 points.
    setUpMap(isFourInch() ? view()->frame() : pf::Rect{0, kBarsHeight, 320, 416});
    addLocateButton(isFourInch() ? pf::Rect{20, 450, 50, 50} : pf::Rect{20, 362, 50, 50});

    // The mode button: the mode word with the menu's arrow at its right.
    auto container = std::make_shared<pf::View>(pf::Rect{0, 0, 60, 44});
    container->setBackgroundColor(pf::Color::clear());
    screening_ = pf::Button::create();
    screening_->setFrame(container->bounds());
    screening_->titleLabel()->setFont(pf::Font::systemFont(18));
    screening_->setTitleColor(pf::Color::black(), pf::ControlStateNormal);
    screening_->setTitleColor(pf::Color::black(), pf::ControlStateSelected);
    screening_->setTitle(QStringLiteral("驾车"), pf::ControlStateNormal);
    // Each image is rebuilt from its PNG data at scale 1.3; a missing image gives nullptr, so that
    // state shows no image.
    auto rescaled = [](const QString& name) {
        auto image = imageWithNamed(name);
        return image ? pf::Image::withData(image->pngData(), 1.3) : nullptr;
    };
    screening_->setImage(rescaled(QStringLiteral("BtnScreening")), pf::ControlStateNormal);
    screening_->setImage(rescaled(QStringLiteral("BtnScreening")), pf::ControlStateHighlighted);
    screening_->setImage(rescaled(QStringLiteral("BtnScreeningSelect")), pf::ControlStateSelected);
    // The image is shifted 50 points right and the title 10 points left, which puts the arrow
    // right of the word.
    screening_->setImageEdgeInsets({0, 50, 0, -50});
    screening_->setTitleEdgeInsets({0, -10, 0, 10});
    screening_->addTarget(this, &SurroundingNavViewController::lineBtnChick, pf::ControlEventTouchUpInside);
    container->addSubview(screening_);
    navigationItem()->setTitleView(container);

    liftZoomViewOnSmallScreen();
    navigationItem()->setRightBarButtonItem(itemWithImage(QStringLiteral("SurroundingDataList"), pf::EdgeInsets{0, 5, 0, -10},
                                                          pf::Rect{0, 0, 30, 64}, QStringLiteral("SurroundingDataList"), this,
                                                          &SurroundingNavViewController::stepBtnChick));
    becomeDelegates();

    // From the last stored location, each coordinate as stored (single precision).
    setUserLocal({static_cast<double>(static_cast<float>(AppCache::getCurrentLocationLat().toDouble())),
                  static_cast<double>(static_cast<float>(AppCache::getCurrentLocationLng().toDouble()))});
    if (hasStart()) {
        generationLine();
    } else {
        // No stored location: nothing to search from.
        locService()->stopUserLocationService();
        showAlertWIthMessage(*this, QStringLiteral("暂无当前位置信息"), QString());
    }
}

void SurroundingNavViewController::viewWillAppear(bool animated) {
    RouteMapScreen::viewWillAppear(animated);
    apptabbar::hide(*this);
}

bool SurroundingNavViewController::hasStart() const { return userLocal().latitude != 0 && userLocal().longitude != 0; }

QString SurroundingNavViewController::modeWord() const {
    // Before viewDidLoad creates the button, the first mode word stands in.
    return screening_ ? screening_->title(pf::ControlStateNormal) : QStringLiteral("驾车");
}

QString SurroundingNavViewController::routeTimeText(const pf::RouteDuration& duration, pf::RouteMode) const {
    return spendMinutesText(duration);
}

QString SurroundingNavViewController::spendMinutesText(const pf::RouteDuration& duration) {
    // Integer division drops the seconds, so 3599 seconds gives "59" and 7200 gives "120".
    return QString::number(duration.totalSeconds() / 60);
}

void SurroundingNavViewController::didUpdateUserLocation(pf::LocationService&, const pf::UserLocation& location) {
    mapView()->updateLocationData(location);
}

// ---- the mode menu --------------------------------------------------------------------------

void SurroundingNavViewController::lineBtnChick(pf::Button*) {
    // The list is rebuilt on each open, and its order fixes the indices that the switch below maps
    // to drive, walk and transit.
    typeArray_ = {QStringLiteral("驾车"), QStringLiteral("步行"), QStringLiteral("公交")};
    fiterPopview_ = PopoverView::showPopoverAtPoint({165, kBarsHeight}, view(), typeArray_, this);
    // The selected state shows the "BtnScreeningSelect" arrow while the menu is open;
    // popoverViewDidDismiss clears it.
    screening_->setSelected(!screening_->isSelected());
}

void SurroundingNavViewController::popoverViewDidSelectItemAtIndex(PopoverView&, int index) {
    // Indices outside the three words are ignored.
    if (index < 0 || index >= typeArray_.size()) return;
    // The title changes before the location check, so the button shows the new mode even when no
    // route is planned.
    screening_->setTitle(typeArray_[index], pf::ControlStateNormal);
    screening_->setTitle(typeArray_[index], pf::ControlStateSelected);
    if (fiterPopview_) fiterPopview_->dismiss(true);
    if (!hasStart()) {
        showAlertWIthMessage(*this, QStringLiteral("暂无当前位置信息"), QString());
        return;
    }
    switch (index) {
    case 0: navigationLineByDrive(); break;
    case 1: navigationLineByWalk(); break;
    case 2: requestTransitSearch(); break;
    default: break;
    }
}

void SurroundingNavViewController::popoverViewDidDismiss(PopoverView& popover) {
    screening_->setSelected(false);
    // The pointer is cleared only for the popover it holds, so an older popover closing late does
    // not drop the current one.
    if (fiterPopview_.get() == &popover) fiterPopview_.reset();
}

// ---- the step list --------------------------------------------------------------------------

void SurroundingNavViewController::stepBtnChick() {
    // A new list is built on each tap from the route data at that moment; a later replan does not
    // update a list that is already open.
    auto steps = std::make_shared<StepInfoViewController>();
    steps->setDataList(allArray());
    steps->setSpendTime(spendTime());
    steps->setDistance(distance());
    // The navigation controller gives the list a bar for its back item, whose action dismisses the
    // list.
    auto nav = std::make_shared<ToolNavigationController>(steps);
    presentViewController(nav, true);
}
