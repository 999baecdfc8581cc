#pragma once
// The video engine of tests: clips known by URL with their duration (or an indefinite one),
// "ready" after a delay on pf::Clock with part or all of the clip loaded, more loaded when a test
// says so, and URLs that fail; any other URL fails too. Its frames are plain pictures of the
// clip's size. `install` makes every PlayerItem use it; `reset` forgets the clips and puts the
// Qt Multimedia engine back. Main run loop only.

#include "platform/foundation/Geometry.h"

#include <QString>
#include <QStringList>
#include <QUrl>

namespace pf {

class StandInVideoEngine {
public:
    static constexpr double defaultLoadSeconds = 0.2;
    static constexpr double indefinite = -1;

    static void install();
    static void reset();
    // A clip of `durationSeconds` (or `indefinite`) that is ready after `loadSeconds`, with the
    // first `loadedSeconds` of it loaded then (a negative number: all of it).
    static void addClip(const QUrl& url, double durationSeconds, double loadSeconds = defaultLoadSeconds,
                        double loadedSeconds = -1, Size size = {320, 180});
    // A URL whose load fails after `loadSeconds` with the error text.
    static void addFailure(const QUrl& url, const QString& error = QStringLiteral("not a video"),
                           double loadSeconds = defaultLoadSeconds);
    // More of a ready clip is loaded now (from the start up to `seconds`), for every item of it.
    static void loadMore(const QUrl& url, double seconds);
    // Loads started since the last reset, the URL of the latest, and the engines alive now.
    static int loadCount();
    static QUrl lastLoaded();
    static int liveCount();
    // Play, pause and seek calls that reached the engines (e.g. "play 0", "pause", "seek 3.5").
    static QStringList calls();
};

}  // namespace pf
