/*
 * Joins an image-server base from configuration with a relative path and hands the address, with
 * an optional placeholder, to the platform's remote-image loader. The path-based setters read "Web
 * IMG" on every call, so a changed setting takes effect on the next load.
 */
#include "src/widgets/UIImageView+AFNLocal.h"

#include "platform/net/RemoteImageLoader.h"
#include "src/config/SysConfig.h"

#include <QRegularExpression>

QString imageUrlForPath(const QString& base, const QString& path) {
    // A scheme is a letter, then letters, digits, "+", "." or "-", then "://".
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (scheme.match(path).hasMatch()) return path;
    QString head = base;
    // Trailing slashes go, but never the "//" that follows the base's scheme.
    while (head.endsWith('/') && !head.endsWith(QStringLiteral("://"))) head.chop(1);
    QString tail = path;
    while (tail.startsWith('/')) tail.remove(0, 1);
    if (head.endsWith(QStringLiteral("://"))) return head + tail;
    return head + '/' + tail;
}

void setImageWithUrlString(pf::ImageView& view, const QString& path, std::shared_ptr<pf::Image> placeholder) {
    const QString base = SysConfig::getValue(QStringLiteral("Web IMG")).toString();
    pf::setImageWithURL(view, imageUrlForPath(base, path), std::move(placeholder));
}

void setImageWithUrlString(pf::ImageView& view, const QString& path) { setImageWithUrlString(view, path, nullptr); }

void setImageWithUrlStringUnAppendingUrl(pf::ImageView& view, const QString& url, const QString& placeholderName) {
    pf::setImageWithURL(view, url, pf::Image::named(placeholderName));
}
