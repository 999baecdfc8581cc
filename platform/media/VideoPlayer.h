#pragma once
// Video playback in the platform's terms: a PlayerItem (one clip by URL: its status, duration,
// loaded time ranges, an empty playback buffer, the end of playback), a Player that plays an item
// (play, pause, seek, the current time, periodic time observers) and a PlayerLayer
// (PlayerLayer.h) that paints the player's current frame.
//
// As with AudioPlayer, time during playback follows pf::Clock: the current time advances with the
// clock, playback stops at the end of what is loaded (the buffer runs empty) and at the end of
// the clip, so tests move playback forward with the virtual clock. The pictures come from an
// engine: Qt Multimedia (QMediaPlayer, ffmpeg backend, frames through a QVideoSink) by default;
// tests install a stand-in (StandInVideoEngine.h). Everything runs on the main run loop and every
// observer is called there. While an item loads, the run loop counts as busy.

#include "platform/foundation/Clock.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Weak.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pf {

// A time of a clip in seconds, or indefinite (not known yet, or a stream without an end).
struct MediaTime {
    double seconds = 0;
    bool indefinite = false;

    static MediaTime indefiniteTime() { return {0, true}; }
    static MediaTime fromSeconds(double s) { return {s, false}; }
    bool isNumeric() const { return !indefinite; }
};

struct TimeRange {
    double start = 0;
    double duration = 0;
    double end() const { return start + duration; }
};

// What loads and decodes a clip behind an item. `load` reports on the main run loop, never from
// inside `load` itself: `ready` or `failed` once, then `loaded` as more of the clip is at hand
// and `frame` whenever a new picture is there. The engine is dropped with its item.
class VideoEngine {
public:
    struct Callbacks {
        std::function<void(MediaTime duration, Size presentationSize)> ready;
        std::function<void(const QString& error)> failed;
        std::function<void(double loadedSeconds)> loaded;  // loaded from the start up to here
        std::function<void()> frame;
        std::function<void()> ended;  // the decoder reached the end (the player's end follows the clock)
    };

    virtual ~VideoEngine() = default;
    virtual void load(const QUrl& url, Callbacks callbacks) = 0;
    // The pictures follow the player's clock: from a time, paused, moved while paused.
    virtual void play(double fromSeconds) {}
    virtual void pause() {}
    virtual void seek(double seconds) {}
    // The latest picture (empty before the first one).
    virtual QImage currentFrame() const { return {}; }
};

class PlayerItem : public virtual Trackable {
public:
    enum class Status { Unknown, ReadyToPlay, Failed };
    // What an observer can watch.
    enum class Key { Status, LoadedTimeRanges, PlaybackBufferEmpty, DidPlayToEnd, NewFrame };
    using Observer = std::function<void(PlayerItem& item)>;
    using ObserverId = uint64_t;

    // An item for a clip; it starts loading at once. Nothing for an empty or invalid URL, a URL
    // without a scheme, or a web address without a host.
    static std::shared_ptr<PlayerItem> withURL(const QUrl& url);
    explicit PlayerItem(const QUrl& url);
    ~PlayerItem() override;
    PlayerItem(const PlayerItem&) = delete;
    PlayerItem& operator=(const PlayerItem&) = delete;

    QUrl url() const { return url_; }
    Status status() const { return status_; }
    QString errorText() const { return error_; }
    // Indefinite until the item is ready (and for a clip without a known end).
    MediaTime duration() const { return duration_; }
    Size presentationSize() const { return presentationSize_; }
    // What is loaded, from the start; empty before the first report.
    std::vector<TimeRange> loadedTimeRanges() const { return loaded_; }
    bool isPlaybackBufferEmpty() const { return bufferEmpty_; }
    // The picture to show now (empty without one).
    QImage currentFrame() const;
    // Counts pictures delivered by the engine.
    uint64_t frameCount() const { return frames_; }

    // Observers are called on the main run loop after the value changed, in the order they were
    // added; the DidPlayToEnd key is the end-of-playback notification.
    ObserverId addObserver(Key key, Observer observer);
    void removeObserver(ObserverId id);

    // Makes the engine of each item; nothing: the Qt Multimedia engine.
    using EngineFactory = std::function<std::unique_ptr<VideoEngine>()>;
    static void setEngineFactory(EngineFactory factory);

private:
    friend class Player;
    struct Load;

    void notify(Key key);
    void becomeReady(MediaTime duration, Size size);
    void fail(const QString& error);
    void loadedUpTo(double seconds);
    void setBufferEmpty(bool empty);
    VideoEngine* engine() const { return engine_.get(); }
    // The end of what is loaded (the duration once all of it is).
    double loadedEnd() const;

    QUrl url_;
    Status status_ = Status::Unknown;
    QString error_;
    MediaTime duration_ = MediaTime::indefiniteTime();
    Size presentationSize_;
    std::vector<TimeRange> loaded_;
    bool bufferEmpty_ = false;
    uint64_t frames_ = 0;
    std::unique_ptr<VideoEngine> engine_;
    std::unique_ptr<Load> load_;
    std::map<ObserverId, std::pair<Key, Observer>> observers_;
    ObserverId nextObserver_ = 1;
};

class Player : public virtual Trackable {
public:
    using TimeObserver = std::function<void(double seconds)>;
    using TimeObserverId = uint64_t;

    explicit Player(std::shared_ptr<PlayerItem> item = nullptr);
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    PlayerItem* currentItem() const { return item_.get(); }
    std::shared_ptr<PlayerItem> currentItemShared() const { return item_; }
    void replaceCurrentItem(std::shared_ptr<PlayerItem> item);

    // Asked to play (1) or not (0). Asked before the item is ready, the player starts once it is;
    // when the buffer runs empty, time stands still until more is loaded (the rate stays 1); at
    // the end playback stops (rate 0). `isPlaybackMoving` says whether time runs now.
    double rate() const { return rate_; }
    bool isPlaybackMoving() const { return running_; }
    void play();
    void pause();
    // Moves to a time (kept within the clip); playing goes on from there.
    void seekToTime(double seconds);

    // The item's current time in seconds (0 without an item).
    double currentTime() const;

    // Calls `observer` with the current time every `interval` seconds while time runs (counted
    // from when it started to run), and when playback starts, stops or jumps; on the main run
    // loop. Nothing is scheduled on the clock while the player stands still.
    TimeObserverId addPeriodicTimeObserver(double interval, TimeObserver observer);
    void removeTimeObserver(TimeObserverId id);
    int timeObserverCount() const { return static_cast<int>(timeObservers_.size()); }

    // Calls `observer` whenever the picture to show changes (a new frame of the current item, or
    // another item); on the main run loop. For what shows the picture.
    using PictureObserver = std::function<void()>;
    TimeObserverId addPictureObserver(PictureObserver observer);
    void removePictureObserver(TimeObserverId id);

private:
    struct Periodic {
        TimeObserver fn;
        double interval = 1;
        Timer timer;
    };

    void start();
    void halt();
    void armPeriodic(TimeObserverId id, Periodic& periodic);
    void armStop();
    void reachedStop();
    void itemChanged(PlayerItem::Key key);
    void tellTimeObservers();
    void tellPictureObservers();
    void detachItem();

    std::shared_ptr<PlayerItem> item_;
    std::vector<PlayerItem::ObserverId> itemObservers_;
    double rate_ = 0;
    bool running_ = false;   // time is moving (rate 1 and the item ready)
    double startedAt_ = 0;   // clock time at which time started moving
    double offset_ = 0;      // the item's time at `startedAt_`, or while stopped
    Timer stopTimer_;
    std::map<TimeObserverId, std::unique_ptr<Periodic>> timeObservers_;
    std::map<TimeObserverId, PictureObserver> pictureObservers_;
    TimeObserverId nextTimeObserver_ = 1;
};

// The engine on Qt Multimedia. A remote clip is fetched whole with the HTTP client into a
// temporary file of the caches folder, then decoded; frames arrive through a QVideoSink. No sound.
std::unique_ptr<VideoEngine> makeQtVideoEngine();

}  // namespace pf
