#include "platform/share/ShareKit.h"

#include <QUrl>

namespace pf {

namespace {

struct State {
    std::vector<ShareKit::Registration> registrations;
    std::vector<QString> secrets;  // kept beside the registrations, in memory only
    QStringList handled;
};

State& state() {
    static State s;
    return s;
}

void add(ShareKit::Platform p, const QString& key, const QString& secret, bool withClient) {
    state().registrations.push_back({p, key, withClient});
    state().secrets.push_back(secret);
}

QStringList schemesOf(const ShareKit::Registration& r) {
    switch (r.platform) {
    case ShareKit::Platform::SinaWeibo: return {QStringLiteral("wb") + r.appKey};
    case ShareKit::Platform::WeChat: return {r.appKey};
    case ShareKit::Platform::QZone:
    case ShareKit::Platform::QQ: {
        bool ok = false;
        const qulonglong n = r.appKey.toULongLong(&ok);
        QStringList s{QStringLiteral("tencent") + r.appKey};
        if (ok) s << QStringLiteral("QQ") + QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toUpper();
        return s;
    }
    }
    return {};
}

}  // namespace

void ShareKit::connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString&) {
    add(Platform::SinaWeibo, appKey, appSecret, false);
}

void ShareKit::connectSinaWeiboWithClient(const QString& appKey, const QString& appSecret, const QString&) {
    add(Platform::SinaWeibo, appKey, appSecret, true);
}

void ShareKit::connectWeChat(const QString& appId, const QString& appSecret) {
    add(Platform::WeChat, appId, appSecret, true);
}

void ShareKit::connectQZone(const QString& appKey, const QString& appSecret) {
    add(Platform::QZone, appKey, appSecret, false);
}

void ShareKit::connectQQ(const QString& qzoneAppKey) { add(Platform::QQ, qzoneAppKey, QString(), true); }

bool ShareKit::handleOpenURL(const QString& url) {
    const QString scheme = QUrl(url).scheme();
    if (scheme.isEmpty()) return false;
    for (const auto& r : state().registrations) {
        for (const QString& s : schemesOf(r)) {
            if (s.compare(scheme, Qt::CaseInsensitive) == 0) {
                state().handled << url;
                return true;
            }
        }
    }
    return false;
}

bool ShareKit::handleOpenURL(const QString& url, const QString&, const QString&) { return handleOpenURL(url); }

const std::vector<ShareKit::Registration>& ShareKit::registrations() { return state().registrations; }
QStringList ShareKit::handledURLs() { return state().handled; }

void ShareKit::reset() { state() = State(); }

}  // namespace pf
