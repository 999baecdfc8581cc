#pragma once
// NearbyAudioGuide: the audio guide of the nearby map. Its panel (the layout "SurroundAudioView":
// play/pause, the progress bar, the length, close) waits just below the visible area of the map
// until a guide loads; loading shows the overlay "正在加载...", slides the panel up by its height
// in 0.2 s and loads the file into a new player (which does not start by itself); once loaded the
// overlay goes and the length shows as "mm:ss". A file that cannot be loaded hides the overlay,
// slides the panel down and says "音频加载失败". Closing stops the player, slides the panel down
// and ends a load still on its way, overlay included.
// The progress bar follows the player every `progressIntervalSeconds` while the screen is on show
// and the guide plays, and nothing runs otherwise (a pause or a move off screen shows the point
// reached; the end of the guide empties the bar).
//
// Main run loop only: the player's callbacks arrive there. It is a member of its screen, whose
// view holds the panel and the overlay and which shows its toasts.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Value.h"
#include "platform/media/AudioPlayer.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/Label.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "platform/foundation/Weak.h"
#include "src/nearby/SurroundingLayouts.h"
#include "src/net/RequestToken.h"

#include <memory>

class NearbyAudioGuide : public pf::AudioPlayerDelegate {
public:
    static constexpr double slideSeconds = 0.2;
    static constexpr double progressIntervalSeconds = 0.1;

    explicit NearbyAudioGuide(pf::ViewController& screen) : screen_(screen) {}
    ~NearbyAudioGuide() override;

    // The overlay "正在加载..." on the screen's view follows the guide's load from now on.
    void addOverlay();
    // The outlets of the panel as its layout loads, then the panel, just below the screen's view.
    void setOutlets(const SurroundAudioOutlets& outlets);
    void addPanel(std::shared_ptr<pf::View> panel);

    // The guides of the items in order: an item without one says "暂无音频", each other loads
    // (a later one replacing the earlier player).
    void load(const pf::Array& items);
    // The play button: pauses when selected, else plays; then flips its state.
    void playAndStop(pf::Button* sender);
    void close();
    // The progress bar follows the player (nothing for an empty or unloaded file).
    void updateProgress();
    // Whether the screen is on show; the progress follows the player only then.
    void setShown(bool shown);
    bool isProgressTimerRunning() const { return progressTimer_.isActive(); }

    pf::AudioPlayer* player() const { return player_.get(); }
    pf::View* panel() const { return panel_.get(); }
    pf::Button* playAndStopBtn() const { return playAndStopBtn_.get(); }
    pf::ProgressView* progressBar() const { return progressBar_.get(); }
    pf::Label* times() const { return times_.get(); }
    // The overlay while a guide loads; nothing otherwise.
    pf::ProgressHUD* hud();

    void audioPlayerDidBecomeReady(pf::AudioPlayer& player) override;
    void audioPlayerDidFinishPlaying(pf::AudioPlayer& player, bool successfully) override;
    void audioPlayerDidFailWithError(pf::AudioPlayer& player, const QString& error) override;

private:
    void loadGuide(const QString& audio);
    void resetControls();
    // The panel in view (slid up by its height) or below it.
    void slidePanel(bool up);
    // Starts or stops the progress timer after the player or the screen changed.
    void followPlayer();

    pf::ViewController& screen_;
    std::unique_ptr<pf::AudioPlayer> player_;
    std::shared_ptr<pf::View> panel_;
    pf::Weak<pf::Button> playAndStopBtn_, scenicSpotsBtn_;
    pf::Weak<pf::ProgressView> progressBar_;
    pf::Weak<pf::Label> times_;
    // The guide's load, from the new player until it is ready, fails or the panel closes.
    RequestToken loading_;
    RequestToken::Ticket loadTicket_ = 0;
    bool shown_ = false;
    pf::Timer progressTimer_;  // last: it goes first, before what its ticks read
};
