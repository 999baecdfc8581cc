/*
 * Sets up the process every fuzz target runs in and cuts inputs into parts. init makes an
 * offscreen QGuiApplication, silences the app's log and Qt's messages, and moves the app home to a
 * temporary folder; split cuts at NUL bytes; fail prints the input and aborts.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Log.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace lqfuzz {

void init() {
    // A second call returns at once, so one application serves the whole run.
    static bool done = false;
    if (done) return;
    done = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static, since QGuiApplication keeps references to argc and argv while it lives.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives as long as the process
    (void)app;
    pf::logging::setQuiet(true);
    // Qt's own warnings about broken input (pictures, mostly) would flood the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    pf::home::useTemporary();
}

std::vector<QByteArray> split(const QByteArray& input, int maxParts) {
    std::vector<QByteArray> parts;
    qsizetype from = 0;
    // Example: "a\0b\0c" with maxParts 2 gives "a" and "b\0c"; an input without NUL, or an empty
    // one, gives one part.
    while (static_cast<int>(parts.size()) + 1 < maxParts) {
        const qsizetype nul = input.indexOf('\0', from);
        if (nul < 0) break;
        parts.push_back(input.mid(from, nul - from));
        from = nul + 1;
    }
    parts.push_back(input.mid(from));
    return parts;
}

void fail(const char* what, const QByteArray& input) {
    // Only the first 200 bytes are shown, in hex.
    std::fprintf(stderr, "fuzz: %s (input of %lld bytes: %s)\n", what, static_cast<long long>(input.size()),
                 input.left(200).toHex().constData());
    std::abort();
}

}  // namespace lqfuzz
