/*
 * PlayerItem owns one engine, made by the installed factory or else the Qt one. It turns the
 * engine's callbacks into status, duration, loaded range and frame count, and tells the observers
 * of the matching key after each change. Player keeps its own time: `offset_` at clock time
 * `startedAt_`, advancing with Clock while `running_` is set. It arms a stop timer at the lesser
 * of the loaded end and the duration. Reaching that stop either ends playback (rate 0, then
 * DidPlayToEnd) or marks the buffer empty and waits, and a later LoadedTimeRanges report restarts
 * playback or moves the stop.
 */
#include "platform/media/VideoPlayer.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Delivery.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

// An empty factory means each item gets `makeQtVideoEngine()`.
PlayerItem::EngineFactory& engineFactory() {
    static PlayerItem::EngineFactory f;
    return f;
}

}  // namespace

// A load on its way: it keeps the run loop busy until the engine reports.
struct PlayerItem::Load {
    // The token lives as long as `load_`; `becomeReady` and `fail` reset it, which ends the busy
    // state.
    runloop::BusyToken busy;
};

// ---------------------------------------------------------------------------------------------
// PlayerItem

void PlayerItem::setEngineFactory(EngineFactory factory) { engineFactory() = std::move(factory); }

std::shared_ptr<PlayerItem> PlayerItem::withURL(const QUrl& url) {
    // An empty, invalid or scheme-less URL gives no item, and so does an http or https URL with an
    // empty host.
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty()) return nullptr;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && url.host().isEmpty()) return nullptr;
    return std::make_shared<PlayerItem>(url);
}

PlayerItem::PlayerItem(const QUrl& url) : url_(url) {
    load_ = std::make_unique<Load>();
    engine_ = engineFactory() ? engineFactory()() : makeQtVideoEngine();
    VideoEngine::Callbacks callbacks;
    callbacks.ready = deliveryTo(this, [](PlayerItem& self, MediaTime duration, Size size) { self.becomeReady(duration, size); });
    callbacks.failed = deliveryTo(this, [](PlayerItem& self, const QString& error) { self.fail(error); });
    callbacks.loaded = deliveryTo(this, [](PlayerItem& self, double seconds) { self.loadedUpTo(seconds); });
    callbacks.frame = deliveryTo(this, [](PlayerItem& self) {
        ++self.frames_;
        self.notify(Key::NewFrame);
    });
    // `load` is called last, after every callback has been set up.
    engine_->load(url, std::move(callbacks));
}

PlayerItem::~PlayerItem() = default;

QImage PlayerItem::currentFrame() const { return engine_ ? engine_->currentFrame() : QImage(); }

PlayerItem::ObserverId PlayerItem::addObserver(Key key, Observer observer) {
    const ObserverId id = nextObserver_++;
    observers_[id] = {key, std::move(observer)};
    return id;
}

void PlayerItem::removeObserver(ObserverId id) { observers_.erase(id); }

// Matching ids are collected first and each one is looked up again before its call. An observer
// may remove others or drop the item itself; the weak check stops the loop in that case.
void PlayerItem::notify(Key key) {
    std::vector<ObserverId> ids;
    for (const auto& [id, entry] : observers_)
        if (entry.first == key) ids.push_back(id);
    Weak<PlayerItem> weak(this);
    for (ObserverId id : ids) {
        if (!weak) return;
        auto it = observers_.find(id);
        if (it == observers_.end()) continue;  // removed by an earlier observer
        // The function is copied so that it stays alive even if it removes its own entry.
        Observer fn = it->second.second;
        fn(*this);
    }
}

void PlayerItem::becomeReady(MediaTime duration, Size size) {
    // Only the first ready report counts; one that comes after a failure is ignored as well.
    if (status_ != Status::Unknown) return;
    load_.reset();
    // A numeric duration of 0, a negative one, NaN or infinity becomes indefinite. For example, an
    // engine reporting 0 s gives an item without a known end.
    if (duration.isNumeric() && (!std::isfinite(duration.seconds) || duration.seconds <= 0))
        duration = MediaTime::indefiniteTime();
    duration_ = duration;
    presentationSize_ = size;
    status_ = Status::ReadyToPlay;
    notify(Key::Status);
}

void PlayerItem::fail(const QString& error) {
    // A failure can replace ReadyToPlay, but a second failure is ignored.
    if (status_ == Status::Failed) return;
    load_.reset();
    status_ = Status::Failed;
    error_ = error.isEmpty() ? QStringLiteral("cannot play") : error;
    notify(Key::Status);
}

void PlayerItem::loadedUpTo(double seconds) {
    // Loading is kept as one range from 0, limited to the duration, and only growth counts. For a
    // 10 s clip, reports of 4, 12 and then 11 give 0–4, then 0–10, then no change. Any growth also
    // ends an empty buffer.
    if (status_ == Status::Failed || !std::isfinite(seconds)) return;
    double end = std::max(0.0, seconds);
    if (duration_.isNumeric()) end = std::min(end, duration_.seconds);
    if (!loaded_.empty() && end <= loaded_.front().end()) return;
    loaded_ = {TimeRange{0, end}};
    notify(Key::LoadedTimeRanges);
    setBufferEmpty(false);
}

void PlayerItem::setBufferEmpty(bool empty) {
    if (bufferEmpty_ == empty) return;
    bufferEmpty_ = empty;
    notify(Key::PlaybackBufferEmpty);
}

double PlayerItem::loadedEnd() const {
    if (loaded_.empty()) return 0;
    return loaded_.front().end();
}

// ---------------------------------------------------------------------------------------------
// Player

Player::Player(std::shared_ptr<PlayerItem> item) { replaceCurrentItem(std::move(item)); }

Player::~Player() {
    // The item may outlive the player because it is shared, so its engine is paused here.
    if (item_ && item_->engine()) item_->engine()->pause();
    detachItem();
}

void Player::detachItem() {
    if (!item_) return;
    for (PlayerItem::ObserverId id : itemObservers_) item_->removeObserver(id);
    itemObservers_.clear();
}

void Player::replaceCurrentItem(std::shared_ptr<PlayerItem> item) {
    // The old item's time is saved and its engine paused before the observers are detached. The
    // rate is kept, so a playing player starts the new item once that item is ready.
    halt();
    if (item_ && item_->engine()) item_->engine()->pause();
    detachItem();
    item_ = std::move(item);
    offset_ = 0;
    // Picture observers are told even for a null item, because the picture to show changes.
    tellPictureObservers();
    if (!item_) return;
    Weak<Player> weak(this);
    for (PlayerItem::Key key : {PlayerItem::Key::Status, PlayerItem::Key::LoadedTimeRanges, PlayerItem::Key::NewFrame}) {
        // The observers hold only a weak reference to the player, so an item that outlives it
        // calls nothing.
        itemObservers_.push_back(item_->addObserver(key, [weak, key](PlayerItem&) {
            if (Player* self = weak.get()) self->itemChanged(key);
        }));
    }
    if (rate_ > 0) start();
}

Player::TimeObserverId Player::addPictureObserver(PictureObserver observer) {
    const TimeObserverId id = nextTimeObserver_++;
    pictureObservers_[id] = std::move(observer);
    return id;
}

void Player::removePictureObserver(TimeObserverId id) { pictureObservers_.erase(id); }

void Player::tellPictureObservers() {
    std::vector<PictureObserver> observers;
    for (const auto& [id, fn] : pictureObservers_) observers.push_back(fn);
    for (const auto& fn : observers) fn();
}

void Player::itemChanged(PlayerItem::Key key) {
    if (key == PlayerItem::Key::NewFrame) {
        tellPictureObservers();
        return;
    }
    // This is the start of a play that was asked for before the item was ready.
    if (key == PlayerItem::Key::Status && item_->status() == PlayerItem::Status::ReadyToPlay && rate_ > 0) {
        start();
    } else if (key == PlayerItem::Key::Status && item_->status() == PlayerItem::Status::Failed) {
        // After a failure the player stops and no longer asks to play.
        halt();
        rate_ = 0;
    } else if (key == PlayerItem::Key::LoadedTimeRanges) {
        if (running_) {
            armStop();  // more is loaded: the stop moves on
        } else if (rate_ > 0) {
            // The player was waiting on an empty buffer and still has rate 1, so newly loaded time
            // lets it go on.
            start();  // waiting for the buffer: go on
        }
    }
}

double Player::currentTime() const {
    if (!item_) return 0;
    if (!running_) return offset_;
    // With offset 2, a start at clock 100 and now 105, t is 7. If only 5 s are loaded, the result
    // is clamped to max(5, 2) = 5. The limit is never below `offset_`.
    double t = offset_ + (Clock::now() - startedAt_);
    double limit = item_->loadedEnd();
    if (item_->duration().isNumeric()) limit = std::min(limit, item_->duration().seconds);
    return std::clamp(t, 0.0, std::max(limit, offset_));
}

void Player::play() {
    // A player waiting on an empty buffer already has rate 1, so `play` does nothing there; only
    // new loading restarts it.
    if (rate_ > 0) return;
    rate_ = 1;
    start();
}

void Player::pause() {
    if (rate_ == 0) return;
    rate_ = 0;
    // While waiting on the buffer, time is already stopped and the engine was paused by
    // `reachedStop`.
    if (running_) {
        halt();
        if (item_ && item_->engine()) item_->engine()->pause();
    }
    tellTimeObservers();
}

void Player::start() {
    if (!item_ || running_ || item_->status() != PlayerItem::Status::ReadyToPlay) return;
    // Played through: playing again starts over.
    if (item_->duration().isNumeric() && offset_ >= item_->duration().seconds) offset_ = 0;
    // Nothing loaded beyond here: the buffer is empty and playback waits for more.
    const bool allLoaded = item_->duration().isNumeric() && item_->loadedEnd() >= item_->duration().seconds;
    // With 4 s loaded and offset 4, the player waits. A player that was at 10 of a 10 s clip was
    // reset to 0 just above and starts over.
    if (item_->loadedEnd() <= offset_ && !allLoaded) {
        // Before any load report the player waits without marking the buffer empty.
        if (!item_->loadedTimeRanges().empty()) item_->setBufferEmpty(true);
        return;
    }
    // `running_` is set before `armStop`, which does nothing while it is clear.
    running_ = true;
    startedAt_ = Clock::now();
    if (item_->engine()) item_->engine()->play(offset_);
    armStop();
    for (auto& [id, periodic] : timeObservers_) armPeriodic(id, *periodic);
    tellTimeObservers();
}

void Player::halt() {
    // `currentTime` reads `running_`, so the time is saved before the flag is cleared.
    if (running_) offset_ = currentTime();
    running_ = false;
    stopTimer_.cancel();
    for (auto& [id, periodic] : timeObservers_) periodic->timer.cancel();
}

void Player::armStop() {
    if (!running_ || !item_) return;
    // With 6 s loaded of a 10 s clip and now at 2, the stop fires in 4 s.
    double stopAt = item_->loadedEnd();
    if (item_->duration().isNumeric()) stopAt = std::min(stopAt, item_->duration().seconds);
    const double now = currentTime();
    // Re-base the time so that the stop is measured from now.
    offset_ = now;
    startedAt_ = Clock::now();
    stopTimer_.start(std::max(0.0, stopAt - now), deliveryTo(this, [](Player& self) { self.reachedStop(); }));
}

void Player::reachedStop() {
    if (!running_ || !item_) return;
    halt();
    if (item_->engine()) item_->engine()->pause();
    // The copy keeps the item alive while observers run, even if they replace or drop it.
    std::shared_ptr<PlayerItem> item = item_;  // observers may replace it
    // The small tolerance absorbs rounding in `offset_`, so a time just short of the duration
    // still counts as the end.
    const bool atEnd = item->duration().isNumeric() && offset_ >= item->duration().seconds - 1e-9;
    // At the end playback stops; at the end of what is loaded it waits (still asked to play).
    if (atEnd) rate_ = 0;
    tellTimeObservers();
    if (atEnd) {
        item->notify(PlayerItem::Key::DidPlayToEnd);
    } else {
        // The rate stays 1, so the next LoadedTimeRanges report starts playback again.
        item->setBufferEmpty(true);
    }
}

void Player::seekToTime(double seconds) {
    if (!item_ || !std::isfinite(seconds)) return;
    // For a 10 s clip, a seek to 12 goes to 10 and a seek to -3 goes to 0; NaN is ignored. A seek
    // to 10 while running then starts over at 0 in `start`.
    double t = std::max(0.0, seconds);
    if (item_->duration().isNumeric()) t = std::min(t, item_->duration().seconds);
    const bool wasRunning = running_;
    halt();
    offset_ = t;
    if (item_->engine()) item_->engine()->seek(t);
    if (wasRunning) {
        start();
    } else {
        tellTimeObservers();
    }
}

Player::TimeObserverId Player::addPeriodicTimeObserver(double interval, TimeObserver observer) {
    const TimeObserverId id = nextTimeObserver_++;
    auto periodic = std::make_unique<Periodic>();
    periodic->fn = std::move(observer);
    // The interval is at least 0.01 s.
    periodic->interval = std::max(0.01, interval);
    // A stopped player arms nothing now; `start` arms every periodic observer when time runs.
    if (running_) armPeriodic(id, *periodic);
    timeObservers_[id] = std::move(periodic);
    return id;
}

void Player::armPeriodic(TimeObserverId id, Periodic& periodic) {
    periodic.timer.start(
        periodic.interval,
        deliveryTo(this,
                   [id](Player& self) {
                       // The observer is looked up by id on every tick, so a tick after a halt or
                       // a removal does nothing.
                       if (!self.running_) return;
                       auto it = self.timeObservers_.find(id);
                       if (it == self.timeObservers_.end()) return;
                       TimeObserver fn = it->second->fn;
                       fn(self.currentTime());
                   }),
        periodic.interval);
}

// Erasing destroys the Periodic together with its timer.
void Player::removeTimeObserver(TimeObserverId id) { timeObservers_.erase(id); }

void Player::tellTimeObservers() {
    if (timeObservers_.empty()) return;
    // Posted, so that no observer runs inside the call that moved the time.
    deliverLater(this, [](Player& self) {
        // An observer may destroy the player; the weak check ends the loop when that happens.
        Weak<Player> weak(&self);
        std::vector<TimeObserverId> ids;
        for (const auto& [id, p] : self.timeObservers_) ids.push_back(id);
        for (TimeObserverId id : ids) {
            if (!weak) return;
            auto it = self.timeObservers_.find(id);
            if (it == self.timeObservers_.end()) continue;
            TimeObserver fn = it->second->fn;
            fn(self.currentTime());
        }
    });
}

}  // namespace pf
