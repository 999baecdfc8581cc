#pragma once
// SurroundingViewController: the nearby map, the root of tab "周边" and the scene
// "SurroundingViewController" of storyboard "Main", which the lists' and details' map buttons push
// with their items (HotSpotMapInput). It shows the items as pins whose images tell their kinds,
// asks once for every place in the city's wider bounding box, and offers a sliding category panel
// (places of one category, or the attraction or hotel list in ten pages), a filter panel when
// opened from a list, a text search, locate and zoom buttons, and the result list.
//
// A tapped pin shows a callout: attractions (kinds 1, 2, 4) HotelPopView with navigate, pictures,
// audio guide and details; every other kind CustomPaopaoView with navigate, pictures and details.
// The audio guide plays in a panel ("SurroundAudioView") that slides up from the bottom.
//
// Each category, filter or search starts a new set: answers of an earlier set are dropped. The ten
// pages of a content list are drawn as each arrives; the spinner stops once every page has
// answered. Everything runs on the main run loop; answers are held weakly and dropped once the
// screen has gone. The location service and the place search are attached while the screen is on
// show, and so is the 0.1-second timer of the audio progress.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/map/PoiSearch.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/attractions/HotSpotMapInput.h"
#include "src/attractions/HotspotService.h"
#include "src/map/HotelAnnotation.h"
#include "src/nearby/CustomPaopaoView.h"
#include "src/nearby/HotelPopView.h"
#include "src/widgets/FilterPanelSource.h"
#include "src/widgets/FilterView.h"

#include <QString>

#include <memory>
#include <vector>

class SurroundingViewController : public pf::ViewController,
                                  public HotSpotMapInput,
                                  public pf::MapViewDelegate,
                                  public pf::LocationServiceDelegate,
                                  public pf::PoiSearchDelegate,
                                  public CustomPaopaoViewDelegate,
                                  public HotelPopViewDelegate,
                                  public pf::AudioPlayerDelegate {
public:
    static constexpr const char* sceneName = "SurroundingViewController";
    // Registers the scene in storyboard "Main" and the layouts "SurroundingScreening",
    // "SurroundAudioView", "CustomPaopaoView" and "HotelPopView"; safe to repeat.
    static void registerScreen();

    // The category buttons' tags: 101 all places, 102 attractions, 103 shops (sends nothing),
    // 104 hotels, 105 food, 106 leisure, 107 transport, 108 services.
    static constexpr int firstCategoryTag = 101;
    static constexpr int lastCategoryTag = 108;
    static constexpr int contentListPages = 10;
    static constexpr double progressIntervalSeconds = 0.1;
    static constexpr double audioSlideSeconds = 0.2;

    SurroundingViewController();
    ~SurroundingViewController() override;

    // Inputs (HotSpotMapInput).
    void setArray(const pf::Array& records) override { array_ = records; }
    void setImageList(const pf::Array& pictures) override { imageList_ = pictures; }
    void setIndex(int index) override { index_ = index; }
    void setPhotoIndex(int index) override { photoIndex_ = index; }
    void setDistinguishIndex(int index) override { distinguishIndex_ = index; }
    void setTitleName(const QString& titleName) override { titleName_ = titleName; }
    const pf::Array& array() const { return array_; }
    const pf::Array& imageList() const { return imageList_; }
    int index() const { return index_; }
    int photoIndex() const { return photoIndex_; }
    int distinguishIndex() const { return distinguishIndex_; }

    // State a test may read.
    pf::MapView* mapView() const { return mapView_.get(); }
    const std::vector<std::shared_ptr<HotelAnnotation>>& listHotelArray() const { return listHotelArray_; }
    const std::vector<std::shared_ptr<HotelAnnotation>>& searchAnnotations() const { return searchAnnotations_; }
    HotelAnnotation* surroundHotelAnnotation() const { return surroundHotelAnnotation_.get(); }
    const pf::Array& dataArray() const { return dataArray_; }
    const pf::Dictionary& param() const { return param_; }
    int pageparm() const { return pageparm_; }
    const pf::Value& dataOfFilter() const { return dataOfFilter_; }
    bool isShow() const { return isShow_; }
    pf::LocationCoordinate2D userLocal() const { return userLocal_; }
    pf::LocationCoordinate2D currentLocal() const { return currentLocal_; }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::View* filterView() const { return filterView_.get(); }
    pf::View* surroundingScreeningView() const { return surroundingScreeningView_.get(); }
    FilterView* listFilterView() const { return listFilterView_.get(); }
    pf::TextField* textName() const { return textName_.get(); }
    pf::Button* loctionBtn() const { return loctionBtn_.get(); }
    pf::Button* zoomButton(int tag) const;
    pf::Button* categoryButton(int tag) const;
    pf::ProgressHUD* hud() const { return hud_.get(); }
    bool isProgressTimerRunning() const { return timer_.isActive(); }
    pf::LocationService* locService() const { return locService_.get(); }
    pf::PoiSearch* poiSearch() const { return poiSearch_.get(); }
    // Audio.
    pf::AudioPlayer* avAudioPlayer() const { return avAudioPlayer_.get(); }
    pf::View* audioView() const { return audioView_.get(); }
    pf::Button* playAndStopBtn() const { return playAndStopBtn_.get(); }
    pf::ProgressView* progressBar() const { return progressBar_.get(); }
    pf::Label* times() const { return times_.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Actions.
    void back();
    void filter();
    void mapDataBtnChick();
    void buttonClicked(pf::Button* sender);
    void searchButton();
    void ShowButton() {}
    void zoomMap(pf::Button* sender);
    void loctionChick();
    void playAndStopBtn(pf::Button* sender);
    void closeAudioView();
    void playProgress();

    // Map kit.
    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView& map,
                                                                 const std::shared_ptr<pf::Annotation>& annotation) override;
    void mapViewDidFailToLocateUserWithError(pf::MapView& map, const pf::LocationError& error) override;
    void didUpdateUserLocation(pf::LocationService& service, const pf::UserLocation& location) override;
    void didUpdateUserHeading(pf::LocationService& service, const pf::UserLocation& location) override;

    // Callouts.
    void navigationCilckPaopaoView(CustomPaopaoView& view, pf::LocationCoordinate2D coordinate,
                                   const QString& title) override;
    void imageCilckPaopaoView(CustomPaopaoView& view, const QString& title) override;
    void detailCilckPaopaoView(CustomPaopaoView& view, const QString& sid) override;
    void navWithHotelPopView(HotelPopView& view, pf::LocationCoordinate2D coordinate, const QString& title) override;
    void imageWithHotelPopView(HotelPopView& view, const QString& title) override;
    void soundWithHotelPopView(HotelPopView& view, const QString& title) override;
    void detailWithHotelPopView(HotelPopView& view, const QString& sid) override;

    // Audio player.
    void audioPlayerDidBecomeReady(pf::AudioPlayer& player) override;
    void audioPlayerDidFinishPlaying(pf::AudioPlayer& player, bool successfully) override;
    void audioPlayerDidFailWithError(pf::AudioPlayer& player, const QString& error) override;

private:
    static std::vector<std::shared_ptr<pf::View>> buildScreening(pf::Responder* owner);
    static std::vector<std::shared_ptr<pf::View>> buildAudioView(pf::Responder* owner);

    void attribute();
    void showRightBtn();
    void creatBtn();
    void reloadAnnotation();
    void reloadAudioView();
    void loadData();
    void requestList(const pf::Dictionary& parameters);
    void requestListData(int type);
    void reloadData(const pf::Dictionary& parameters);
    void addAnnotationsWithListData();
    void removeItemPins();
    void deleteStoredPictures();
    // A new set of items: answers of earlier sets are dropped from here on.
    uint64_t startSet() { return ++setGeneration_; }
    void attachServices();
    void detachServices();
    bool usesStoredRecords() const;
    void navigate(pf::LocationCoordinate2D coordinate, const QString& title);
    void showPictures(const QString& title);
    void toast(const QString& message, const QString& imageName);
    void resetAudioControls();
    void filterSelected(const pf::IndexPath& indexPath, bool selected);
    bool isFourInch() const;

    // Inputs.
    pf::Array array_;
    pf::Array imageList_;
    int index_ = 0;
    int photoIndex_ = 0;
    int distinguishIndex_ = 0;
    QString titleName_;

    // Screen state.
    std::shared_ptr<pf::MapView> mapView_;
    std::unique_ptr<pf::LocationService> locService_;
    std::unique_ptr<pf::PoiSearch> poiSearch_;
    pf::LocationCoordinate2D userLocal_;
    pf::LocationCoordinate2D currentLocal_;
    bool hasCurrentLocal_ = false;
    pf::LocationCoordinate2D detailsLocal_;
    std::vector<std::shared_ptr<HotelAnnotation>> listHotelArray_;
    std::vector<std::shared_ptr<HotelAnnotation>> searchAnnotations_;
    std::shared_ptr<HotelAnnotation> surroundHotelAnnotation_;
    pf::Array dataArray_;
    pf::Dictionary param_;
    int pageparm_ = 1;
    pf::Value dataOfFilter_;
    bool isShow_ = false;
    HotspotService iservice_;
    uint64_t setGeneration_ = 0;
    int pagesPending_ = 0;
    // No code chooses the selected category button: its tag reads 0.
    int selectedCategoryTag_ = 0;

    std::shared_ptr<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::View> filterView_;
    pf::Weak<pf::View> surroundingScreeningView_;
    pf::Weak<pf::TextField> textName_;
    std::shared_ptr<FilterView> listFilterView_;
    FilterPanelSource filterSource_;
    std::shared_ptr<pf::Button> loctionBtn_;
    std::shared_ptr<pf::Button> zoomIn_, zoomOut_;
    pf::Timer timer_;
    std::shared_ptr<pf::ProgressHUD> hud_;

    std::unique_ptr<pf::AudioPlayer> avAudioPlayer_;
    std::shared_ptr<pf::View> audioView_;
    pf::Weak<pf::Button> playAndStopBtn_, scenicSpotsBtn_;
    pf::Weak<pf::ProgressView> progressBar_;
    pf::Weak<pf::Label> times_;
};
