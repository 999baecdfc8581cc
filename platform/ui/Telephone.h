#pragma once
// Telephone calls. Apps place a call by opening a "tel:" URL (pf::urls::openURL); tests record it
// like any URL. A desktop cannot call, so there the URL shows an alert with the number instead.

#include <QString>
#include <QUrl>

namespace pf::telephone {

// The number of a "tel:" URL as written, or "" (another scheme, or no number).
QString numberOf(const QUrl& url);

// Makes "tel:" URLs show the alert; answers false for one without a number.
void installDesktopCalls();

// The alert's message under the number.
inline constexpr const char* desktopMessage = "这台设备不能拨打电话";

}  // namespace pf::telephone
