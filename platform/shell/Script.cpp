#include "platform/shell/Shell.h"
#include "platform/shell/ShellInternal.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RepeatingWork.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Renderer.h"
#include "platform/ui/BusyIndicators.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/Storyboard.h"
#include "platform/ui/controllers/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace pf::shell {

namespace {

QString& shotFolder() {
    static QString folder;
    return folder;
}

QString shotPath(const QString& file) {
    if (shotFolder().isEmpty() || QFileInfo(file).isAbsolute()) return file;
    return QDir(shotFolder()).filePath(QFileInfo(file).fileName());
}

bool settledNow() { return runloop::isSettled(0.5) && View::animationsInFlight() == 0; }

bool parseNumbers(const QStringList& parts, int count, double* out) {
    if (parts.size() != count + 1) return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i + 1].toDouble(&ok);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

void runFor(double seconds) {
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000.0));
    while (!deadline.hasExpired()) runloop::waitForEvents(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
}

bool waitUntilSettled(double boundSeconds) {
    QDeadlineTimer deadline(static_cast<qint64>(boundSeconds * 1000.0));
    int quiet = 0;
    while (!deadline.hasExpired()) {
        // While work is in flight, wait for its events; once quiet, only drain what is posted.
        if (quiet == 0) {
            runloop::waitForEvents(20);
        } else {
            runloop::processEvents();
        }
        // Settled when it stays quiet for a few turns of the loop (answers may start new work).
        quiet = settledNow() ? quiet + 1 : 0;
        if (quiet >= 3) return true;
    }
    return false;
}

void setShotFolder(const QString& folder) { shotFolder() = folder; }

bool writeScreenshot(Window& window, const QString& file) {
    window.layoutIfNeeded();
    const QImage image = Renderer::renderWindow(window, 2.0);
    const QFileInfo info(file);
    QDir().mkpath(info.absolutePath());
    // Light compression: a screenshot is written once and read by people, not shipped.
    return image.save(file, "PNG", 70);
}

bool openScene(Window& window, const QString& identifier) {
    ViewController* root = window.rootViewController();
    Storyboard* storyboard = root ? root->storyboard() : nullptr;
    if (!storyboard || !storyboard->hasScene(identifier)) return false;
    std::shared_ptr<ViewController> screen = storyboard->instantiateViewController(identifier);
    if (!screen) return false;
    // The screen on top: past every presented screen, into the selected tab.
    ViewController* top = root;
    for (;;) {
        if (ViewController* presented = top->presentedViewController()) {
            top = presented;
        } else if (auto* tabs = dynamic_cast<TabBarController*>(top); tabs && tabs->selectedViewController()) {
            top = tabs->selectedViewController();
        } else {
            break;
        }
    }
    auto* nav = dynamic_cast<NavigationController*>(top);
    if (nav && !dynamic_cast<NavigationController*>(screen.get())) {
        nav->pushViewController(screen, true);
    } else {
        top->presentViewController(screen, true);
    }
    window.layoutIfNeeded();
    return true;
}

int runScriptLines(Window& window, const QStringList& lines, QString* error) {
    int lineNo = 0;
    for (const QString& raw : lines) {
        ++lineNo;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto fail = [&](const QString& why) {
            if (error) *error = QStringLiteral("line %1: %2: %3").arg(lineNo).arg(why, line);
            return 2;
        };
        double n[5] = {0, 0, 0, 0, 0};
        if (command == QLatin1String("tap")) {
            if (!parseNumbers(parts, 2, n)) return fail(QStringLiteral("expected: tap X Y"));
            window.tap({n[0], n[1]});
        } else if (command == QLatin1String("drag") && parts.size() == 6) {
            // A slow drag: the finger moves over SECONDS and rests before it lifts, so the
            // content stops where the finger left it. It moves at once, as a finger does, so a
            // scroll view takes it before content under the finger could.
            if (!parseNumbers(parts, 5, n) || n[4] <= 0) return fail(QStringLiteral("expected: drag X1 Y1 X2 Y2 [SECONDS]"));
            const int steps = std::max(12, static_cast<int>(std::ceil(n[4] / Window::dragStepSeconds)));
            auto pause = [](double seconds) {
                if (Clock::isVirtual()) Clock::advance(seconds);
                else runFor(seconds);
            };
            window.touchDown({n[0], n[1]});
            for (int i = 1; i <= steps; ++i) {
                pause(n[4] / steps);
                const double f = static_cast<double>(i) / steps;
                window.touchMove({n[0] + (n[2] - n[0]) * f, n[1] + (n[3] - n[1]) * f});
            }
            pause(0.1);
            window.touchMove({n[2], n[3]});
            window.touchUp({n[2], n[3]});
        } else if (command == QLatin1String("drag")) {
            if (!parseNumbers(parts, 4, n)) return fail(QStringLiteral("expected: drag X1 Y1 X2 Y2 [SECONDS]"));
            window.drag({n[0], n[1]}, {n[2], n[3]}, 12);
        } else if (command == QLatin1String("pinch")) {
            // Two fingers about a point, spread to SCALE times their distance (below 1: closer).
            if (!parseNumbers(parts, 3, n) || !(n[2] > 0)) return fail(QStringLiteral("expected: pinch X Y SCALE"));
            window.pinch({n[0], n[1]}, n[2]);
        } else if (command == QLatin1String("key")) {
            // A key that types no text, as Qt names it, with its modifiers: "End", "Shift+Left",
            // "Ctrl+A", "Tab" (text goes with `type`).
            const QKeySequence keys = parts.size() == 2 ? QKeySequence::fromString(parts[1], QKeySequence::PortableText)
                                                        : QKeySequence();
            if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown) return fail(QStringLiteral("expected: key NAME"));
            pressKey(window, QKeyEvent(QEvent::KeyPress, keys[0].key(), keys[0].keyboardModifiers()));
        } else if (command == QLatin1String("type")) {
            const QString text = line.mid(command.size()).trimmed();
            if (text.isEmpty()) return fail(QStringLiteral("expected: type TEXT"));
            window.typeText(text);
        } else if (command == QLatin1String("settle")) {
            if (parts.size() != 1) return fail(QStringLiteral("expected: settle"));
            waitUntilSettled();
        } else if (command == QLatin1String("wait")) {
            if (!parseNumbers(parts, 1, n) || n[0] < 0) return fail(QStringLiteral("expected: wait SECONDS"));
            if (Clock::isVirtual()) {
                Clock::advance(n[0]);
            } else {
                runFor(n[0]);
            }
        } else if (command == QLatin1String("idle")) {
            // Once the screen has settled, nothing may still show a wait: a busy indicator up while
            // no request is in flight waits for something that has ended.
            waitUntilSettled(8.0);
            // A screen that never settles (a camera, a playing clip) is checked once its requests
            // have ended (the frames a camera reads again and again are no request); a slow server
            // gets until its requests' own time-outs. An answer may start another request on the
            // turns after it: that one is waited for too.
            QDeadlineTimer inFlight(65000);
            do {
                while (runloop::awaitedCount() > 0 && !inFlight.hasExpired()) runloop::waitForEvents(50);
                for (int turn = 0; turn < 3; ++turn) runloop::processEvents();
            } while (runloop::awaitedCount() > 0 && !inFlight.hasExpired());
            if (runloop::awaitedCount() > 0) return fail(QStringLiteral("requests still in flight"));
            // A wait that ends on a short timer of its own (a load-more footer shown for a second
            // after its pull) has not been forgotten: it gets a few seconds to go.
            QDeadlineTimer shortWaits(3000);
            while (!visibleBusyIndicators(window).empty() && !shortWaits.hasExpired()) {
                if (Clock::isVirtual()) Clock::advance(0.05);
                runloop::waitForEvents(50);
            }
            const std::vector<View*> busy = visibleBusyIndicators(window);
            if (!busy.empty()) {
                QStringList shown;
                for (View* indicator : busy) shown << describeBusyIndicator(*indicator);
                return fail(QStringLiteral("a wait is still shown: ") + shown.join(QStringLiteral("; ")));
            }
        } else if (command == QLatin1String("open")) {
            if (parts.size() != 2) return fail(QStringLiteral("expected: open SCENE"));
            if (!openScene(window, parts[1])) return fail(QStringLiteral("no such scene in the main storyboard"));
        } else if (command == QLatin1String("walk")) {
            bool seedOk = false, stepsOk = false;
            const uint64_t seed = parts.size() == 3 ? parts[1].toULongLong(&seedOk) : 0;
            const int walkSteps = parts.size() == 3 ? parts[2].toInt(&stepsOk) : 0;
            if (!seedOk || !stepsOk || walkSteps < 0) return fail(QStringLiteral("expected: walk SEED STEPS"));
            const QStringList moves = randomWalk(window, seed, walkSteps);
            // The moves as script lines, so that a walk that went wrong can be replayed and cut down.
            for (const QString& move : moves) std::fprintf(stderr, "walk %llu: %s\n", static_cast<unsigned long long>(seed), move.toUtf8().constData());
        } else if (command == QLatin1String("shot")) {
            const QString file = line.mid(command.size()).trimmed();
            if (file.isEmpty()) return fail(QStringLiteral("expected: shot FILE"));
            if (!writeScreenshot(window, shotPath(file))) return fail(QStringLiteral("could not write the picture"));
        } else {
            return fail(QStringLiteral("unknown command"));
        }
        runloop::processEvents();
    }
    return 0;
}

int runScript(Window& window, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "lanqu-guide: cannot read the script %s\n", file.toLocal8Bit().constData());
        return 2;
    }
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd()) lines << in.readLine();
    QString error;
    const int rc = runScriptLines(window, lines, &error);
    if (rc != 0) std::fprintf(stderr, "lanqu-guide: %s: %s\n", file.toLocal8Bit().constData(), error.toUtf8().constData());
    return rc;
}

}  // namespace pf::shell
