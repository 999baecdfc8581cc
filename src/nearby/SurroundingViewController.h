#pragma once
// SurroundingViewController: the nearby map, the root of tab "周边" and the scene
// "SurroundingViewController" of storyboard "Main", which the lists' and details' map buttons push
// with their items (HotSpotMapInput). It shows the items as pins whose images tell their kinds,
// asks once for every place in the city's wider bounding box, and offers a sliding category panel
// (places of one category, or the attraction or hotel list in ten pages), a filter panel when
// opened from a list, a text search, locate and zoom buttons, and the result list.
//
// This file holds the screen's wiring; its parts are in files of their own: the layouts
// (SurroundingLayouts), the requests with their spinner (NearbyRequests), the pins (NearbyPins),
// the callouts' buttons (NearbyCallouts, which the screen derives from) and the audio guide
// (NearbyAudioGuide).
//
// Each category, filter or search starts a new set: answers of an earlier set are dropped, and the
// spinner turns while the current set waits. A failed request says "网络异常，请稍后再试" and
// leaves the pins as they were. The text search asks for the attractions or hotels of the list that
// opened the map, and elsewhere for the places of the city whose names hold the text. Everything
// runs on the main run loop; answers are dropped once the screen has gone. The location service is
// attached while the screen is on show; the audio progress follows the player every 0.1 s while
// the screen is on show and the guide plays.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/map/LocationService.h"
#include "platform/map/MapView.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controllers/ViewController.h"
#include "src/screens/HotSpotMapInput.h"
#include "src/nearby/NearbyAudioGuide.h"
#include "src/nearby/NearbyCallouts.h"
#include "src/nearby/NearbyPins.h"
#include "src/nearby/NearbyRequests.h"
#include "src/nearby/SurroundingLayouts.h"
#include "src/widgets/FilterPanelSource.h"
#include "src/widgets/FilterView.h"

#include <QString>

#include <memory>
#include <vector>

class SurroundingViewController : public pf::ViewController,
                                  public HotSpotMapInput,
                                  public pf::MapViewDelegate,
                                  public pf::LocationServiceDelegate,
                                  public NearbyCallouts,
                                  public SurroundingLayoutOwner {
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
    static constexpr double audioSlideSeconds = NearbyAudioGuide::slideSeconds;

    SurroundingViewController();
    ~SurroundingViewController() override;

    // Inputs (HotSpotMapInput). The first item handed over stays the opener's item for the
    // callouts, whatever later answers do to `array`.
    void setArray(const pf::Array& records) override;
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
    const NearbyPins::Pins& listHotelArray() const { return pins_.listHotelArray(); }
    const NearbyPins::Pins& searchAnnotations() const { return pins_.searchAnnotations(); }
    HotelAnnotation* surroundHotelAnnotation() const { return pins_.surroundHotelAnnotation(); }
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
    pf::Button* searchBtn() const { return searchBtn_.get(); }
    pf::Button* loctionBtn() const { return loctionBtn_.get(); }
    pf::Button* zoomButton(int tag) const;
    pf::Button* categoryButton(int tag) const;
    pf::ProgressHUD* hud() { return audio_.hud(); }
    bool isProgressTimerRunning() const { return audio_.isProgressTimerRunning(); }
    pf::LocationService* locService() const { return locService_.get(); }
    // Audio.
    pf::AudioPlayer* avAudioPlayer() const { return audio_.player(); }
    pf::View* audioView() const { return audio_.panel(); }
    pf::Button* playAndStopBtn() const { return audio_.playAndStopBtn(); }
    pf::ProgressView* progressBar() const { return audio_.progressBar(); }
    pf::Label* times() const { return audio_.times(); }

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
    void playAndStopBtn(pf::Button* sender) { audio_.playAndStop(sender); }
    void closeAudioView() { audio_.close(); }
    void playProgress() { audio_.updateProgress(); }

    // Map kit.
    std::shared_ptr<pf::AnnotationView> mapViewViewForAnnotation(pf::MapView& map,
                                                                 const std::shared_ptr<pf::Annotation>& annotation) override;
    void mapViewDidFailToLocateUserWithError(pf::MapView& map, const pf::LocationError& error) override;
    void didUpdateUserLocation(pf::LocationService& service, const pf::UserLocation& location) override;
    void didUpdateUserHeading(pf::LocationService& service, const pf::UserLocation& location) override;

    // Layouts.
    void screeningDidLoad(const SurroundingScreeningOutlets& outlets) override;
    void audioViewDidLoad(const SurroundAudioOutlets& outlets) override;

protected:
    // Callouts.
    pf::ViewController& calloutScreen() override { return *this; }
    bool usesStoredRecords() const override;
    const pf::Value& openerItem() const override { return openerItem_; }
    const pf::Array& openerPictures() const override { return imageList_; }
    void playGuides(const pf::Array& items) override { audio_.load(items); }

private:
    void attribute();
    void showRightBtn();
    void creatBtn();
    void reloadAnnotation();
    void reloadAudioView();
    void loadData();
    void requestList(const pf::Dictionary& parameters);
    void requestListData(int type);
    void reloadData(const pf::Dictionary& parameters);
    void searchPlaces(const QString& keyword);
    void searchList(const QString& text);
    void addAnnotationsWithListData() { pins_.drawItems(array_); }
    void deleteStoredPictures();
    void attachServices();
    void detachServices();
    void filterSelected(const pf::IndexPath& indexPath, bool selected);
    bool isFourInch() const;

    // Inputs.
    pf::Array array_;
    pf::Value openerItem_;
    pf::Array imageList_;
    int index_ = 0;
    int photoIndex_ = 0;
    int distinguishIndex_ = 0;
    QString titleName_;

    // Screen state.
    std::shared_ptr<pf::MapView> mapView_;
    std::unique_ptr<pf::LocationService> locService_;
    pf::LocationCoordinate2D userLocal_;
    pf::LocationCoordinate2D currentLocal_;
    bool hasCurrentLocal_ = false;
    NearbyPins pins_;
    NearbyRequests requests_;
    pf::Array dataArray_;
    pf::Dictionary param_;
    int pageparm_ = 1;
    pf::Value dataOfFilter_;
    bool isShow_ = false;
    // No code chooses the selected category button: its tag reads 0.
    int selectedCategoryTag_ = 0;

    std::shared_ptr<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::View> filterView_;
    pf::Weak<pf::View> surroundingScreeningView_;
    pf::Weak<pf::TextField> textName_;
    pf::Weak<pf::Button> searchBtn_;
    std::shared_ptr<FilterView> listFilterView_;
    FilterPanelSource filterSource_;
    std::shared_ptr<pf::Button> loctionBtn_;
    std::shared_ptr<pf::Button> zoomIn_, zoomOut_;

    NearbyAudioGuide audio_{*this};
};
