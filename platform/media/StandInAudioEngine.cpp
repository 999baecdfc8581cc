/*
 * Keeps the files a test declares by URL in one process-wide registry, counts every load and
 * remembers the latest URL. It hands out engines whose load answers through a Timer once the
 * entry's load time has passed. `install` gives AudioPlayer a factory for these engines; `reset`
 * empties the registry and removes the factory.
 */
#include "platform/media/StandInAudioEngine.h"

#include "platform/foundation/Clock.h"
#include "platform/media/AudioPlayer.h"

#include <map>
#include <memory>

namespace pf {

namespace {

struct Entry {
    double durationSeconds = 0;
    double loadSeconds = 0;
    bool fails = false;
    QString error;
};

struct Registry {
    std::map<QString, Entry> files;
    int loads = 0;
    QUrl last;
};

Registry& registry() {
    static Registry r;
    return r;
}

class Engine : public AudioEngine {
public:
    // Cancelling the timer here keeps a pending answer from being delivered after the engine is
    // gone.
    ~Engine() override { timer_.cancel(); }

    void load(const QUrl& url, Loaded loaded, Failed failed) override {
        Registry& r = registry();
        ++r.loads;
        r.last = url;
        // This default entry is the result for any URL that was not registered: a failure with
        // this text after the default load time.
        Entry entry{0, StandInAudioEngine::defaultLoadSeconds, true, QStringLiteral("no such file")};
        if (auto it = r.files.find(url.toString()); it != r.files.end()) entry = it->second;
        // The entry is captured by value, so registering the URL again later does not change a
        // load already under way.
        timer_.start(entry.loadSeconds, [entry, loaded, failed] {
            if (entry.fails) {
                failed(entry.error);
            } else {
                loaded(entry.durationSeconds);
            }
        });
    }

private:
    Timer timer_;
};

}  // namespace

void StandInAudioEngine::install() {
    AudioPlayer::setEngineFactory([] { return std::make_unique<Engine>(); });
}

void StandInAudioEngine::reset() {
    // A fresh Registry also sets the load count back to zero and clears the last URL.
    registry() = Registry();
    AudioPlayer::setEngineFactory(nullptr);
}

void StandInAudioEngine::addFile(const QUrl& url, double durationSeconds, double loadSeconds) {
    registry().files[url.toString()] = Entry{durationSeconds, loadSeconds, false, {}};
}

void StandInAudioEngine::addFailure(const QUrl& url, const QString& error, double loadSeconds) {
    registry().files[url.toString()] = Entry{0, loadSeconds, true, error};
}

int StandInAudioEngine::loadCount() { return registry().loads; }

QUrl StandInAudioEngine::lastLoaded() { return registry().last; }

}  // namespace pf
