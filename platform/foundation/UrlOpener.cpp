/*
 * Decides whether a URL may be opened and where it goes. canOpenURL accepts a valid URL whose
 * lower-cased scheme is in a fixed system list or in the installed-app list. openURL then either
 * records the URL in recording mode, passes it to a registered scheme handler, or hands it to
 * QDesktopServices. Handlers, installed schemes and the log live in function-local statics shared
 * by every caller, always keyed lower-case, so "TEL:" and "tel:" reach the same handler.
 */
#include "platform/foundation/UrlOpener.h"

#include <QDesktopServices>
#include <QHash>

namespace pf::urls {

namespace {
bool g_recording = false;
QStringList& log() {
    static QStringList l;
    return l;
}
QHash<QString, SchemeHandler>& handlers() {
    static QHash<QString, SchemeHandler> h;
    return h;
}
QStringList& installed() {
    static QStringList l;
    return l;
}
}  // namespace

void setSchemeHandler(const QString& scheme, SchemeHandler handler) {
    // An empty std::function erases the entry rather than storing a handler that cannot be called.
    if (handler) handlers().insert(scheme.toLower(), std::move(handler));
    else handlers().remove(scheme.toLower());
}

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
    // Recording is checked after canOpenURL, so in tests a URL with an unknown scheme is neither
    // logged nor reported as opened.
    if (g_recording) {
        log().append(url);
        return true;
    }
    const QUrl u(url);
    const auto handler = handlers().constFind(u.scheme().toLower());
    // The handler's answer is returned as is; a handler that answers false does not fall back to
    // the desktop.
    if (handler != handlers().constEnd()) return (*handler)(u);
    return QDesktopServices::openUrl(u);
}

void setRecording(bool on) { g_recording = on; }
const QStringList& opened() { return log(); }
void clearOpened() { log().clear(); }

}  // namespace pf::urls
