#pragma once
// Opening a URL with the system ("tel:", web addresses, other apps' schemes). Tests record
// the URLs instead of handing them on. Otherwise a scheme with a handler of its own goes to it
// (on the desktop, "tel:" shows the number: see platform/ui/Telephone.h), anything else to the
// desktop.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace pf::urls {

// Answers whether the URL could be handed on. The system opens web, mail, telephone, message and
// file addresses; another scheme only when an app for it is installed (below).
bool openURL(const QString& url);
bool canOpenURL(const QString& url);

// What opening a URL of the scheme does in place of the desktop; answers whether it was handled.
// An empty handler removes the scheme's handler.
using SchemeHandler = std::function<bool(const QUrl& url)>;
void setSchemeHandler(const QString& scheme, SchemeHandler handler);

// The schemes of the other apps on the device (a setting; none by default), e.g. "weixin".
void setInstalledAppSchemes(const QStringList& schemes);
const QStringList& installedAppSchemes();

// Recording mode (tests): URLs are kept in `opened()` and not handed to the desktop.
void setRecording(bool on);
const QStringList& opened();
void clearOpened();

}  // namespace pf::urls
