#pragma once
// The player of a downloaded audio guide on the downloads screen: a small seam over the
// platform's audio player (pf::AudioPlayer), so that the screen's tests can play on their own
// terms. The player loads the file on its own; its delegate hears when it is ready (the duration
// known), when it cannot play the file, and when playback ends.

#include "platform/foundation/Weak.h"

#include <QString>

#include <functional>
#include <memory>

class GuidePlayerDelegate : public virtual pf::Trackable {
public:
    virtual void guidePlayerDidBecomeReady() {}
    virtual void guidePlayerDidFail() {}
    virtual void guidePlayerDidFinishPlaying(bool successfully) = 0;
};

class GuidePlayer {
public:
    virtual ~GuidePlayer() = default;

    virtual void setDelegate(GuidePlayerDelegate* delegate) = 0;
    virtual bool prepareToPlay() = 0;
    virtual bool play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // Seconds.
    virtual double currentTime() const = 0;
    virtual double duration() const = 0;

    using Factory = std::function<std::shared_ptr<GuidePlayer>(const QString& path)>;
    // Main thread; nothing: the platform's audio player.
    static void setFactory(Factory factory);
    static std::shared_ptr<GuidePlayer> playerForFile(const QString& path);
};
