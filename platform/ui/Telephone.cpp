/*
 * Reads the number from a "tel:" URL and, once installDesktopCalls has registered the handler,
 * shows that number in an alert with desktopMessage instead of placing a call.
 */
#include "platform/ui/Telephone.h"

#include "platform/foundation/UrlOpener.h"
#include "platform/ui/overlays/AlertView.h"

namespace pf::telephone {

QString numberOf(const QUrl& url) {
    // The scheme test ignores case, so "TEL:" also passes, and percent escapes in the path are
    // decoded.
    if (url.scheme().compare(QLatin1String("tel"), Qt::CaseInsensitive) != 0) return {};
    return url.path(QUrl::FullyDecoded).trimmed();
}

void installDesktopCalls() {
    urls::setSchemeHandler(QStringLiteral("tel"), [](const QUrl& url) {
        const QString number = numberOf(url);
        if (number.isEmpty()) return false;
        auto alert = std::make_shared<AlertView>(number, QString::fromUtf8(desktopMessage), nullptr, QStringLiteral("好"));
        alert->show();
        return true;
    });
}

}  // namespace pf::telephone
