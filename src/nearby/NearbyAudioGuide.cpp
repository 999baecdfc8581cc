/*
 * Runs the nearby map's audio guide with one player at a time. load picks each item's audio, and
 * loadGuide starts a ticket on loading_, slides the panel in and builds a fresh player. That
 * player's delegate callbacks end the ticket and fill or reset the controls, which are weak
 * outlets checked before each use. Every change to the player, or to whether the screen is shown,
 * ends in followPlayer, the only place that starts or stops the progress timer.
 */
#include "src/nearby/NearbyAudioGuide.h"

#include "platform/foundation/Delivery.h"
#include "src/nearby/NearbyItem.h"
#include "src/widgets/RequestWait.h"
#include "src/widgets/UIViewController+Addons.h"

#include <QUrl>

#include <cmath>

namespace {

const QString kCheckmark = QStringLiteral("Checkmark");

}  // namespace

NearbyAudioGuide::~NearbyAudioGuide() = default;

void NearbyAudioGuide::addOverlay() { requestwait::overlay(loading_, screen_); }

pf::ProgressHUD* NearbyAudioGuide::hud() { return requestwait::shownOverlay(screen_); }

void NearbyAudioGuide::setOutlets(const SurroundAudioOutlets& outlets) {
    playAndStopBtn_ = outlets.playAndStop;
    progressBar_ = outlets.progress;
    times_ = outlets.times;
    scenicSpotsBtn_ = outlets.scenicSpots;
}

void NearbyAudioGuide::addPanel(std::shared_ptr<pf::View> panel) {
    panel_ = std::move(panel);
    pf::View* view = screen_.view();
    // The panel keeps its layout height but takes the view's width, with its top at the view's
    // bottom edge, just out of sight; slidePanel moves it only by a transform, so this frame stays
    // its resting place.
    const double h = panel_->frame().height;
    panel_->setFrame({0, view->bounds().height, view->bounds().width, h});
    view->addSubview(panel_);
}

void NearbyAudioGuide::resetControls() {
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
    if (progressBar_) progressBar_->setProgress(0);
    if (times_) times_->setText(QStringLiteral("00:00"));
}

void NearbyAudioGuide::slidePanel(bool up) {
    if (!panel_) return;
    const double h = panel_->frame().height;
    pf::View::animate(slideSeconds, [panel = panel_.get(), h, up] {
        panel->setTransform(up ? pf::AffineTransform::translation(0, -h) : pf::AffineTransform::identity());
    });
}

void NearbyAudioGuide::load(const pf::Array& items) {
    for (const pf::Value& item : items) {
        const QString audio = NearbyItem::of(item).audio;
        if (audio.isEmpty()) {
            showAlertWIthMessage(screen_, QStringLiteral("暂无音频"), kCheckmark);
            continue;
        }
        loadGuide(audio);
    }
}

void NearbyAudioGuide::loadGuide(const QString& audio) {
    loadTicket_ = loading_.start();
    slidePanel(true);
    // A new load: the controls start again and the earlier player goes.
    resetControls();
    // Assigning destroys any earlier player, so only one guide can sound; the followPlayer below
    // finds this one not playing and stops a running timer.
    player_ = std::make_unique<pf::AudioPlayer>();
    player_->setDelegate(this);
    player_->load(QUrl(audio));
    followPlayer();
}

void NearbyAudioGuide::audioPlayerDidBecomeReady(pf::AudioPlayer& player) {
    (void)loading_.finish(loadTicket_);
    // Whole minutes, then the remaining whole seconds: 125.7 s gives floor(2.095) = 2 and 125 % 60
    // = 5, shown as "02:05"; 3700 s shows "61:40", since minutes never wrap into hours.
    const double duration = player.durationSeconds();
    const long minutes = static_cast<long>(std::floor(duration / 60));
    const long seconds = static_cast<long>(std::floor(duration)) % 60;
    if (times_) times_->setText(QString::asprintf("%02li:%02li", minutes, seconds));
}

void NearbyAudioGuide::audioPlayerDidFailWithError(pf::AudioPlayer&, const QString&) {
    (void)loading_.finish(loadTicket_);
    resetControls();
    slidePanel(false);
    followPlayer();
    showAlertWIthMessage(screen_, QStringLiteral("音频加载失败"), kCheckmark);
}

void NearbyAudioGuide::audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool) {
    // followPlayer stops the timer and paints the last point reached, and then the bar is set to
    // 0, so a finished guide shows an empty bar.
    followPlayer();
    if (progressBar_) progressBar_->setProgress(0);
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
}

void NearbyAudioGuide::playAndStop(pf::Button* sender) {
    if (!sender) return;
    if (player_) {
        if (sender->isSelected()) {
            player_->pause();
        } else {
            player_->play();
        }
    }
    sender->setSelected(!sender->isSelected());
    followPlayer();
}

void NearbyAudioGuide::close() {
    // A guide still loading is no longer waited on: its overlay goes with the panel.
    loading_.cancel();
    if (playAndStopBtn_) playAndStopBtn_->setSelected(false);
    if (player_) player_->stop();
    slidePanel(false);
    followPlayer();
}

void NearbyAudioGuide::updateProgress() {
    if (!progressBar_ || !player_) return;
    const double duration = player_->durationSeconds();
    // An unloaded or empty file has a duration of 0 and gets 0 instead of a division; 30 s into a
    // 120 s guide gives 0.25.
    const float progress = duration > 0 ? static_cast<float>(player_->currentTimeSeconds() / duration) : 0.0f;
    progressBar_->setProgress(progress);
}

void NearbyAudioGuide::setShown(bool shown) {
    shown_ = shown;
    followPlayer();
}

void NearbyAudioGuide::followPlayer() {
    const bool run = shown_ && player_ && player_->isPlaying();
    // Already in the wanted state: nothing restarts the ticks or repaints the bar.
    if (run == progressTimer_.isActive()) return;
    if (!run) {
        // The bar shows where the player stopped: the point of a pause, the start after a stop
        // or the end.
        progressTimer_.cancel();
        updateProgress();
        return;
    }
    progressTimer_.start(progressIntervalSeconds, pf::deliveryTo(this, [](NearbyAudioGuide& guide) { guide.updateProgress(); }),
                         progressIntervalSeconds);
}
