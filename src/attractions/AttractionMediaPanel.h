#pragma once
// The media part of the attraction detail: the three media buttons (tag 1 audio guide, 2 video,
// 3 panorama), the list panel of the sub-attractions' audio guides or videos (a row per entry with
// its title and "详情", then "收起"), the audio panel that slides up over the screen (play/pause,
// progress, the guide's length, close) and the full-screen video.
//
// An attraction without sub-attractions plays its own guide and video; one with sub-attractions
// lists theirs. A guide is read whole on the background queue into the caches folder; the player
// is made from that file back on main, where everything else happens. The progress timer runs
// while a guide is loaded in the panel and stops when the panel closes or the screen goes away.
// A video plays in the platform's movie player, full screen; leaving full screen takes its view
// off the screen.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/media/AudioPlayer.h"
#include "platform/media/MoviePlayerController.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/Label.h"
#include "platform/foundation/Weak.h"
#include "src/attractions/GoWhereDetailViewController.h"
#include "src/net/RequestToken.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace pf {
class ProgressHUD;
}

class AttractionMediaPanel : public AttractionMediaPart, public pf::AudioPlayerDelegate {
public:
    static constexpr double rowHeight = 44;
    static constexpr double panelWidth = 300;
    static constexpr double progressInterval = 0.1;
    static constexpr double audioSlideSeconds = 0.2;
    // Tags of the audio panel's views in the layout "GoWhereDetailView".
    enum VoiceViewTag { PlayTag = 101, ProgressTag = 102, TimeTag = 103, CloseTag = 104 };

    // Registers the part with the attraction detail.
    static void install();
    // Where a guide's file is kept once read (under the caches folder), by its address.
    static QString localGuideFile(const QString& address);
    // The length as "%02li:%02li": whole minutes, then the remaining whole seconds.
    static QString lengthText(double seconds);

    explicit AttractionMediaPanel(GoWhereDetailViewController& screen);
    ~AttractionMediaPanel() override;

    void screenDidLoad() override;
    void mediaButtonPressed(pf::Button& button) override;
    void screenDidDisappear() override;

    // The media buttons.
    void ejectBtnChick(pf::Button& button);
    // The list panel for the entries ({"title", "voiceVideoOverall"}).
    void voiceVideoOverallWithData(const pf::Array& entries);
    void soundBtnChick(pf::Button* button);
    void didDetailsBtnClick(pf::Button* button);
    void putAwayChick();

    // The audio guide and its panel.
    void loadAudio(const QString& address);
    void popAudioView();
    void closeBtnView();
    void startVoiceBtn(pf::Button* button);
    void playProgress();

    // The full-screen video of an address: a movie player over the screen's view, switched to full
    // screen and playing.
    void playVideo(const QString& address);
    // The player left full screen: its view leaves the screen.
    void exitFullscreen();
    // The player's playback state changed: nothing more to do.
    void videoStateChange() {}

    void audioPlayerDidBecomeReady(pf::AudioPlayer& player) override;
    void audioPlayerDidFinishPlaying(pf::AudioPlayer& player, bool successfully) override;

    pf::Button* selectedBtn() const { return selectedBtn_.get(); }
    const pf::Array& voiceVideoOverallData() const { return voiceVideoOverallData_; }
    pf::AudioPlayer* avAudioPlayer() const { return avAudioPlayer_.get(); }
    bool timerRunning() const { return timer_.isActive(); }
    pf::Button* voicePlayBtn() const { return voicePlayBtn_.get(); }
    pf::ProgressView* voiceProgress() const { return voiceProgress_.get(); }
    pf::Label* timeLabel() const { return timeLabel_.get(); }
    pf::Button* closeButton() const { return closeButton_.get(); }
    // The overlay "正在加载..." while a guide is on its way (null when none is up).
    pf::ProgressHUD* hud() const;
    pf::MoviePlayerController* play() const { return play_.get(); }

private:
    void toast();
    void startTimer();

    pf::Weak<GoWhereDetailViewController> screen_;
    std::shared_ptr<pf::Button> selectedBtn_;
    pf::Array voiceVideoOverallData_;
    QStringList rowIds_;  // the sub-attraction of each row
    pf::Weak<pf::View> rowView_;
    std::unique_ptr<pf::AudioPlayer> avAudioPlayer_;
    pf::Timer timer_;
    RequestToken audioLoad_;  // the latest guide asked for; the overlay follows it
    std::shared_ptr<pf::DownloadTask> audioTask_;  // its download, while it runs
    pf::Weak<pf::Button> voicePlayBtn_, closeButton_;
    pf::Weak<pf::ProgressView> voiceProgress_;
    pf::Weak<pf::Label> timeLabel_;
    std::unique_ptr<pf::MoviePlayerController> play_;
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};
