#pragma once
// Opening a URL with the system ("tel:", web addresses, other apps' schemes). Tests record
// the URLs instead of handing them to the desktop.

#include <QString>
#include <QStringList>

namespace pf::urls {

// Answers whether the URL could be handed on.
bool openURL(const QString& url);
bool canOpenURL(const QString& url);

// Recording mode (tests): URLs are kept in `opened()` and not handed to the desktop.
void setRecording(bool on);
const QStringList& opened();
void clearOpened();

}  // namespace pf::urls
