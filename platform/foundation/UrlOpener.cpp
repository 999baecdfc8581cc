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
QStringList& installed() {
    static QStringList l;
    return l;
}
}  // namespace

bool canOpenURL(const QString& url) {
    const QUrl u(url);
    if (!u.isValid() || u.scheme().isEmpty()) return false;
    static const QStringList system{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                    QStringLiteral("tel"),  QStringLiteral("sms"),   QStringLiteral("file")};
    const QString scheme = u.scheme().toLower();
    return system.contains(scheme) || installed().contains(scheme);
}

void setInstalledAppSchemes(const QStringList& schemes) {
    installed().clear();
    for (const QString& s : schemes) {
        const QString scheme = s.trimmed().toLower().remove(QStringLiteral("://"));
        if (!scheme.isEmpty()) installed().append(scheme);
    }
}

const QStringList& installedAppSchemes() { return installed(); }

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
