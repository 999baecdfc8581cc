/*
 * Plays one clip by URL in a self-built view: a picture layer, a translucent bottom bar (play,
 * slider, time, full screen) and a top bar with Done. The constructor wires the buttons, the
 * slider and a half-second time observer back through Weak references, so none of them keeps the
 * controller alive or reaches it after it is gone. The player item is made lazily by ensureItem;
 * its status and end observers lead to itemFailed and itemEnded. Every state change passes through
 * setState, which posts the notification. updateControls derives button selection, slider and time
 * text from the current state. setFullscreen moves the view to the key window and back.
 */
#include "platform/media/MoviePlayerController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Slider.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

constexpr double barHeight = 44;

// Numbers start at 1, and each controller takes the next one.
qint64 nextIdentifier() {
    static qint64 next = 1;
    return next++;
}

// Input that is not finite, or negative, shows as 0:00. 75.9 s gives "1:15"; 3725 s gives
// "1:02:05" (1 h, 62 % 60 = 2 min, 5 s).
QString clockText(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const int s = static_cast<int>(seconds);
    if (s >= 3600) return QStringLiteral("%1:%2:%3").arg(s / 3600).arg(s / 60 % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

}  // namespace

// The player's own view: it lays the controls out on each pass.
class MoviePlayerController::ContainerView : public View {
public:
    explicit ContainerView(MoviePlayerController* owner) : owner_(owner) {}
    void layoutSubviews() override {
        if (MoviePlayerController* o = owner_.get()) o->layoutControls();
    }

private:
    // Held weakly because the controller owns this view; once the controller is gone, layout does
    // nothing.
    Weak<MoviePlayerController> owner_;
};

MoviePlayerController::MoviePlayerController(const QUrl& contentURL) : id_(nextIdentifier()), url_(contentURL) {
    view_ = std::make_shared<ContainerView>(this);
    view_->setBackgroundColor(Color::black());
    view_->setClipsToBounds(true);
    player_ = std::make_shared<Player>();
    layer_ = PlayerLayer::withPlayer(player_);
    view_->addSubview(layer_);

    bottomBar_ = std::make_shared<View>();
    bottomBar_->setBackgroundColor(Color{0, 0, 0, 0.5});
    view_->addSubview(bottomBar_);
    playButton_ = std::make_shared<Button>();
    playButton_->setTitle(QStringLiteral("▶"));
    playButton_->setTitle(QStringLiteral("❚❚"), ControlStateSelected);
    playButton_->setTitleColor(Color::white());
    bottomBar_->addSubview(playButton_);
    timeLabel_ = std::make_shared<Label>();
    timeLabel_->setFont(Font::systemFont(11));
    timeLabel_->setTextColor(Color::white());
    timeLabel_->setTextAlignment(TextAlignment::Center);
    bottomBar_->addSubview(timeLabel_);
    slider_ = std::make_shared<Slider>();
    slider_->setMinimumTrackTintColor(Color::white());
    bottomBar_->addSubview(slider_);
    fullscreenButton_ = std::make_shared<Button>();
    fullscreenButton_->setTitle(QStringLiteral("全屏"));
    fullscreenButton_->setTitle(QStringLiteral("退出"), ControlStateSelected);
    fullscreenButton_->setTitleColor(Color::white());
    fullscreenButton_->titleLabel()->setFont(Font::systemFont(12));
    bottomBar_->addSubview(fullscreenButton_);

    topBar_ = std::make_shared<View>();
    topBar_->setBackgroundColor(Color{0, 0, 0, 0.5});
    view_->addSubview(topBar_);
    doneButton_ = std::make_shared<Button>();
    doneButton_->setTitle(QStringLiteral("完成"));
    doneButton_->setTitleColor(Color::white());
    doneButton_->titleLabel()->setFont(Font::boldSystemFont(15));
    topBar_->addSubview(doneButton_);

    Weak<MoviePlayerController> weak(this);
    // Any state other than Playing, Stopped or Paused included, makes the button start playback.
    playButton_->addAction(ControlEventTouchUpInside, [weak](Control&) {
        MoviePlayerController* self = weak.get();
        if (!self) return;
        if (self->state_ == MoviePlaybackState::Playing) {
            self->pause();
        } else {
            self->play();
        }
    });
    fullscreenButton_->addAction(ControlEventTouchUpInside, [weak](Control&) {
        if (MoviePlayerController* self = weak.get()) self->setFullscreen(!self->fullscreen_, true);
    });
    // Pauses first, then leaves full screen. When the view is not in full screen (the Fullscreen
    // control style shows the top bar anyway), setFullscreen returns at once and Done only pauses.
    doneButton_->addAction(ControlEventTouchUpInside, [weak](Control&) {
        MoviePlayerController* self = weak.get();
        if (!self) return;
        self->pause();
        self->setFullscreen(false, true);
    });
    // The slider holds a fraction of the clip: 0.25 on a 120 s clip seeks to 30 s. While the
    // duration is still 0 the slider is ignored.
    slider_->addAction(ControlEventValueChanged, [weak](Control&) {
        MoviePlayerController* self = weak.get();
        if (!self || self->duration() <= 0) return;
        self->setCurrentPlaybackTime(self->slider_->value() * self->duration());
    });
    // The returned id is kept so the destructor can remove the observer.
    timeObserver_ = player_->addPeriodicTimeObserver(0.5, [weak](double) {
        if (MoviePlayerController* self = weak.get()) self->updateControls();
    });
    updateControls();
}

MoviePlayerController::~MoviePlayerController() {
    if (player_) player_->removeTimeObserver(timeObserver_);
    // In full screen the view sits in the key window, not in its owner's screen, so it is taken
    // off here.
    if (fullscreen_ && view_) view_->removeFromSuperview();
}

void MoviePlayerController::setControlStyle(MovieControlStyle style) {
    style_ = style;
    view_->setNeedsLayout();
    // Laying out at once, as well as marking the view, shows or hides the bars as soon as the
    // style changes.
    layoutControls();
}

// The top bar shows only with controls and either full screen or the Fullscreen style. Example at
// width 320 with the zoom button: right = 48, the button sits at x 274, the label at 320−48−80 =
// 192, and the slider runs from 44 with width 144. Without the button: right = 4, the label sits
// at 236 and the slider width is 188. std::max keeps the slider width from going negative on
// narrow views.
void MoviePlayerController::layoutControls() {
    const Rect b = view_->bounds();
    layer_->setFrame({0, 0, b.width, b.height});
    const bool controls = style_ != MovieControlStyle::None;
    const bool top = controls && (fullscreen_ || style_ == MovieControlStyle::Fullscreen);
    topBar_->setHidden(!top);
    topBar_->setFrame({0, 0, b.width, barHeight});
    doneButton_->setFrame({6, 7, 56, 30});
    bottomBar_->setHidden(!controls);
    bottomBar_->setFrame({0, b.height - barHeight, b.width, barHeight});
    playButton_->setFrame({4, 7, 36, 30});
    const bool zoom = style_ != MovieControlStyle::Fullscreen;
    fullscreenButton_->setHidden(!zoom);
    const double right = zoom ? 48 : 4;
    fullscreenButton_->setFrame({b.width - 46, 7, 42, 30});
    timeLabel_->setFrame({b.width - right - 80, 12, 80, 20});
    slider_->setFrame({44, 7, std::max(0.0, b.width - right - 80 - 48), 30});
}

void MoviePlayerController::updateControls() {
    playButton_->setSelected(state_ == MoviePlaybackState::Playing);
    fullscreenButton_->setSelected(fullscreen_);
    const double d = duration();
    const double t = currentPlaybackTime();
    // The slider is left alone while the user drags it, so the periodic refresh does not pull it
    // back. The fraction is clamped to 0…1, and is 0 when the duration is unknown.
    if (!slider_->isTracking()) slider_->setValue(d > 0 ? std::clamp(t / d, 0.0, 1.0) : 0.0);
    timeLabel_->setText(clockText(t) + QStringLiteral(" / ") + clockText(d));
}

void MoviePlayerController::ensureItem() {
    // Once an attempt has failed, no item is made again, so play() never retries and the error
    // finish is posted only here or from the status observer.
    if (player_->currentItem() || failed_) return;
    std::shared_ptr<PlayerItem> item = PlayerItem::withURL(url_);
    if (!item) {
        failed_ = true;
        itemFailed();
        return;
    }
    Weak<MoviePlayerController> weak(this);
    item->addObserver(PlayerItem::Key::Status, [weak](PlayerItem& i) {
        MoviePlayerController* self = weak.get();
        if (!self) return;
        if (i.status() == PlayerItem::Status::Failed) {
            self->failed_ = true;
            self->itemFailed();
        }
        self->updateControls();
    });
    item->addObserver(PlayerItem::Key::DidPlayToEnd, [weak](PlayerItem&) {
        if (MoviePlayerController* self = weak.get()) self->itemEnded();
    });
    player_->replaceCurrentItem(std::move(item));
}

void MoviePlayerController::prepareToPlay() { ensureItem(); }

bool MoviePlayerController::isPreparedToPlay() const {
    // True only after the item reports ReadyToPlay; calling prepareToPlay does not make it true by
    // itself.
    return player_->currentItem() && player_->currentItem()->status() == PlayerItem::Status::ReadyToPlay;
}

void MoviePlayerController::play() {
    ensureItem();
    // ensureItem may just have failed and posted the finish; in that case nothing plays and the
    // state stays as it was.
    if (failed_) return;
    player_->play();
    setState(MoviePlaybackState::Playing);
}

void MoviePlayerController::pause() {
    // Pausing from Stopped or Paused does nothing, so stop() is not turned into Paused.
    if (state_ != MoviePlaybackState::Playing) return;
    player_->pause();
    setState(MoviePlaybackState::Paused);
}

// The state notification is posted only if the player was not already Stopped.
void MoviePlayerController::stop() {
    player_->pause();
    player_->seekToTime(0);
    setState(MoviePlaybackState::Stopped);
}

double MoviePlayerController::currentPlaybackTime() const { return player_->currentTime(); }

void MoviePlayerController::setCurrentPlaybackTime(double seconds) {
    player_->seekToTime(seconds);
    updateControls();
}

double MoviePlayerController::duration() const {
    PlayerItem* item = player_->currentItem();
    // 0 while there is no item, or while its duration is not a number (not yet known, or
    // indefinite).
    if (!item || !item->duration().isNumeric()) return 0;
    return item->duration().seconds;
}

void MoviePlayerController::itemEnded() {
    setState(MoviePlaybackState::Stopped);
    // Unlike the other notifications, this one's object is a dictionary: the player's id and the
    // reason as an int.
    NotificationCenter::defaultCenter().post(playbackDidFinishNotification,
                                             Dictionary{{QStringLiteral("player"), Value(id_)},
                                                        {QStringLiteral("reason"), Value(static_cast<int>(MovieFinishReason::PlaybackEnded))}});
}

void MoviePlayerController::itemFailed() {
    setState(MoviePlaybackState::Stopped);
    NotificationCenter::defaultCenter().post(playbackDidFinishNotification,
                                             Dictionary{{QStringLiteral("player"), Value(id_)},
                                                        {QStringLiteral("reason"), Value(static_cast<int>(MovieFinishReason::PlaybackError))}});
}

void MoviePlayerController::setState(MoviePlaybackState state) {
    // The controls refresh even when the state does not change; the notification goes out only on
    // a real change.
    updateControls();
    if (state_ == state) return;
    state_ = state;
    updateControls();
    post(playbackStateDidChangeNotification);
}

void MoviePlayerController::post(const QString& name) { NotificationCenter::defaultCenter().post(name, Value(id_)); }

void MoviePlayerController::setFullscreen(bool fullscreen, bool animated) {
    // A repeated request does nothing. Entering full screen without a key window also does nothing
    // and posts no notification.
    if (fullscreen == fullscreen_) return;
    Weak<MoviePlayerController> weak(this);
    const double duration = animated ? fullscreenAnimationDuration : 0;
    if (fullscreen) {
        Window* window = Window::keyWindow();
        if (!window) return;
        post(willEnterFullscreenNotification);
        // The superview is held weakly: if it is gone by the time full screen ends, the view is
        // left detached.
        embeddedSuperview_ = Weak<View>(view_->superview());
        embeddedFrame_ = view_->frame();
        embeddedMask_ = view_->autoresizingMask();
        fullscreen_ = true;
        // `keep` is captured by the animation, holding the view until the frame change has run.
        std::shared_ptr<View> keep = view_;
        keep->removeFromSuperview();
        // Flexible width and height keep the view covering the window as the window resizes.
        keep->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        window->addSubview(keep);
        View::animate(duration, [keep, window] { keep->setFrame(window->bounds()); },
                      [weak](bool) {
                          if (MoviePlayerController* self = weak.get()) self->post(didEnterFullscreenNotification);
                      });
    } else {
        post(willExitFullscreenNotification);
        fullscreen_ = false;
        std::shared_ptr<View> keep = view_;
        keep->removeFromSuperview();
        keep->setAutoresizingMask(embeddedMask_);
        if (View* back = embeddedSuperview_.get()) back->addSubview(keep);
        View::animate(duration, [keep, frame = embeddedFrame_] { keep->setFrame(frame); },
                      [weak](bool) {
                          if (MoviePlayerController* self = weak.get()) self->post(didExitFullscreenNotification);
                      });
    }
    view_->setNeedsLayout();
    updateControls();
}

}  // namespace pf
