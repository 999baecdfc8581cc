/*
 * Keeps all of the kit's registrations, access tokens, running sign-in and share bookkeeping in
 * one State behind state(), which the connect calls append to. getUserInfo picks the newest
 * registration usable for sign-in. It then asks the service's userinfo endpoint with a held token,
 * or runs an AuthorizationFlow whose completion stores the new token and then asks for the user; a
 * refused held token is dropped and the platform signs in again once. Sharing merges the content
 * with the platform's unit and posts a multipart form, with the registered key and secret, to
 * "<folder>/share" under the service address; finishShare reports the outcome and sets the
 * status-bar tip.
 */
#include "platform/share/ShareKit.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/MultipartFormData.h"
#include "platform/share/AuthorizationFlow.h"
#include "platform/ui/Image.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/overlays/ActionSheet.h"

#include <QUrl>

#include <map>
#include <memory>

namespace pf {

namespace {

// registrations, secrets and redirects are parallel: index i of each comes from the same add call,
// and signInFor and credentialsFor read secrets[i] and redirects[i] by that index. flow holds at
// most one running sign-in.
struct State {
    std::vector<ShareKit::Registration> registrations;
    std::vector<QString> secrets;  // kept beside the registrations, in memory only
    std::vector<QString> redirects;
    QStringList handled;
    QString service;
    std::map<ShareKit::Platform, QString> tokens;  // access tokens, in memory only
    std::shared_ptr<AuthorizationFlow> flow;
    bool qqClientInstalled = true;
    std::vector<ShareType> lastSheet;
    QString lastTip;
};

// Created on first use; reset assigns a fresh State over it, so every vector, token and the flow
// pointer go at once.
State& state() {
    static State s;
    return s;
}

// All three vectors grow together to keep their indices aligned. A second registration of a
// platform does not replace the first; it is appended, and the backward scans in signInFor and
// credentialsFor find it first.
void add(ShareKit::Platform p, const QString& key, const QString& secret, bool withClient,
         const QString& redirect = QString()) {
    state().registrations.push_back({p, key, withClient});
    state().secrets.push_back(secret);
    state().redirects.push_back(redirect);
}

// For QZone and QQ a numeric key adds a second scheme of "QQ" and the key in upper-case hex,
// padded to 8 digits: key "100" gives "tencent100" and "QQ00000064", key "255" gives "QQ000000FF".
// A key that does not parse as a number gets only the "tencent" scheme.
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
    // Reached only by a value outside the listed enumerators; such a registration has no schemes
    // and never matches in handleOpenURL.
    return {};
}

// The sign-in client of a platform: its folder on the service, credentials and redirect address;
// no value for a platform without sign-in or without credentials.
struct SignIn {
    QString folder;
    QString title;
    QString clientId;
    QString clientSecret;
    QString redirectUri;
};

// Scans from the newest registration back and skips empty keys. QQ signs in with a QZone
// registration, so a connectQQ registration alone never yields a client. Sina Weibo needs a
// non-empty redirect address. WeChat and QZone asked for directly get no value.
std::optional<SignIn> signInFor(ShareKit::Platform platform) {
    const auto& regs = state().registrations;
    for (size_t i = regs.size(); i-- > 0;) {
        const auto& r = regs[i];
        if (r.appKey.isEmpty()) continue;
        if (platform == ShareKit::Platform::QQ && r.platform == ShareKit::Platform::QZone) {
            return SignIn{QStringLiteral("qq"), QStringLiteral("QQ登录"), r.appKey, state().secrets[i],
                          QStringLiteral("tencent%1://auth").arg(r.appKey)};
        }
        if (platform == ShareKit::Platform::SinaWeibo && r.platform == ShareKit::Platform::SinaWeibo &&
            !state().redirects[i].isEmpty()) {
            return SignIn{QStringLiteral("weibo"), QStringLiteral("微博登录"), r.appKey, state().secrets[i],
                          state().redirects[i]};
        }
    }
    return std::nullopt;
}

// Relies on the service address already ending in "/": service "svc/" with folder "qq" and name
// "token" gives "svc/qq/token".
QUrl endpoint(const SignIn& s, const char* name) {
    return QUrl(state().service + s.folder + QLatin1Char('/') + QString::fromLatin1(name));
}

// Posting to the main run loop means the completion never runs inside the call that failed,
// matching the asynchronous success path.
void failSoon(const ShareKit::UserInfoCompletion& completion, const QString& error) {
    runloop::postMain([completion, error] {
        if (completion) completion(false, {}, error);
    });
}

// Declared ahead because requestUserInfo signs in again on a refused token, and authorize's
// completion calls requestUserInfo.
void authorize(ShareKit::Platform platform, const SignIn& s, ShareKit::UserInfoCompletion completion);

// Asks the service for the user of the token; a refused token is forgotten and, when `retry`,
// the platform signs in again.
void requestUserInfo(ShareKit::Platform platform, const SignIn& s, const QString& token, bool retry,
                     ShareKit::UserInfoCompletion completion) {
    URLRequest request;
    request.url = endpoint(s, "userinfo");
    request.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
    request.setValue("Bearer " + token.toUtf8(), "Authorization");
    HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("application/json")});
    // The SignIn is captured by value so a retry still has the folder and credentials after the
    // caller's copy is gone.
    client.send(request, [platform, s, retry, completion](const HttpResponse& response) {
        // A 401 always forgets the token. With retry the request ends here and a new sign-in
        // reports to the same completion. Without retry the response falls through to the decoding
        // below.
        if (response.statusCode == 401) {
            state().tokens.erase(platform);
            if (retry) {
                authorize(platform, s, completion);
                return;
            }
        }
        // No answer when the response failed or the body is not JSON; a missing or empty "uid"
        // then counts as failure. The transport error text is preferred, else "no user".
        const std::optional<Value> answer = response.failed() ? std::nullopt : json::decode(response.body);
        const QString uid = answer ? (*answer)["uid"].toString() : QString();
        if (uid.isEmpty()) {
            if (completion) {
                completion(false, {}, response.error.text.isEmpty() ? QStringLiteral("no user") : response.error.text);
            }
            return;
        }
        if (completion) completion(true, {uid, (*answer)["nickname"].toString()}, QString());
    });
}

void authorize(ShareKit::Platform platform, const SignIn& s, ShareKit::UserInfoCompletion completion) {
    // Only one flow may run; a second request fails through failSoon and leaves the running one
    // untouched.
    if (state().flow) {
        failSoon(completion, QStringLiteral("a sign-in is already running"));
        return;
    }
    AuthorizationFlow::Client client{endpoint(s, "authorize"), endpoint(s, "token"), s.clientId, s.clientSecret,
                                     s.redirectUri, s.title};
    auto flow = std::make_shared<AuthorizationFlow>(
        client, [platform, s, completion](const QString& token, const QString& error) {
            // Clearing the flow first lets the completion, or anything it triggers, start a new
            // sign-in.
            state().flow.reset();
            if (token.isEmpty()) {
                if (completion) completion(false, {}, error);
                return;
            }
            state().tokens[platform] = token;
            // retry is false so a fresh token the service refuses is reported as a failure rather
            // than opening the consent screen again.
            requestUserInfo(platform, s, token, false, completion);
        });
    // Stored before start so currentAuthorization already answers it while the screen is
    // presented.
    state().flow = flow;
    // start calls nothing when it returns false, so the completion is reached only through
    // failSoon here.
    if (!flow->start()) {
        state().flow.reset();
        failSoon(completion, QStringLiteral("no screen to sign in on"));
    }
}

}  // namespace

void ShareKit::connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri) {
    add(Platform::SinaWeibo, appKey, appSecret, false, redirectUri);
}

void ShareKit::connectSinaWeiboWithClient(const QString& appKey, const QString& appSecret, const QString& redirectUri) {
    add(Platform::SinaWeibo, appKey, appSecret, true, redirectUri);
}

void ShareKit::connectWeChat(const QString& appId, const QString& appSecret) {
    add(Platform::WeChat, appId, appSecret, true);
}

void ShareKit::connectQZone(const QString& appKey, const QString& appSecret) {
    add(Platform::QZone, appKey, appSecret, false);
}

void ShareKit::connectQQ(const QString& qzoneAppKey) { add(Platform::QQ, qzoneAppKey, QString(), true); }

// Matching is case-insensitive against every scheme of every registration; a URL is recorded once
// and true returned at the first match. A URL without a scheme is never taken.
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

void ShareKit::setServiceAddress(const QString& address) {
    state().service = address;
    // "svc" becomes "svc/", "svc/" stays, and an empty address stays empty, which getUserInfo and
    // shareContent treat as no service.
    if (!address.isEmpty() && !address.endsWith(QLatin1Char('/'))) state().service += QLatin1Char('/');
}

QString ShareKit::serviceAddress() { return state().service; }

// The registration check comes before the address check, so an unregistered platform reports that
// even with no address set.
void ShareKit::getUserInfo(Platform platform, UserInfoCompletion completion) {
    const std::optional<SignIn> s = signInFor(platform);
    if (!s) {
        failSoon(completion, QStringLiteral("the platform is not registered for sign-in"));
        return;
    }
    if (state().service.isEmpty()) {
        failSoon(completion, QStringLiteral("no sign-in service address"));
        return;
    }
    auto token = state().tokens.find(platform);
    if (token != state().tokens.end()) {
        // retry is true only for a held token, since it may have expired and a sign-in can replace
        // it.
        requestUserInfo(platform, *s, token->second, true, std::move(completion));
    } else {
        authorize(platform, *s, std::move(completion));
    }
}

bool ShareKit::hasAuthorized(Platform platform) { return state().tokens.count(platform) > 0; }

// Forgets the token only; a sign-in already running goes on and stores its token when it ends.
void ShareKit::cancelAuthorization(Platform platform) { state().tokens.erase(platform); }

AuthorizationFlow* ShareKit::currentAuthorization() { return state().flow.get(); }

bool ShareKit::isQQApiAvailable() {
    // The device setting is checked first; then any QQ registration made with the client library
    // and a non-empty key suffices.
    if (!state().qqClientInstalled) return false;
    for (const auto& r : state().registrations) {
        if (r.platform == Platform::QQ && r.withClientLibrary && !r.appKey.isEmpty()) return true;
    }
    return false;
}

void ShareKit::setQQClientInstalled(bool installed) { state().qqClientInstalled = installed; }

const std::vector<ShareKit::Registration>& ShareKit::registrations() { return state().registrations; }
QStringList ShareKit::handledURLs() { return state().handled; }

// ---- sharing --------------------------------------------------------------------------------

ShareImage ShareImage::jpeg(const Image& image, double quality) {
    // A null image gives an empty ShareImage, which isNull and is left out of the share form.
    if (image.isNull()) return {};
    return {image.jpegData(quality), QStringLiteral("image/jpeg")};
}

ShareImage ShareImage::png(const Image& image) {
    if (image.isNull()) return {};
    return {image.pngData(), QStringLiteral("image/png")};
}

// Each field takes the unit's value when given, else the content's. Text falls back twice: content
// "" with defaultContent "hi" and no unit text gives "hi", while a unit text given as "" stays "".
// comment, summary, thumbImage and mediaTypeCode come only from the unit. image and type always
// end with a value, possibly a null image.
ShareUnit ShareContent::resolved(ShareType type) const {
    ShareUnit out;
    auto it = units.find(type);
    const ShareUnit unit = it == units.end() ? ShareUnit{} : it->second;
    out.mediaTypeCode = unit.mediaTypeCode;
    out.content = unit.content.value_or(content.isEmpty() ? defaultContent : content);
    out.title = unit.title.value_or(title);
    out.url = unit.url.value_or(url);
    out.description = unit.description.value_or(description);
    out.comment = unit.comment;
    out.summary = unit.summary;
    out.image = unit.image.value_or(image);
    out.thumbImage = unit.thumbImage;
    out.type = unit.type.value_or(mediaType);
    return out;
}

namespace {

struct Credentials {
    QString key;
    QString secret;
};

// The registered credentials a platform shares with, or none.
std::optional<Credentials> credentialsFor(ShareType type) {
    ShareKit::Platform wanted;
    switch (type) {
    case ShareType::SinaWeibo: wanted = ShareKit::Platform::SinaWeibo; break;
    case ShareType::QQSpace:
    case ShareType::QQ: wanted = ShareKit::Platform::QZone; break;  // QQ shares with the QZone application
    case ShareType::WeixinSession:
    case ShareType::WeixinTimeline: wanted = ShareKit::Platform::WeChat; break;
    default: return std::nullopt;
    }
    const auto& regs = state().registrations;
    for (size_t i = regs.size(); i-- > 0;) {
        if (regs[i].platform == wanted && !regs[i].appKey.isEmpty()) return Credentials{regs[i].appKey, state().secrets[i]};
    }
    return std::nullopt;
}

QString mediaTypeName(PublishContentMediaType type) {
    switch (type) {
    case PublishContentMediaType::Text: return QStringLiteral("text");
    case PublishContentMediaType::Image: return QStringLiteral("image");
    case PublishContentMediaType::News: return QStringLiteral("news");
    case PublishContentMediaType::Music: return QStringLiteral("music");
    case PublishContentMediaType::Video: return QStringLiteral("video");
    }
    return QStringLiteral("text");
}

QString fileNameOf(const ShareImage& image, const QString& stem) {
    // Any MIME type but "image/png", an empty one included, gets ".jpg".
    return stem + (image.mimeType == QLatin1String("image/png") ? QStringLiteral(".png") : QStringLiteral(".jpg"));
}

void finishShare(ShareType type, ResponseState outcome, const QString& error, bool tips, const ShareResult& result) {
    // The tip is only touched when tips were asked for, replacing the "分享中..." set before sending.
    if (tips) {
        state().lastTip = outcome == ResponseState::Success  ? QStringLiteral("分享成功")
                          : outcome == ResponseState::Cancel ? QStringLiteral("取消分享")
                                                             : QStringLiteral("分享失败");
    }
    if (result) result(type, outcome, error);
}

// The sheet's answer: keeps what a choice needs while the sheet is on show.
class ShareSheetAnswer : public ActionSheetDelegate {
public:
    std::vector<ShareType> platforms;
    ShareContent content;
    AuthOptions authOptions;
    bool tips = false;
    ShareResult result;

    // Any index outside the platform list counts as cancel. Cancel is posted to the main run loop,
    // naming the first offered platform, or SinaWeibo when none was offered.
    void actionSheetClickedButtonAtIndex(ActionSheet& sheet, int index) override {
        if (index >= 0 && index < static_cast<int>(platforms.size())) {
            ShareKit::shareContent(platforms[index], content, authOptions, tips, result);
        } else {
            const ShareType first = platforms.empty() ? ShareType::SinaWeibo : platforms.front();
            ShareResult r = result;
            runloop::postMain([first, r] {
                if (r) r(first, ResponseState::Cancel, QString());
            });
        }
    }
};

}  // namespace

// Returns the types as given, in order and with any duplicates.
std::vector<ShareType> ShareKit::getShareListWithType(std::initializer_list<ShareType> types) { return types; }

QString ShareKit::nameOfShareType(ShareType type) {
    switch (type) {
    case ShareType::SinaWeibo: return QStringLiteral("新浪微博");
    case ShareType::TencentWeibo: return QStringLiteral("腾讯微博");
    case ShareType::QQSpace: return QStringLiteral("QQ空间");
    case ShareType::WeixinSession: return QStringLiteral("微信好友");
    case ShareType::WeixinTimeline: return QStringLiteral("微信朋友圈");
    case ShareType::QQ: return QStringLiteral("QQ");
    }
    return QString();
}

QString ShareKit::folderOfShareType(ShareType type) {
    switch (type) {
    case ShareType::SinaWeibo: return QStringLiteral("weibo");
    case ShareType::TencentWeibo: return QStringLiteral("tweibo");
    case ShareType::QQSpace: return QStringLiteral("qzone");
    case ShareType::WeixinSession:
    case ShareType::WeixinTimeline: return QStringLiteral("wechat");
    case ShareType::QQ: return QStringLiteral("qq");
    }
    return QString();
}

ActionSheet* ShareKit::showShareActionSheet(ViewController* container, const std::vector<ShareType>& shareList,
                                            const ShareContent& content, bool statusBarTips,
                                            const AuthOptions& authOptions, const ShareOptions* shareOptions,
                                            ShareResult result) {
    if (!container || !container->view()) return nullptr;
    // A non-empty one-key list from the options replaces the given list entirely.
    const std::vector<ShareType>& list =
        shareOptions && !shareOptions->oneKeyShareList.empty() ? shareOptions->oneKeyShareList : shareList;
    auto answer = std::make_shared<ShareSheetAnswer>();
    for (ShareType t : list) {
        // QQ is dropped when hidden by the options or when its client interface cannot be used;
        // the WeChat scenes only by their options.
        if (t == ShareType::QQ && ((shareOptions && shareOptions->qqButtonHidden) || !isQQApiAvailable())) continue;
        if (t == ShareType::WeixinSession && shareOptions && shareOptions->wxSessionButtonHidden) continue;
        if (t == ShareType::WeixinTimeline && shareOptions && shareOptions->wxTimelineButtonHidden) continue;
        answer->platforms.push_back(t);
    }
    answer->content = content;
    answer->authOptions = authOptions;
    answer->tips = statusBarTips;
    answer->result = std::move(result);
    QStringList titles;
    for (ShareType t : answer->platforms) titles << nameOfShareType(t);
    // The sheet gets only a raw pointer to its delegate; the association below is what keeps the
    // answer alive while the sheet is shown.
    auto sheet = std::make_shared<ActionSheet>(shareOptions ? shareOptions->title : QString(), answer.get(),
                                               QStringLiteral("取消"), QString(), titles);
    // The sheet holds its answer: both go together, however the sheet is dismissed.
    sheet->associated(QStringLiteral("share answer")) = std::shared_ptr<ShareSheetAnswer>(answer);
    // Records what is offered, after filtering and in sheet order.
    state().lastSheet = answer->platforms;
    sheet->showInView(container->view());
    return sheet.get();
}

void ShareKit::shareContent(ShareType type, const ShareContent& content, const AuthOptions&, bool statusBarTips,
                            ShareResult result) {
    const std::optional<Credentials> credentials = credentialsFor(type);
    // A missing registration is reported in preference to a missing service address; either
    // failure is posted, so the result never runs inside this call.
    if (!credentials || state().service.isEmpty()) {
        const QString why = credentials ? QStringLiteral("no share service address")
                                        : QStringLiteral("the platform is not registered for sharing");
        runloop::postMain([type, why, statusBarTips, result] {
            finishShare(type, ResponseState::Fail, why, statusBarTips, result);
        });
        return;
    }
    if (statusBarTips) state().lastTip = QStringLiteral("分享中...");
    // The resolved unit always has text, title, address, description and type set; the value_or
    // calls below only guard the optionals.
    const ShareUnit unit = content.resolved(type);
    Dictionary fields;
    fields.set(QStringLiteral("client_id"), Value(credentials->key));
    fields.set(QStringLiteral("client_secret"), Value(credentials->secret));
    // Only the WeChat scenes send "scene", which tells the timeline from a session.
    if (type == ShareType::WeixinSession || type == ShareType::WeixinTimeline) {
        fields.set(QStringLiteral("scene"),
                   Value(type == ShareType::WeixinTimeline ? QStringLiteral("timeline") : QStringLiteral("session")));
    }
    fields.set(QStringLiteral("text"), Value(unit.content.value_or(QString())));
    fields.set(QStringLiteral("title"), Value(unit.title.value_or(QString())));
    fields.set(QStringLiteral("url"), Value(unit.url.value_or(QString())));
    fields.set(QStringLiteral("description"), Value(unit.description.value_or(QString())));
    fields.set(QStringLiteral("media_type"), Value(mediaTypeName(unit.type.value_or(PublishContentMediaType::Text))));
    // Unit-only fields are sent only when given, so the service can tell absent from empty.
    if (unit.mediaTypeCode) fields.set(QStringLiteral("media_type_code"), Value(QString::number(*unit.mediaTypeCode)));
    if (unit.comment) fields.set(QStringLiteral("comment"), Value(*unit.comment));
    if (unit.summary) fields.set(QStringLiteral("summary"), Value(*unit.summary));
    // A null image or thumbnail stays out of the form: the part builder appends only those with
    // data.
    const ShareImage image = unit.image.value_or(ShareImage{});
    const ShareImage thumb = unit.thumbImage.value_or(ShareImage{});
    HttpClient client;
    // Unlike the userinfo request, which accepts only JSON, no acceptable content types are set
    // here.
    client.setAcceptableContentTypes(std::nullopt);
    client.POST(
        state().service + folderOfShareType(type) + QStringLiteral("/share"), fields,
        [image, thumb](MultipartFormData& form) {
            if (!image.isNull()) {
                form.appendPartWithFileData(image.data, QStringLiteral("image"), fileNameOf(image, QStringLiteral("share")),
                                            image.mimeType);
            }
            if (!thumb.isNull()) {
                form.appendPartWithFileData(thumb.data, QStringLiteral("thumb"), fileNameOf(thumb, QStringLiteral("thumb")),
                                            thumb.mimeType);
            }
        },
        [type, statusBarTips, result](const HttpResponse& response) {
            // Success needs both a response that did not fail and a 2xx status; a 3xx counts as
            // failure.
            const bool ok = !response.failed() && response.statusCode >= 200 && response.statusCode < 300;
            QString error;
            if (!ok) {
                const std::optional<Value> answer = json::decode(response.body);
                // The reason comes from the body's "error" first, then the transport error text,
                // then the status: a 500 with an empty body and no error text gives "HTTP 500".
                error = answer ? (*answer)["error"].toString() : QString();
                if (error.isEmpty()) error = response.error.text;
                if (error.isEmpty()) error = QStringLiteral("HTTP %1").arg(response.statusCode);
            }
            finishShare(type, ok ? ResponseState::Success : ResponseState::Fail, error, statusBarTips, result);
        });
}

std::vector<ShareType> ShareKit::lastSheetPlatforms() { return state().lastSheet; }

QString ShareKit::lastStatusBarTip() { return state().lastTip; }

// Drops registrations, secrets, tokens, handled URLs, the tip and the running flow pointer
// together.
void ShareKit::reset() { state() = State(); }

}  // namespace pf
