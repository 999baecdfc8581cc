/*
 * Stands in for video decoding. One process-wide registry holds the clips declared by URL, every
 * engine now alive, a load count and a log of play, pause and seek calls. An engine's load looks
 * up its URL and waits the clip's load time on a Timer. It then either reports the failure, or it
 * becomes ready, makes a solid-colour frame of the clip's size and reports ready, the loaded end
 * and a frame, in that order. `loadMore` reaches engines through the live set, so a test can
 * report more loaded time to engines that are already ready.
 */
#include "platform/media/StandInVideoEngine.h"

#include "platform/media/VideoPlayer.h"

#include <QStringList>

#include <map>
#include <set>

namespace pf {

namespace {

struct Clip {
    double durationSeconds = 0;
    double loadSeconds = 0;
    double loadedSeconds = -1;
    Size size;
    bool fails = false;
    QString error;
};

class Engine;

struct Registry {
    std::map<QString, Clip> clips;
    std::set<Engine*> live;
    int loads = 0;
    QUrl last;
    QStringList calls;
};

Registry& registry() {
    static Registry r;
    return r;
}

class Engine : public VideoEngine {
public:
    // Each engine enters the live set when made and leaves it when destroyed, so `loadMore` only
    // reaches engines that still exist.
    Engine() { registry().live.insert(this); }
    ~Engine() override {
        timer_.cancel();
        registry().live.erase(this);
    }

    void load(const QUrl& url, Callbacks callbacks) override {
        Registry& r = registry();
        ++r.loads;
        r.last = url;
        url_ = url.toString();
        callbacks_ = std::move(callbacks);
        Clip clip{0, StandInVideoEngine::defaultLoadSeconds, -1, {}, true, QStringLiteral("no such clip")};
        if (auto it = r.clips.find(url_); it != r.clips.end()) clip = it->second;
        // The callback captures `this`; the destructor cancels the timer, so it runs only while
        // the engine lives.
        timer_.start(clip.loadSeconds, [this, clip] {
            if (clip.fails) {
                if (callbacks_.failed) callbacks_.failed(clip.error);
                return;
            }
            ready_ = true;
            frame_ = QImage(static_cast<int>(clip.size.width), static_cast<int>(clip.size.height), QImage::Format_RGB32);
            frame_.fill(QColor(40, 90, 140));
            // A negative duration, such as the header's `indefinite` (-1), becomes an indefinite
            // MediaTime.
            const MediaTime duration = clip.durationSeconds < 0 ? MediaTime::indefiniteTime()
                                                                : MediaTime::fromSeconds(clip.durationSeconds);
            if (callbacks_.ready) callbacks_.ready(duration, clip.size);
            // With loadedSeconds -1, a 10 s clip reports 10 loaded and an indefinite clip reports
            // max(0, -1) = 0, which skips `loaded`. With loadedSeconds 3, it reports 3.
            const double loaded = clip.loadedSeconds < 0 ? std::max(0.0, clip.durationSeconds) : clip.loadedSeconds;
            if (callbacks_.loaded && loaded > 0) callbacks_.loaded(loaded);
            if (callbacks_.frame) callbacks_.frame();
        });
    }
    void play(double from) override { registry().calls << QStringLiteral("play %1").arg(from); }
    void pause() override { registry().calls << QStringLiteral("pause"); }
    void seek(double s) override { registry().calls << QStringLiteral("seek %1").arg(s); }
    QImage currentFrame() const override { return frame_; }

    void loadMore(double seconds) {
        // Before the clip is ready, or after a failed load, extra loading is ignored.
        if (ready_ && callbacks_.loaded) callbacks_.loaded(seconds);
    }
    QString url() const { return url_; }

private:
    QString url_;
    Callbacks callbacks_;
    Timer timer_;
    bool ready_ = false;
    QImage frame_;
};

}  // namespace

void StandInVideoEngine::install() {
    PlayerItem::setEngineFactory([] { return std::make_unique<Engine>(); });
}

void StandInVideoEngine::reset() {
    Registry& r = registry();
    r.clips.clear();
    r.loads = 0;
    r.last = QUrl();
    r.calls.clear();
    PlayerItem::setEngineFactory(nullptr);
}

void StandInVideoEngine::addClip(const QUrl& url, double durationSeconds, double loadSeconds, double loadedSeconds,
                                 Size size) {
    registry().clips[url.toString()] = Clip{durationSeconds, loadSeconds, loadedSeconds, size, false, {}};
}

void StandInVideoEngine::addFailure(const QUrl& url, const QString& error, double loadSeconds) {
    registry().clips[url.toString()] = Clip{0, loadSeconds, -1, {}, true, error};
}

void StandInVideoEngine::loadMore(const QUrl& url, double seconds) {
    // The loop walks a copy and checks membership again, because a `loaded` callback may destroy
    // engines and remove them from the live set.
    const std::set<Engine*> live = registry().live;
    for (Engine* e : live)
        if (registry().live.count(e) && e->url() == url.toString()) e->loadMore(seconds);
}

int StandInVideoEngine::loadCount() { return registry().loads; }

QUrl StandInVideoEngine::lastLoaded() { return registry().last; }

int StandInVideoEngine::liveCount() { return static_cast<int>(registry().live.size()); }

QStringList StandInVideoEngine::calls() { return registry().calls; }

}  // namespace pf
