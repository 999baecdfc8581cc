#pragma once
// The first screen: the slideshow, the row of small feature buttons, the four large buttons, the
// tab-bar items, the first location fix and the two filter-tag files.

#include "platform/foundation/Value.h"
#include "platform/location/LocationManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/foundation/Weak.h"
#include "src/widgets/InfiniteScrollView.h"

#include <memory>
#include <vector>

namespace screens {
enum class Target;
}

class HomeRootViewController : public pf::ViewController,
                               public InfiniteScrollViewDelegate,
                               public pf::LocationManagerDelegate {
public:
    HomeRootViewController();
    ~HomeRootViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The slideshow's tap: `index` counts from 1.
    void imageScrollViewDidImageClickedAtIndex(InfiniteScrollView& view, unsigned index) override;

    void locationManagerDidUpdateLocations(pf::LocationManager& manager,
                                           const std::vector<pf::Location>& locations) override;
    void locationManagerDidFailWithError(pf::LocationManager& manager, const pf::LocationError& error) override;
    void locationManagerDidChangeAuthorizationStatus(pf::LocationManager& manager,
                                                     pf::AuthorizationStatus status) override;

    // Button actions.
    void goWhereButtonClicked();
    void liveWhereButtonClicked();
    void ToursButtonClicked();
    void NewsButtonClicked();
    void beautyDiagramButtonClicked();
    void fullButtonClicked();
    void raudersButtonClicked();
    void scanfButtonClicked();
    void audioButtonClicked();
    void rightButtonClicked();
    void back();

    // The set-up steps (called from viewDidLoad).
    void initNavigation();
    void setupIcon();
    void initImageFlow();
    void adaptation();
    void getTags();

    // Layout outlets.
    pf::View* carousel() const { return carousel_.get(); }
    pf::View* middleView() const { return middleView_.get(); }
    pf::View* downView() const { return downView_.get(); }
    InfiniteScrollView* slideshow() const { return slideshow_.get(); }
    const pf::Value& dataList() const { return dataList_; }
    pf::LocationManager* locationManager() const { return clm_.get(); }

    struct Feature {
        std::shared_ptr<pf::Button> button;
        std::shared_ptr<pf::Label> label;
    };
    struct Tile {
        std::shared_ptr<pf::Button> button;   // the picture
        std::shared_ptr<pf::Button> mainBtn;  // the whole tile
        std::shared_ptr<pf::View> view;       // the tile's titles
    };
    // Small buttons: beauty diagram, 720°, audio, guides, scan; large: go where, live where, tour
    // line, travel information.
    const std::vector<Feature>& features() const { return features_; }
    const std::vector<Tile>& tiles() const { return tiles_; }

private:
    void buildLayout();
    // The screens that the buttons open are made by the app's screen registry; a button whose
    // screen the app does not have opens nothing.
    void push(screens::Target target);
    void presentModally(screens::Target target);

    std::shared_ptr<pf::View> carousel_;
    std::shared_ptr<pf::View> middleView_;
    std::shared_ptr<pf::View> downView_;
    std::vector<Feature> features_;
    std::vector<Tile> tiles_;
    std::shared_ptr<InfiniteScrollView> slideshow_;
    std::unique_ptr<pf::LocationManager> clm_;
    pf::Value dataList_;
    pf::Value iconArray_;
};
