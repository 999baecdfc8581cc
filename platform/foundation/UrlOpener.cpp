#include "platform/foundation/UrlOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace pf::urls {

namespace {
bool g_recording = false;
QStringList& log() {
    static QStringList l;
    return l;
}
}  // namespace

bool canOpenURL(const QString& url) {
    const QUrl u(url);
    return u.isValid() && !u.scheme().isEmpty();
}

bool openURL(const QString& url) {
    if (!canOpenURL(url)) return false;
    if (g_recording) {
        log().append(url);
        return true;
    }
    return QDesktopServices::openUrl(QUrl(url));
}

void setRecording(bool on) { g_recording = on; }
const QStringList& opened() { return log(); }
void clearOpened() { log().clear(); }

}  // namespace pf::urls
