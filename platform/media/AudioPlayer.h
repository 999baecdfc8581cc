#pragma once
// AudioPlayer: plays one sound file, given by URL (http, https or a local file): load, play,
// pause, stop, seek, the duration and the current time. Its delegate hears that loading started
// (buffering), that the file is ready (its duration known), that playback reached its end, or
// that the file could not be loaded.
//
// Time during playback follows pf::Clock: the current time advances with the clock and the end is
// reported when the duration has passed on it, so a machine without a sound device still plays
// (silently), and tests move playback forward with the virtual clock. The sound itself comes from
// an engine: Qt Multimedia (QMediaPlayer, ffmpeg backend) by default, which decodes the file to
// learn its duration and plays it on the machine's sound device where there is one; tests install
// a stand-in (StandInAudioEngine.h). Everything runs on the main run loop, and every delegate call
// arrives there; a report of an earlier load is dropped. While a file loads, the run loop counts
// as busy (screenshots wait for it).

#include "platform/foundation/Weak.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace pf {

class AudioPlayer;

class AudioPlayerDelegate : public virtual Trackable {
public:
    // Loading began (buffering): the player cannot play until it is ready.
    virtual void audioPlayerDidStartLoading(AudioPlayer& player) {}
    // The file is loaded and its duration known; playback may start.
    virtual void audioPlayerDidBecomeReady(AudioPlayer& player) {}
    // Playback reached the end (`successfully`), or the sound broke off while playing.
    virtual void audioPlayerDidFinishPlaying(AudioPlayer& player, bool successfully) {}
    // The file could not be loaded (no answer, not a sound file); the player is empty again.
    virtual void audioPlayerDidFailWithError(AudioPlayer& player, const QString& error) {}
};

// What loads and sounds a file behind a player. `load` reports exactly once, on the main run loop
// and never from inside `load` itself, through one of the two callbacks; the engine is dropped
// (and with it any report still to come) when the player loads another file or goes away.
class AudioEngine {
public:
    using Loaded = std::function<void(double durationSeconds)>;
    using Failed = std::function<void(const QString& error)>;

    virtual ~AudioEngine() = default;
    virtual void load(const QUrl& url, Loaded loaded, Failed failed) = 0;
    // The sound follows the player's clock: from a time, paused, stopped. Nothing by default.
    virtual void play(double fromSeconds) {}
    virtual void pause() {}
    virtual void stop() {}
};

class AudioPlayer : public virtual Trackable {
public:
    enum class Status { Empty, Loading, Ready, Failed };

    AudioPlayer();
    ~AudioPlayer() override;
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    AudioPlayerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AudioPlayerDelegate* delegate) { delegate_ = Weak<AudioPlayerDelegate>(delegate); }

    // Forgets the current file (stopping it without a report) and loads this one. An empty or
    // invalid URL fails at once (reported on the main run loop).
    void load(const QUrl& url);
    QUrl url() const { return url_; }
    Status status() const { return status_; }
    QString errorText() const { return error_; }

    // Starts or resumes playback. Answers false (and does nothing) while the player is not ready.
    bool play();
    void pause();
    // Pauses and goes back to the start.
    void stop();
    bool isPlaying() const { return playing_; }

    // 0 until the file is ready.
    double durationSeconds() const { return duration_; }
    // Between 0 and the duration; back at 0 once playback has reached the end.
    double currentTimeSeconds() const;
    // Moves playback to a time (kept within the file); playing goes on from there.
    void setCurrentTimeSeconds(double seconds);

    // Makes the engine of each load; nothing: the Qt Multimedia engine.
    using EngineFactory = std::function<std::unique_ptr<AudioEngine>()>;
    static void setEngineFactory(EngineFactory factory);

private:
    struct Load;

    void finishLoad(double durationSeconds);
    void failLoad(const QString& error);
    void armEnd();
    void reachedEnd();

    Weak<AudioPlayerDelegate> delegate_;
    QUrl url_;
    Status status_ = Status::Empty;
    QString error_;
    double duration_ = 0;
    bool playing_ = false;
    double startedAt_ = 0;  // clock time at which playback (re)started
    double offset_ = 0;     // the file's time at `startedAt_`, or while paused
    uint64_t generation_ = 0;
    std::unique_ptr<AudioEngine> engine_;
    std::unique_ptr<Load> load_;
    uint64_t endTimer_ = 0;
};

// The engine on Qt Multimedia. A remote file is fetched whole with the HTTP client into a
// temporary file of the caches folder, then decoded; a local file is decoded where it is. With
// `silent` (or on a machine without a sound device) nothing is sounded.
std::unique_ptr<AudioEngine> makeQtAudioEngine(bool silent = false);

}  // namespace pf
