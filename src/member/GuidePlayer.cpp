/*
 * Picks the player for a guide file: when a factory has been set through setFactory it builds the
 * player, otherwise an AudioGuidePlayer wraps the platform's audio player. That player loads the
 * local file on prepareToPlay and passes the player's ready, failure and end events to its
 * delegate, which it holds weakly.
 */
#include "src/member/GuidePlayer.h"

#include "platform/media/AudioPlayer.h"

#include <QUrl>

namespace {

// A function-local static, so the factory exists on first use by either setFactory or
// playerForFile; it starts empty.
GuidePlayer::Factory& factory() {
    static GuidePlayer::Factory f;
    return f;
}

// A guide played by the platform's audio player.
class AudioGuidePlayer : public GuidePlayer, public pf::AudioPlayerDelegate {
public:
    explicit AudioGuidePlayer(const QString& path) : path_(path) { player_.setDelegate(this); }

    void setDelegate(GuidePlayerDelegate* delegate) override { delegate_ = pf::Weak<GuidePlayerDelegate>(delegate); }
    bool prepareToPlay() override {
        // Always true: load only starts the loading, and the outcome arrives later through the
        // ready or failure callback.
        player_.load(QUrl::fromLocalFile(path_));
        return true;
    }
    bool play() override { return player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    bool isPlaying() const override { return player_.isPlaying(); }
    double currentTime() const override { return player_.currentTimeSeconds(); }
    double duration() const override { return player_.durationSeconds(); }

    void audioPlayerDidBecomeReady(pf::AudioPlayer&) override {
        if (GuidePlayerDelegate* d = delegate_.get()) d->guidePlayerDidBecomeReady();
    }
    void audioPlayerDidFailWithError(pf::AudioPlayer&, const QString&) override {
        if (GuidePlayerDelegate* d = delegate_.get()) d->guidePlayerDidFail();
    }
    // At the end the player is back at the start, as the phone's player is.
    void audioPlayerDidFinishPlaying(pf::AudioPlayer&, bool successfully) override {
        player_.stop();
        // The delegate hears the end only after the stop has run.
        if (GuidePlayerDelegate* d = delegate_.get()) d->guidePlayerDidFinishPlaying(successfully);
    }

private:
    QString path_;
    pf::AudioPlayer player_;
    pf::Weak<GuidePlayerDelegate> delegate_;
};

}  // namespace

void GuidePlayer::setFactory(Factory f) { factory() = std::move(f); }

std::shared_ptr<GuidePlayer> GuidePlayer::playerForFile(const QString& path) {
    // An empty std::function tests false, so setting an empty factory brings back the audio
    // player.
    if (factory()) return factory()(path);
    return std::make_shared<AudioGuidePlayer>(path);
}
