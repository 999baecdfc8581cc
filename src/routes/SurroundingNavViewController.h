#pragma once
// SurroundingNavViewController ("导航"): the second route screen, reached as the scene
// "SurroundingNavViewController" of the storyboard "Main". It plans a route from the last stored
// location to `coordinate` (named `titleText`) at once, by car at first; the mode button in the
// navigation bar opens a menu of "驾车", "步行" and "公交", and each choice replaces the drawn
// route. The bar button at the right lists the route's points (StepInfoViewController). The search,
// the drawing and the map's views are RouteMapScreen's; it has no bottom panel and no hand-off to
// the navigation app. Its layout is "SurroundingNavViewController" (`zoomView` with the zoom
// buttons, tags 1 and 2, and `searchView`).

#include "platform/ui/controllers/BarButtonItem.h"
#include "src/routes/RouteMapScreen.h"
#include "src/widgets/PopoverView.h"

#include <QString>
#include <QStringList>

#include <memory>

class SurroundingNavViewController : public RouteMapScreen, public PopoverViewDelegate {
public:
    explicit SurroundingNavViewController(const QString& nibName = QString::fromLatin1(layoutName));
    ~SurroundingNavViewController() override;

    static constexpr const char* layoutName = "SurroundingNavViewController";
    static void registerLayout();

    // Inputs, set before the screen loads: the destination (`setCoordinate`) and its title.
    QString titleText() const { return titleText_; }
    void setTitleText(const QString& titleText) { titleText_ = titleText; }

    // The mode button in the navigation bar, the menu's words, the open menu.
    pf::Button* screening() const { return screening_.get(); }
    const QStringList& typeArray() const { return typeArray_; }
    PopoverView* fiterPopview() const { return fiterPopview_.get(); }
    pf::View* searchView() const { return searchView_.get(); }

    void viewDidLoad() override;
    // Like every screen but the home page, it hides the app's tab bar (over 0.8 seconds).
    void viewWillAppear(bool animated) override;

    // Actions.
    void back();
    void lineBtnChick(pf::Button* sender);
    void stepBtnChick();

    // The mode menu.
    void popoverViewDidSelectItemAtIndex(PopoverView& popover, int index) override;
    void popoverViewDidDismiss(PopoverView& popover) override;

    // A route's time as this screen keeps it for the step list: its whole length in minutes
    // ("%d", seconds dropped), however long.
    static QString spendMinutesText(const pf::RouteDuration& duration);

    // Location updates only move the user's dot: the search starts from the stored location.
    void didUpdateUserLocation(pf::LocationService& service, const pf::UserLocation& location) override;

protected:
    QString modeWord() const override;
    QString destinationName() const override { return titleText_; }
    // The whole time in minutes for every mode, car routes included (`spendMinutesText`).
    QString routeTimeText(const pf::RouteDuration& duration, pf::RouteMode mode) const override;

private:
    bool hasStart() const;

    QString titleText_;
    std::shared_ptr<pf::Button> screening_;
    QStringList typeArray_;
    std::shared_ptr<PopoverView> fiterPopview_;
    pf::Weak<pf::View> searchView_;
};
