/*
 * Sends each log line to standard error unless quiet, and also to an in-memory list while capture
 * is on; the two switches are independent.
 */
#include "platform/foundation/Log.h"

#include <cstdio>

namespace pf {

namespace {
bool g_capture = false;
bool g_quiet = false;
QStringList& lines() {
    static QStringList l;
    return l;
}
}  // namespace

void log(const QString& line) {
    if (g_capture) lines().append(line);
    if (!g_quiet) std::fprintf(stderr, "%s\n", line.toUtf8().constData());
}

namespace logging {
void setCapture(bool on) { g_capture = on; }
const QStringList& captured() { return lines(); }
void clearCaptured() { lines().clear(); }
void setQuiet(bool on) { g_quiet = on; }
}  // namespace logging

}  // namespace pf
