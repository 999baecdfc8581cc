#pragma once
// The audio engine of tests and of runs without sound: files known by URL with their duration,
// "loaded" after a delay on pf::Clock, and URLs that fail; any other URL fails too. It makes no
// sound. `install` makes every AudioPlayer use it; `reset` forgets the files and puts the Qt
// Multimedia engine back. Main run loop only.

#include <QString>
#include <QUrl>

namespace pf {

class StandInAudioEngine {
public:
    static constexpr double defaultLoadSeconds = 0.2;

    static void install();
    static void reset();
    // A file of `durationSeconds` that loads in `loadSeconds`.
    static void addFile(const QUrl& url, double durationSeconds, double loadSeconds = defaultLoadSeconds);
    // A URL whose load fails after `loadSeconds` with the error text.
    static void addFailure(const QUrl& url, const QString& error = QStringLiteral("not a sound file"),
                           double loadSeconds = defaultLoadSeconds);
    // Loads started since the last reset, and the URL of the latest.
    static int loadCount();
    static QUrl lastLoaded();
};

}  // namespace pf
