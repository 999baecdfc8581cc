#include "src/net/WebHttpService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/LCHTTPRequestSerializer.h"
#include "src/net/RequestOverlay.h"
#include "src/store/BaseDao.h"
#include "src/store/DomainClass.h"

#include <QUrl>

namespace {

const QString kNoNetworkText = QStringLiteral("请检查你的网络");
const QString kServerBusyText = QStringLiteral("服务器繁忙");

using Weak = std::weak_ptr<pf::ViewController>;

// A decoded answer body: no value with `failed` when the body is not JSON; no value without it for
// an empty body (or one blank), which the decoder reads as nothing.
struct Decoded {
    std::optional<pf::Value> value;
    bool failed = false;
    QString error;
};

Decoded decodeBody(const QByteArray& body) {
    Decoded d;
    if (body.isEmpty() || body == " ") return d;
    d.value = pf::json::decode(body, &d.error);
    d.failed = !d.value;
    return d;
}

pf::HttpError undecodable(const QString& reason) {
    return {pf::HttpError::Kind::Undecodable, QStringLiteral("The answer is not JSON: ") + reason};
}

bool networkReachable() {
    const QString host = SysConfig::getValue(WebHttpService::kReachabilityHostKey).toString();
    return pf::Reachability::reachabilityWithHostName(host)->currentReachabilityStatus() !=
           pf::Reachability::Status::NotReachable;
}

// The first parameter key that makes the call an image upload, or none.
std::optional<QString> imageKey(const pf::Dictionary& parameters) {
    for (const auto& [key, value] : parameters) {
        if (key.startsWith(QLatin1String("Image:")) || key.startsWith(QLatin1String("image:"))) return key;
    }
    return std::nullopt;
}

pf::HttpClient contentClient() {
    pf::HttpClient client;
    client.setRequestSerializer(std::make_shared<LCHTTPRequestSerializer>());
    client.setAcceptableContentTypes(WebHttpService::acceptableContentTypes());
    return client;
}

void failPost(const pf::HttpResponse& response, const pf::HttpError& error, const Weak& target,
              const WebHttpService::Success& success, const WebHttpService::Failure& failure) {
    const auto text = response.bodyText();
    if (success) success(text ? pf::Value(*text) : pf::Value());
    RequestOverlay::hideLoading(target);
    if (failure) {
        failure(response, error);
    } else if (auto screen = target.lock()) {
        RequestOverlay::showToast(screen, kServerBusyText);
    }
}

void formPost(const QString& address, const pf::Dictionary& parameters, const Weak& target,
              const DomainClass* resultClass, bool addOrUpdate, WebHttpService::Success success,
              WebHttpService::Failure failure) {
    contentClient().POST(address, parameters, [=](const pf::HttpResponse& response) {
        if (response.failed()) {
            failPost(response, response.error, target, success, failure);
            return;
        }
        const Decoded decoded = decodeBody(response.body);
        if (decoded.failed) {
            failPost(response, undecodable(decoded.error), target, success, failure);
            return;
        }
        if (decoded.value && decoded.value->isDictionary()) {
            WebHttpService::responseData(*decoded.value, resultClass, addOrUpdate, success);
        } else if (decoded.value && decoded.value->isArray()) {
            if (success) success(*decoded.value);
        }
        RequestOverlay::hideLoading(target);
    });
}

void imageUpload(const QString& address, const pf::Dictionary& parameters, const QString& key, const Weak& target,
                 WebHttpService::Success success, WebHttpService::Failure failure) {
    const QByteArray image = parameters.value(key).toBytes();
    auto addImage = [key, image](pf::MultipartFormData& form) {
        form.appendPartWithFileData(image, key, QStringLiteral("upload.jpeg"), QStringLiteral("image/jpeg"));
    };
    contentClient().POST(address, parameters, addImage, [=](const pf::HttpResponse& response) {
        const Decoded decoded = response.failed() ? Decoded{} : decodeBody(response.body);
        if (response.failed() || decoded.failed) {
            if (failure) failure(response, response.failed() ? response.error : undecodable(decoded.error));
        } else if (decoded.value && decoded.value->isDictionary()) {
            const pf::Value& answer = *decoded.value;
            const bool ok = answer["result"].isString() && answer["result"].toString() == QLatin1String("success");
            if (success) success(ok ? answer["data"] : pf::Value());
        }
        RequestOverlay::hideLoading(target);
    });
}

}  // namespace

const QString WebHttpService::kReachabilityHostKey = QStringLiteral("Reachability Host");

const QSet<QString>& WebHttpService::acceptableContentTypes() {
    static const QSet<QString> types{"text/html",       "application/json", "text/json",
                                     "text/plain",      "text/javascript",  "application/javascript"};
    return types;
}

void WebHttpService::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    postWithUrl(url, parameters, std::move(success), Failure());
}

void WebHttpService::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure) {
    postTarget(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void WebHttpService::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                                const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure) {
    if (!networkReachable()) {
        if (target) RequestOverlay::showToast(target, kNoNetworkText);
        return;
    }
    const QString api = SysConfig::getAPI();
    const QString address = isNotEmpty(pf::Value(url)) ? api + url : api;
    printfUrlInfo(parameters, address);
    if (target) RequestOverlay::showLoading(target);

    const Weak weakTarget = target;
    if (const auto key = imageKey(parameters)) {
        imageUpload(address, parameters, *key, weakTarget, std::move(success), std::move(failure));
        return;
    }
    formPost(address, parameters, weakTarget, resultClass, addOrUpdate, std::move(success), std::move(failure));
}

void WebHttpService::responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                                  const Success& success) {
    if (!resultClass) {
        if (success) success(answer);
        return;
    }
    if (!answer.isArray()) return;
    pf::Array records;
    for (const pf::Value& element : answer.toArray()) {
        std::shared_ptr<BaseDomain> record =
            resultClass->dicToMaker() ? resultClass->dicToMaker()(element) : resultClass->make();
        if (!record) continue;
        for (const auto& [key, value] : element.toDictionary()) {
            record->setValue(key == QLatin1String("id") ? QStringLiteral("sid") : key, value);
        }
        if (addOrUpdate) BaseDao::addOrUpdateEntity(record);
        records.emplace_back(std::shared_ptr<pf::Object>(std::move(record)));
    }
    if (addOrUpdate) BaseDao::save();
    if (success) success(pf::Value(std::move(records)));
}

void WebHttpService::postAppleRequestWithUrl(const QString& url, const Target& target,
                                             const pf::Dictionary& parameters, Success success, Failure) {
    if (target) RequestOverlay::showLoading(target);
    // Each key and value is encoded on its own, so "&", "=", "#", "+" and "%" in a value arrive as sent.
    const QString address = url + QString::fromLatin1(pf::HTTPRequestSerializer::queryString(parameters));
    pf::URLRequest request;
    request.url = QUrl(address, QUrl::TolerantMode);
    const Weak weakTarget = target;
    pf::HttpClient::sendAsynchronousRequest(request, [weakTarget, success](const pf::HttpResponse& response) {
        const QString text = JSONString(QString::fromUtf8(response.body));
        QString error;
        const std::optional<pf::Value> value = pf::json::decode(text.toUtf8(), &error);
        RequestOverlay::hideLoading(weakTarget);
        if (!value) {
            pf::log(QStringLiteral("JSON parse error: %1").arg(error));
            return;
        }
        if (success) success(*value);
    });
}

QString WebHttpService::JSONString(const QString& text) { return QString(text); }

void WebHttpService::printfUrlInfo(const pf::Dictionary& parameters, const QString& url) {
    if (!parameters.isEmpty()) return;
    pf::log(QStringLiteral("URL:---------        %1       ----------").arg(url));
}

void WebHttpService::postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure) {
    pf::HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/plain")});
    const QByteArray json = pf::json::encode(body, true);
    auto addBody = [json](pf::MultipartFormData& form) { form.appendPartWithHeaders({}, json); };
    client.POST(url, pf::Dictionary(), addBody, [success, failure](const pf::HttpResponse& response) {
        const Decoded decoded = response.failed() ? Decoded{} : decodeBody(response.body);
        if (response.failed() || decoded.failed) {
            if (failure) failure(response, response.failed() ? response.error : undecodable(decoded.error));
            return;
        }
        if (decoded.value && decoded.value->isDictionary() && success) success(*decoded.value);
    });
}
