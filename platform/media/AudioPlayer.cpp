/*
 * Drives one player through Empty, Loading, Ready and Failed. load makes a fresh engine and a Load
 * that keeps the run loop busy, and the engine's report ends in finishLoad or failLoad. Playback
 * time is offset_ plus the clock time since startedAt_, and an end timer calls reachedEnd once the
 * rest of the duration has passed. Each load raises generation_, and every deferred report checks
 * it, so reports of an earlier load are dropped.
 */
#include "platform/media/AudioPlayer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"

#include <algorithm>

namespace pf {

namespace {

AudioPlayer::EngineFactory& engineFactory() {
    // One factory for all players; an empty one means the Qt Multimedia engine.
    static AudioPlayer::EngineFactory f;
    return f;
}

}  // namespace

// One load on its way: it keeps the run loop busy until the engine reports.
struct AudioPlayer::Load {
    runloop::BusyToken busy;
};

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    Clock::cancel(endTimer_);
    if (engine_) engine_->stop();
}

void AudioPlayer::setEngineFactory(EngineFactory factory) { engineFactory() = std::move(factory); }

void AudioPlayer::load(const QUrl& url) {
    Clock::cancel(endTimer_);
    endTimer_ = 0;
    // The old engine is stopped and dropped before generation_ changes, so the reports it still
    // owes go with it.
    if (engine_) engine_->stop();
    engine_.reset();
    const uint64_t generation = ++generation_;
    url_ = url;
    status_ = Status::Loading;
    error_.clear();
    duration_ = 0;
    playing_ = false;
    offset_ = 0;
    load_ = std::make_unique<Load>();

    Weak<AudioPlayer> weak(this);
    if (Held<AudioPlayerDelegate> d = hold(delegate_)) d->audioPlayerDidStartLoading(*this);
    // The delegate may have destroyed the player or started another load inside its call; either
    // way this load ends here.
    if (!weak || generation != generation_) return;  // the delegate loaded another file

    if (!url.isValid() || url.isEmpty()) {
        // Deferred, so that even this failure does not reach the delegate from inside load.
        deliverLater(this, [generation](AudioPlayer& self) {
            if (self.generation_ == generation) self.failLoad(QStringLiteral("no address"));
        });
        return;
    }
    engine_ = engineFactory() ? engineFactory()() : makeQtAudioEngine();
    engine_->load(
        url,
        deliveryTo(this,
                   [generation](AudioPlayer& self, double durationSeconds) {
                       if (self.generation_ == generation) self.finishLoad(durationSeconds);
                   }),
        deliveryTo(this, [generation](AudioPlayer& self, const QString& error) {
            if (self.generation_ == generation) self.failLoad(error);
        }));
}

void AudioPlayer::finishLoad(double durationSeconds) {
    load_.reset();
    status_ = Status::Ready;
    duration_ = std::max(0.0, durationSeconds);
    if (Held<AudioPlayerDelegate> d = hold(delegate_)) d->audioPlayerDidBecomeReady(*this);
}

void AudioPlayer::failLoad(const QString& error) {
    load_.reset();
    engine_.reset();
    status_ = Status::Failed;
    error_ = error;
    if (Held<AudioPlayerDelegate> d = hold(delegate_)) d->audioPlayerDidFailWithError(*this, error);
}

bool AudioPlayer::play() {
    if (status_ != Status::Ready) return false;
    if (playing_) return true;
    playing_ = true;
    startedAt_ = Clock::now();
    if (engine_) engine_->play(offset_);
    armEnd();
    return true;
}

void AudioPlayer::pause() {
    if (!playing_) return;
    // Stored in offset_ while playing_ is still true, because currentTimeSeconds reads the clock
    // only then.
    offset_ = currentTimeSeconds();
    playing_ = false;
    Clock::cancel(endTimer_);
    endTimer_ = 0;
    if (engine_) engine_->pause();
}

void AudioPlayer::stop() {
    pause();
    offset_ = 0;
    if (engine_) engine_->stop();
}

double AudioPlayer::currentTimeSeconds() const {
    if (!playing_) return offset_;
    // For example, offset_ 10, started at clock time 100, now 105: 15 seconds, never past the
    // duration.
    return std::clamp(offset_ + (Clock::now() - startedAt_), 0.0, duration_);
}

void AudioPlayer::setCurrentTimeSeconds(double seconds) {
    if (status_ != Status::Ready) return;
    offset_ = std::clamp(seconds, 0.0, duration_);
    if (!playing_) return;
    startedAt_ = Clock::now();
    if (engine_) engine_->play(offset_);
    armEnd();
}

void AudioPlayer::armEnd() {
    Clock::cancel(endTimer_);
    // Fires after what is left from offset_: a 30-second file played from 12 ends 18 seconds
    // later.
    endTimer_ = Clock::schedule(std::max(0.0, duration_ - offset_), deliveryTo(this, [](AudioPlayer& self) { self.reachedEnd(); }));
}

void AudioPlayer::reachedEnd() {
    // The timer has fired, so its id is cleared; a player that is no longer playing reports
    // nothing.
    endTimer_ = 0;
    if (!playing_) return;
    playing_ = false;
    offset_ = 0;
    if (engine_) engine_->stop();
    if (Held<AudioPlayerDelegate> d = hold(delegate_)) d->audioPlayerDidFinishPlaying(*this, true);
}

}  // namespace pf
