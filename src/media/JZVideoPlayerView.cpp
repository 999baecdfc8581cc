/*
 * Plays one clip in a view and draws its controls over the picture. The constructor builds the
 * item, player and layer, then the overlay views, then the observers: the item's status, loaded
 * ranges and empty buffer drive the spinner, the buffered bar and resuming after a stall, and a
 * one-second clock moves the slider and the time text. The taps, the buttons and the hide clock
 * toggle the bottom bar and playback, and the delegate is told about zoom, back and load failure.
 * removeObservers is called by both shutDown and the destructor, so every observer and the clock
 * end together.
 */
#include "src/media/JZVideoPlayerView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"
#include "platform/ui/Device.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Touch.h"
#include "src/media/Singleton.h"

#include <algorithm>
#include <cmath>

namespace {

// The bottom bar's height, shared by buildViews and layoutBars so both place the bar the same way.
constexpr double barHeight = 44;

}  // namespace

JZVideoPlayerView::JZVideoPlayerView(const pf::Rect& frame, const QString& contentURL)
    : pf::View(frame), contentURL_(contentURL) {
    setBackgroundColor(pf::Color::black());
    // No media item without a valid address: the picture stays black, and `play` says so.
    const QUrl url(contentURL, QUrl::StrictMode);
    playerItem_ = pf::PlayerItem::withURL(url);
    player_ = std::make_shared<pf::Player>(playerItem_);
    playerLayer_ = pf::PlayerLayer::withPlayer(player_);
    // The layer is placed at the view's origin; the setFrame override keeps it the view's size.
    playerLayer_->setFrame({0, 0, frame.width, frame.height});
    addSubview(playerLayer_);
    // The views come before the observers and initPlayTime because their handlers use loadView_,
    // playBtn_ and playTime_ without checking them.
    buildViews();
    // Starts true because the bottom bar starts visible, and showHud reads this flag as the bar's
    // current state.
    viewIsShowing_ = true;
    observeItem();
    initPlayTime();
    // The progress: every second on the main run loop; it holds this view weakly.
    playbackObserver_ = player_->addPeriodicTimeObserver(progressInterval, pf::deliveryTo(this, [](JZVideoPlayerView& self, double seconds) {
        self.updateProgress(seconds);
    }));
}

JZVideoPlayerView::~JZVideoPlayerView() { removeObservers(); }

void JZVideoPlayerView::buildViews() {
    const double W = frame().width, H = frame().height;
    // loadView_ takes no touches, so taps on the spinner reach touchesEnded.
    loadView_ = std::make_shared<pf::View>(playerLayer_->frame());
    loadView_->setBackgroundColor(pf::Color::clear());
    loadView_->setUserInteractionEnabled(false);
    activityIndicatorView_ = std::make_shared<pf::ActivityIndicatorView>(pf::ActivityIndicatorViewStyle::WhiteLarge);
    activityIndicatorView_->setFrame({0, 0, 30, 30});
    // The flexible margins keep the 30-point spinner centred in loadView_ when that view is
    // resized.
    activityIndicatorView_->setCenter({loadView_->bounds().width / 2, loadView_->bounds().height / 2});
    activityIndicatorView_->setAutoresizingMask(pf::AutoresizingFlexibleLeftMargin | pf::AutoresizingFlexibleRightMargin |
                                                pf::AutoresizingFlexibleTopMargin | pf::AutoresizingFlexibleBottomMargin);
    loadView_->addSubview(activityIndicatorView_);
    activityIndicatorView_->startAnimating();
    addSubview(loadView_);

    // Only the bottom bar is toggled by showHud; this top bar with the back button always stays
    // visible.
    playerHUDTopView_ = std::make_shared<pf::View>(pf::Rect{0, 20, W, 44});
    playerHUDTopView_->setBackgroundColor(pf::Color::clear());
    backBtn_ = std::make_shared<pf::Button>(pf::Rect{15, 0, 30, 30});
    backBtn_->setImage(pf::Image::named(QStringLiteral("Vedioback")));
    backBtn_->addTarget(this, &JZVideoPlayerView::OnBackBtn, pf::ControlEventTouchUpInside);
    playerHUDTopView_->addSubview(backBtn_);
    addSubview(playerHUDTopView_);

    // With a 320 by 568 view the bar spans y 524 to 568.
    playerHUDBottomView_ = std::make_shared<pf::View>(pf::Rect{0, H - barHeight, W, barHeight});
    playerHUDBottomView_->setBackgroundColor(pf::Color{0, 0, 0, 0.4});

    // The selected state shows the pause icon, so play and pause only flip setSelected.
    playBtn_ = std::make_shared<pf::Button>(pf::Rect{8, 10, 20, 20});
    playBtn_->setBackgroundImage(pf::Image::named(QStringLiteral("full_play_icon")), pf::ControlStateNormal);
    playBtn_->setBackgroundImage(pf::Image::named(QStringLiteral("full_pause_icon")), pf::ControlStateSelected);
    playBtn_->setTintColor(pf::Color::clear());
    playBtn_->setSelected(false);
    playBtn_->addTarget(this, &JZVideoPlayerView::OnPlayBtn, pf::ControlEventTouchUpInside);

    // With W 320 this is x 293, leaving 7 points at the right edge.
    zoomBtn_ = std::make_shared<pf::Button>(pf::Rect{W - 27, 10, 20, 20});
    zoomBtn_->setBackgroundImage(pf::Image::named(QStringLiteral("zoomin1")), pf::ControlStateNormal);
    zoomBtn_->setBackgroundImage(pf::Image::named(QStringLiteral("zoomout1")), pf::ControlStateSelected);
    zoomBtn_->setTintColor(pf::Color::clear());
    zoomBtn_->setSelected(false);
    zoomBtn_->addTarget(this, &JZVideoPlayerView::OnZoomBtn, pf::ControlEventTouchUpInside);

    // The buffered bar lies under the seek slider, offset by 2 and 6 points, and shows through its
    // clear right-hand track.
    loadProgressView_ = std::make_shared<pf::ProgressView>(pf::ProgressViewStyle::Bar);
    loadProgressView_->setFrame({32, 17, W - 60, 14});
    loadProgressView_->setProgressTintColor(pf::Color::rgb(181, 181, 181));
    loadProgressView_->setBackgroundColor(pf::Color{0, 1, 0, 1});
    loadProgressView_->setProgress(0);
    loadProgressView_->setUserInteractionEnabled(false);

    progressBar_ = std::make_shared<pf::Slider>(pf::Rect{30, 11, W - 60, 14});
    progressBar_->setMinimumTrackTintColor(pf::Color::rgb(242, 96, 0));
    progressBar_->setMaximumTrackTintColor(pf::Color::clear());
    progressBar_->setTintColor(pf::Color::clear());
    progressBar_->setThumbImage(pf::Image::named(QStringLiteral("account_cache_isplay")), pf::ControlStateNormal);
    progressBar_->setThumbImage(pf::Image::named(QStringLiteral("account_cache_isplay")), pf::ControlStateHighlighted);
    // Every move of the slider seeks; lifting the finger resumes playback.
    progressBar_->addTarget(this, &JZVideoPlayerView::progressBarChanged, pf::ControlEventValueChanged);
    progressBar_->addTarget(this, &JZVideoPlayerView::progressBarChangeEnded, pf::ControlEventTouchUpInside);

    playTime_ = std::make_shared<pf::Label>(pf::Rect{30, 20, 200, 20});
    playTime_->setText(QStringLiteral("00:00:00/00:00:00"));
    playTime_->setFont(pf::Font::systemFont(13));
    playTime_->setTextAlignment(pf::TextAlignment::Left);
    playTime_->setTextColor(pf::Color::white());
    playTime_->setBackgroundColor(pf::Color::clear());
    playTime_->setUserInteractionEnabled(false);

    // Views added later draw on top, so the slider sits above the buffered bar.
    for (const auto& v : std::vector<std::shared_ptr<pf::View>>{playBtn_, zoomBtn_, loadProgressView_, progressBar_, playTime_})
        playerHUDBottomView_->addSubview(v);
    addSubview(playerHUDBottomView_);
}

void JZVideoPlayerView::observeItem() {
    if (!playerItem_) return;
    // Each observer reaches the view through deliveryTo, and its id is kept so removeObservers can
    // take it off the item.
    auto on = [this](pf::PlayerItem::Key key, void (JZVideoPlayerView::*method)()) {
        itemObservers_.push_back(playerItem_->addObserver(key, pf::deliveryTo(this, [method](JZVideoPlayerView& self, pf::PlayerItem&) {
            (self.*method)();
        })));
    };
    on(pf::PlayerItem::Key::Status, &JZVideoPlayerView::itemStatusChanged);
    on(pf::PlayerItem::Key::LoadedTimeRanges, &JZVideoPlayerView::loadedTimeRangesChanged);
    on(pf::PlayerItem::Key::PlaybackBufferEmpty, &JZVideoPlayerView::bufferEmptyChanged);
    // The end of playback changes nothing; it is observed like the rest and removed with it.
    itemObservers_.push_back(playerItem_->addObserver(pf::PlayerItem::Key::DidPlayToEnd, [](pf::PlayerItem&) {}));
}

void JZVideoPlayerView::removeObservers() {
    if (playerItem_) {
        for (auto id : itemObservers_) playerItem_->removeObserver(id);
    }
    // The ids and the time-observer id are reset, so a second call, from shutDown and then the
    // destructor, removes nothing twice.
    itemObservers_.clear();
    if (player_ && playbackObserver_) player_->removeTimeObserver(playbackObserver_);
    playbackObserver_ = 0;
    // Cancelling the clock stops a pending hide from calling showHud after shutdown.
    timer_.cancel();
}

void JZVideoPlayerView::shutDown() {
    if (player_) player_->pause();
    isPlaying = false;
    if (playBtn_) playBtn_->setSelected(false);
    // After this nothing resumes the clip on its own, because the loaded-range and clock callbacks
    // are gone.
    removeObservers();
}

void JZVideoPlayerView::setFrame(const pf::Rect& frame) {
    pf::View::setFrame(frame);
    if (playerLayer_) playerLayer_->setFrame({0, 0, frame.width, frame.height});
}

void JZVideoPlayerView::layoutSubviews() {
    pf::View::layoutSubviews();
    // Rotation sets isFullScreen from the device, overriding what the zoom button last set.
    isFullScreen = pf::Device::isLandscape(pf::Device::current().orientation());
    // The landscape and portrait layouts place the bottom bar alike, from the current size.
    layoutBars();
}

void JZVideoPlayerView::layoutBars() {
    const double W = frame().width, H = frame().height;
    // For a 568 by 320 landscape frame the bar goes to y 276 and the slider is 508 points wide.
    playerHUDBottomView_->setFrame({0, H - barHeight, W, barHeight});
    zoomBtn_->setFrame({W - 27, 10, 20, 20});
    progressBar_->setFrame({30, 11, W - 60, 14});
    loadProgressView_->setFrame({32, 17, W - 60, 14});
}

void JZVideoPlayerView::touchesEnded(const pf::Touch& touch) {
    const pf::Point at = touch.locationInView(this);
    const pf::Rect f = playerLayer_->frame();
    // The bar's state is passed as it stands, so a tap hides a shown bar and shows a hidden one.
    if (at.x >= f.x && at.x <= f.x + f.width && at.y >= f.y && at.y <= f.y + f.height) showHud(viewIsShowing_);
}

void JZVideoPlayerView::play() {
    // Without a clip (no valid address) there is nothing to wait for: it is said at once.
    if (!playerItem_) {
        loadFailed();
        return;
    }
    player_->play();
    isPlaying = true;
    playBtn_->setSelected(true);
}

void JZVideoPlayerView::pause() {
    player_->pause();
    isPlaying = false;
    playBtn_->setSelected(false);
}

// The argument is whether the bar is shown now: true hides it and stops the clock, false shows it
// and starts the hide countdown.
void JZVideoPlayerView::showHud(bool showing) {
    if (showing) {
        playerHUDBottomView_->setHidden(true);
        viewIsShowing_ = false;
        stopTimer();
    } else {
        playerHUDBottomView_->setHidden(false);
        viewIsShowing_ = true;
        startTimer();
    }
}

void JZVideoPlayerView::startTimer() {
    // A running countdown is left alone, so another tap or seek does not push it back.
    if (timer_.isActive()) return;
    timer_.start(
        hudSeconds,
        pf::deliveryTo(this, [](JZVideoPlayerView& self) {
            // When the countdown ends the bar is shown, so this hides it.
            self.showHud(self.viewIsShowing_);
        }),
        hudSeconds);
}

void JZVideoPlayerView::stopTimer() { timer_.cancel(); }

void JZVideoPlayerView::initHUDViewShowing(bool showing) {
    viewIsShowing_ = showing;
    playerHUDBottomView_->setHidden(!showing);
}

// For example 3725.9 seconds gives whole 3725 and m 62, hence hours 1, minutes 2 and seconds 5, or
// "01:02:05"; negative and non-finite times become 0.
QString JZVideoPlayerView::getStringFromCMTime(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const long long whole = static_cast<long long>(std::floor(seconds));
    const long long m = whole / 60;
    const long long hours = m / 60, minutes = m % 60, secs = whole % 60;
    // Pads to two digits only; 100 hours prints as "100".
    auto part = [](long long v) { return v < 10 ? QStringLiteral("0%1").arg(v) : QStringLiteral("%1").arg(v); };
    return QStringLiteral("%1:%2:%3").arg(part(hours), part(minutes), part(secs));
}

std::optional<double> JZVideoPlayerView::durationSeconds() const {
    // No length when there is no item, when the duration is not numeric, or when it is zero or
    // less.
    if (!playerItem_ || !playerItem_->duration().isNumeric() || playerItem_->duration().seconds <= 0) return std::nullopt;
    return playerItem_->duration().seconds;
}

void JZVideoPlayerView::initPlayTime() {
    // Read once the current turn of the run loop is over (the times are the player's: main thread).
    pf::runloop::postMain(pf::deliveryTo(this, [](JZVideoPlayerView& self) {
        const auto total = self.durationSeconds();
        // An unknown length prints as 00:00:00.
        self.playTime_->setText(QStringLiteral("%1/%2").arg(getStringFromCMTime(self.player_->currentTime()),
                                                           getStringFromCMTime(total.value_or(0))));
    }));
}

void JZVideoPlayerView::updateProgress(double seconds) {
    const auto total = durationSeconds();
    // While the length is not known the slider keeps its value (no division by an unknown).
    if (total) progressBar_->setValue(std::clamp(seconds / *total, 0.0, 1.0));
    playTime_->setText(QStringLiteral("%1/%2").arg(getStringFromCMTime(seconds), getStringFromCMTime(total.value_or(0))));
}

void JZVideoPlayerView::itemStatusChanged() {
    switch (playerItem_->status()) {
        // Only readiness and failure matter; other statuses leave the spinner showing.
        case pf::PlayerItem::Status::ReadyToPlay: loadView_->setHidden(true); break;
        case pf::PlayerItem::Status::Failed: loadFailed(); break;
        default: break;
    }
}

void JZVideoPlayerView::loadFailed() {
    // A clip that cannot load waits for nothing: no spinner, the play icon, and the screen says so.
    loadView_->setHidden(true);
    activityIndicatorView_->stopAnimating();
    if (player_) player_->pause();
    isPlaying = false;
    playBtn_->setSelected(false);
    // The delegate is held weakly and may be gone, in which case no one is told.
    if (JZPlayerViewDelegate* d = delegate()) d->playerViewDidFailToLoad(*this);
}

void JZVideoPlayerView::loadedTimeRangesChanged() {
    const auto ranges = playerItem_->loadedTimeRanges();
    const auto total = durationSeconds();
    // Only the first loaded range counts: an end at 60 of 240 seconds fills a quarter of the bar,
    // animated.
    if (!ranges.empty() && total) loadProgressView_->setProgress(std::clamp(ranges.front().end() / *total, 0.0, 1.0), true);
    // Playback resumes after a stall only when the user still wants it playing, so a clip paused
    // during a stall stays paused.
    if (playerIsBuffering && isPlaying) {
        player_->play();
        playerIsBuffering = false;
    }
}

void JZVideoPlayerView::bufferEmptyChanged() {
    // The flag is set here and cleared only by the resume in loadedTimeRangesChanged.
    if (playerItem_->isPlaybackBufferEmpty()) playerIsBuffering = true;
}

void JZVideoPlayerView::OnPlayBtn(pf::Button*) {
    if (isPlaying) {
        pause();
    } else {
        play();
    }
}

void JZVideoPlayerView::OnZoomBtn(pf::Button*) {
    // The flag is flipped locally; the shared value is written only when full screen is turned on,
    // and the screen reads it on a rotation.
    isFullScreen = !isFullScreen;
    if (isFullScreen) {
        Singleton::GetInstance().singleValue = QStringLiteral("fullscreen");
        zoomBtn_->setSelected(true);
    } else {
        zoomBtn_->setSelected(false);
    }
    if (JZPlayerViewDelegate* d = delegate()) d->playerViewZoomButtonClicked(*this);
}

void JZVideoPlayerView::OnBackBtn(pf::Button*) {
    // Outside full screen the back button leaves the screen; in full screen it only turns full
    // screen off through the same delegate call as the zoom button.
    if (!isFullScreen) {
        if (JZPlayerViewDelegate* d = delegate()) d->JZOnBackBtn();
        return;
    }
    isFullScreen = false;
    if (JZPlayerViewDelegate* d = delegate()) d->playerViewZoomButtonClicked(*this);
}

void JZVideoPlayerView::progressBarChanged(pf::Slider* sender) {
    if (isPlaying) player_->pause();  // isPlaying keeps its value
    // The slider's fraction is mapped to seconds: 0.5 of a 200-second clip seeks to 100 seconds.
    // With no known length nothing moves.
    if (const auto total = durationSeconds()) player_->seekToTime(sender->value() * *total);
}

void JZVideoPlayerView::progressBarChangeEnded(pf::Slider*) {
    // Touching the slider restarts the bar's hide countdown if it is not already running.
    startTimer();
    if (isPlaying) player_->play();
}
