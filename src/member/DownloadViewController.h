#pragma once
// The offline downloads ("离线下载"), opened from the member centre. Two panes behind two buttons:
//  - the city's offline map: one row for the city "岚渠市" of the map kit's offline-map service,
//    whose button starts and pauses the package's download; a finished package ("ratio" 100 in
//    the user defaults) offers "查看地图" (the offline map viewer) and "删除";
//  - the audio guides of the content server: each can be downloaded into the caches' audio folder
//    as "ID.mp3" and played in a panel that slides up from the bottom.
// A guide counts as downloaded only when its download completed and its file is in place; the
// city row's stored "ratio" is believed only as far as the package's real state agrees. A guide
// whose id is not a plain file name is refused with a message and never written.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/map/OfflineMap.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/overlays/ActionSheet.h"
#include "src/member/GuidePlayer.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

class SoundDownloadView;

class DownloadViewController : public pf::ViewController,
                               public pf::TableViewDataSource,
                               public pf::TableViewDelegate,
                               public pf::OfflineMapDelegate,
                               public pf::ActionSheetDelegate,
                               public GuidePlayerDelegate {
public:
    // The city of the offline map and the user default that keeps its progress.
    static constexpr const char* cityName = "岚渠市";
    static constexpr const char* ratioKey = "ratio";

    DownloadViewController();
    ~DownloadViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The file of a guide id in the caches' audio folder, or nothing when the id is not a plain
    // file name (empty, "/" or "\", "." or "..").
    static std::optional<QString> audioFileForId(const pf::Value& id);

    // Actions and steps.
    void btnClick(pf::Control* sender);
    void loadSoundData();
    void addSoundSubViews(const pf::Value& list);
    void removeSubViews(pf::Control* sender);
    void startDownload(int index, pf::Button& button);
    void showVoiceView(pf::Control* sender);
    void loadAudio(const QString& path);
    void popAudioView();
    void closeBtnView();
    void startVoiceBtn();
    void playProgress();
    void getCityData();
    void download(pf::Control* sender);

    // What the screen shows and keeps.
    pf::Button* mapBtn() const { return mapBtn_.get(); }
    pf::Button* soundBtn() const { return soundBtn_.get(); }
    pf::TableView* tableView() const { return tableView_.get(); }
    pf::ActivityIndicatorView* mask() const { return mask_.get(); }
    pf::ScrollView* soundView() const { return soundView_.get(); }
    pf::View* voiceView() const { return voiceView_.get(); }
    pf::ProgressView* voiceProgress() const { return voiceProgress_.get(); }
    pf::Button* voicePlayBtn() const { return voicePlayBtn_.get(); }
    pf::Label* timeLabel() const { return timeLabel_.get(); }
    std::vector<SoundDownloadView*> soundRows() const;
    const std::shared_ptr<pf::OfflineMapService>& offlineMap() const { return offlineMap_; }
    int cityId() const { return cityId_; }
    QString sizeText() const { return sizeText_; }
    int ratio() const { return ratio_; }
    const std::shared_ptr<GuidePlayer>& player() const { return player_; }
    bool isProgressTimerRunning() const { return timer_.isActive(); }

    // The stored "ratio" (0 when absent).
    static int storedRatio();

    int tableViewNumberOfRowsInSection(pf::TableView& tableView, int section) override;
    std::shared_ptr<pf::TableViewCell> tableViewCellForRowAtIndexPath(pf::TableView& tableView,
                                                                      const pf::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(pf::TableView& tableView,
                                                           const pf::IndexPath& indexPath) override;
    QString tableViewTitleForHeaderInSection(pf::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(pf::TableView& tableView, const pf::IndexPath& indexPath) override;

    void onGetOfflineMapState(int type, int state) override;
    void actionSheetClickedButtonAtIndex(pf::ActionSheet& sheet, int index) override;
    void guidePlayerDidBecomeReady() override;
    void guidePlayerDidFail() override;
    void guidePlayerDidFinishPlaying(bool successfully) override;

private:
    // Makes the stored "ratio" agree with the package's real state.
    void reconcileStoredRatio();
    // Whether the kit downloads the city package now.
    bool mapIsDownloading() const;
    void deletePackage();
    SoundDownloadView* rowAt(int index) const;

    std::shared_ptr<pf::OfflineMapService> offlineMap_;
    int cityId_ = 0;
    QString sizeText_;
    int ratio_ = 0;
    pf::Value soundArray_;
    std::shared_ptr<GuidePlayer> player_;
    pf::Timer timer_;
    std::map<int, std::shared_ptr<pf::DownloadTask>> downloads_;

    pf::Weak<pf::Button> mapBtn_, soundBtn_, voicePlayBtn_;
    pf::Weak<pf::TableView> tableView_;
    std::shared_ptr<pf::ActivityIndicatorView> mask_;
    std::shared_ptr<pf::ScrollView> soundView_;
    std::shared_ptr<pf::View> voiceView_;
    pf::Weak<pf::ProgressView> voiceProgress_;
    pf::Weak<pf::Label> timeLabel_;
};
