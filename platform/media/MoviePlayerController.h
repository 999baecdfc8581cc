#pragma once
// MoviePlayerController: the platform's ready-made movie player. It plays a clip by URL in a view
// of its own (the picture with the player's controls: play/pause, elapsed and remaining time, a
// seek slider and, when embedded, a full-screen button), which its owner places in a screen, and
// it can switch to full screen: the view then covers the key window, with a "完成" (Done) button
// that leaves full screen and pauses. It tells observers through the notification centre (the
// notification's object is the player's `identifier()`): playback state changes, entering and
// leaving full screen, and the end of playback.

#include "platform/foundation/Clock.h"
#include "platform/media/PlayerLayer.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/View.h"
#include "platform/foundation/Weak.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace pf {

class Button;
class Label;
class Slider;

enum class MovieControlStyle { None, Embedded, Fullscreen, Default };
enum class MoviePlaybackState { Stopped, Playing, Paused, Interrupted, SeekingForward, SeekingBackward };
enum class MovieFinishReason { PlaybackEnded, PlaybackError, UserExited };

class MoviePlayerController : public virtual Trackable {
public:
    static inline const QString playbackStateDidChangeNotification =
        QStringLiteral("MoviePlayerPlaybackStateDidChangeNotification");
    static inline const QString playbackDidFinishNotification = QStringLiteral("MoviePlayerPlaybackDidFinishNotification");
    static inline const QString willEnterFullscreenNotification =
        QStringLiteral("MoviePlayerWillEnterFullscreenNotification");
    static inline const QString didEnterFullscreenNotification =
        QStringLiteral("MoviePlayerDidEnterFullscreenNotification");
    static inline const QString willExitFullscreenNotification =
        QStringLiteral("MoviePlayerWillExitFullscreenNotification");
    static inline const QString didExitFullscreenNotification = QStringLiteral("MoviePlayerDidExitFullscreenNotification");
    static constexpr double fullscreenAnimationDuration = 0.3;

    // A player for the clip (an invalid URL gives a player that fails when asked to play).
    explicit MoviePlayerController(const QUrl& contentURL);
    ~MoviePlayerController() override;
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    // The number that notifications carry as their object.
    qint64 identifier() const { return id_; }
    QUrl contentURL() const { return url_; }

    // The player's view: its owner places it (frame, autoresizing) and adds it to a screen.
    View* view() const { return view_.get(); }
    std::shared_ptr<View> viewShared() const { return view_; }

    MovieControlStyle controlStyle() const { return style_; }
    void setControlStyle(MovieControlStyle style);

    bool isFullscreen() const { return fullscreen_; }
    // Full screen: the view moves over the key window (and back where it was); the "did"
    // notification follows the animation.
    void setFullscreen(bool fullscreen, bool animated = false);

    void prepareToPlay();
    bool isPreparedToPlay() const;
    void play();
    void pause();
    // Pauses and goes back to the start.
    void stop();
    MoviePlaybackState playbackState() const { return state_; }
    // Seconds; the duration is 0 until the clip is ready.
    double currentPlaybackTime() const;
    void setCurrentPlaybackTime(double seconds);
    double duration() const;

    // What plays behind it (tests, and owners that want the item's details).
    Player* player() const { return player_.get(); }

    // The controls, for tests and for the shell's user.
    Button* playButton() const { return playButton_.get(); }
    Button* fullscreenButton() const { return fullscreenButton_.get(); }
    Button* doneButton() const { return doneButton_.get(); }
    Slider* slider() const { return slider_.get(); }
    Label* timeLabel() const { return timeLabel_.get(); }

private:
    class ContainerView;
    void setState(MoviePlaybackState state);
    void post(const QString& name);
    void updateControls();
    void layoutControls();
    void ensureItem();
    void itemEnded();
    void itemFailed();

    qint64 id_;
    QUrl url_;
    std::shared_ptr<View> view_;
    std::shared_ptr<PlayerLayer> layer_;
    std::shared_ptr<View> topBar_;
    std::shared_ptr<View> bottomBar_;
    std::shared_ptr<Button> playButton_;
    std::shared_ptr<Button> fullscreenButton_;
    std::shared_ptr<Button> doneButton_;
    std::shared_ptr<Slider> slider_;
    std::shared_ptr<Label> timeLabel_;
    std::shared_ptr<Player> player_;
    Player::TimeObserverId timeObserver_ = 0;
    MovieControlStyle style_ = MovieControlStyle::Default;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    bool fullscreen_ = false;
    bool failed_ = false;
    Weak<View> embeddedSuperview_;
    Rect embeddedFrame_;
    unsigned embeddedMask_ = 0;
};

}  // namespace pf
