#pragma once
// The video screen's own player view: the picture of a platform player (a player item, a player
// and a player layer over the whole view), a loading spinner until the clip is ready, a top bar
// with the back button and a bottom bar with play/pause, the buffered progress, the seek slider,
// the time text ("00:00:00/00:00:00") and the zoom button that turns full screen on and off. A tap
// on the picture shows or hides the bottom bar; a shown bar hides itself after 5 seconds.

#include "platform/foundation/Clock.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/Slider.h"

#include <QString>
#include <QUrl>

#include <memory>

class JZVideoPlayerView;

// What the player view tells its screen.
class JZPlayerViewDelegate : public virtual pf::Trackable {
public:
    virtual void playerViewZoomButtonClicked(JZVideoPlayerView& view) {}
    virtual void JZOnBackBtn() {}
    // The clip could not be loaded: the spinner has stopped and the player is paused.
    virtual void playerViewDidFailToLoad(JZVideoPlayerView& view) {}
};

class JZVideoPlayerView : public pf::View {
public:
    static constexpr double hudSeconds = 5.0;
    static constexpr double progressInterval = 1.0;

    // A player for the clip's address. A missing or malformed address makes no media item: `play`
    // then ends the wait and tells the delegate, as for a clip that fails to load.
    JZVideoPlayerView(const pf::Rect& frame, const QString& contentURL);
    ~JZVideoPlayerView() override;

    void setFrame(const pf::Rect& frame) override;
    void layoutSubviews() override;
    void touchesEnded(const pf::Touch& touch) override;

    void play();
    void pause();
    void stop() {}
    // Stops playback and everything that runs on the clock for it (the screen is left).
    void shutDown();

    void showHud(bool showing);
    void startTimer();
    void stopTimer();
    void initHUDViewShowing(bool showing);
    // A media time as HH:MM:SS (hours not wrapped); 00:00:00 for a time that is not a number.
    static QString getStringFromCMTime(double seconds);

    // Button and slider actions.
    void OnPlayBtn(pf::Button* sender);
    void OnZoomBtn(pf::Button* sender);
    void OnBackBtn(pf::Button* sender);
    void progressBarChanged(pf::Slider* sender);
    void progressBarChangeEnded(pf::Slider* sender);

    JZPlayerViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(JZPlayerViewDelegate* delegate) { delegate_ = pf::Weak<JZPlayerViewDelegate>(delegate); }

    pf::PlayerItem* playerItem() const { return playerItem_.get(); }
    pf::Player* player() const { return player_.get(); }
    pf::PlayerLayer* playerLayer() const { return playerLayer_.get(); }
    QString contentURL() const { return contentURL_; }

    bool isFullScreen = false;
    bool isPlaying = false;
    bool playerIsBuffering = false;
    bool viewIsShowing() const { return viewIsShowing_; }
    bool isTimerRunning() const { return timer_.isActive(); }

    pf::View* loadView() const { return loadView_.get(); }
    pf::ActivityIndicatorView* activityIndicatorView() const { return activityIndicatorView_.get(); }
    pf::View* playerHUDTopView() const { return playerHUDTopView_.get(); }
    pf::View* playerHUDBottomView() const { return playerHUDBottomView_.get(); }
    pf::Button* backBtn() const { return backBtn_.get(); }
    pf::Button* playBtn() const { return playBtn_.get(); }
    pf::Button* zoomBtn() const { return zoomBtn_.get(); }
    pf::ProgressView* loadProgressView() const { return loadProgressView_.get(); }
    pf::Slider* progressBar() const { return progressBar_.get(); }
    pf::Label* playTime() const { return playTime_.get(); }

private:
    void buildViews();
    void observeItem();
    void removeObservers();
    void initPlayTime();
    void updateProgress(double seconds);
    void itemStatusChanged();
    // The clip cannot play: the spinner stops, the play icon shows and the delegate is told.
    void loadFailed();
    void loadedTimeRangesChanged();
    void bufferEmptyChanged();
    void layoutBars();
    // The clip's length when known.
    std::optional<double> durationSeconds() const;

    QString contentURL_;
    std::shared_ptr<pf::PlayerItem> playerItem_;
    std::shared_ptr<pf::Player> player_;
    std::shared_ptr<pf::PlayerLayer> playerLayer_;
    std::vector<pf::PlayerItem::ObserverId> itemObservers_;
    pf::Player::TimeObserverId playbackObserver_ = 0;
    pf::Timer timer_;
    bool viewIsShowing_ = true;
    pf::Weak<JZPlayerViewDelegate> delegate_;

    std::shared_ptr<pf::View> loadView_;
    std::shared_ptr<pf::ActivityIndicatorView> activityIndicatorView_;
    std::shared_ptr<pf::View> playerHUDTopView_;
    std::shared_ptr<pf::View> playerHUDBottomView_;
    std::shared_ptr<pf::Button> backBtn_, playBtn_, zoomBtn_;
    std::shared_ptr<pf::ProgressView> loadProgressView_;
    std::shared_ptr<pf::Slider> progressBar_;
    std::shared_ptr<pf::Label> playTime_;
};
