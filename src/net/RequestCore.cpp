/*
 * Sends the app's form POSTs and JSON GETs and decodes their answers. post checks the network,
 * logs the request and shows the loading overlay. It then chooses an image upload when a parameter
 * key starts with "Image:" or "image:", and a plain form post otherwise; each path hides the
 * overlay once the answer is in. The per-client Rules decide the accepted content types, whether
 * arrays and a failed post's raw text reach the success callback, and the log hook. failureOf and
 * failedOf convert between the two failure-callback shapes, so one network check serves both.
 */
#include "src/net/RequestCore.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "src/config/SysConfig.h"
#include "src/net/LCHTTPRequestSerializer.h"
#include "src/net/RequestOverlay.h"

#include <QUrl>

namespace {

const QString kNoNetworkText = QStringLiteral("请检查你的网络");
const QString kServerBusyText = QStringLiteral("服务器繁忙");

using Weak = std::weak_ptr<pf::ViewController>;
using Rules = RequestCore::Rules;

// A POST answer must be an object or an array at the top level. A bare number or string counts as
// a decoding failure.
constexpr RequestCore::TopLevel kPostAnswer = RequestCore::TopLevel::ObjectOrArray;

// The first parameter key that makes the call an image upload, or none.
std::optional<QString> imageKey(const pf::Dictionary& parameters) {
    // The first matching key in the dictionary's iteration order wins. The whole dictionary is
    // still passed to POST as form fields.
    for (const auto& [key, value] : parameters) {
        if (key.startsWith(QLatin1String("Image:")) || key.startsWith(QLatin1String("image:"))) return key;
    }
    return std::nullopt;
}

// Each client gets a fresh LCHTTPRequestSerializer, so every POST has the 20-second time-out and
// ignores local cache data.
pf::HttpClient client(const Rules& rules) {
    pf::HttpClient client;
    client.setRequestSerializer(std::make_shared<LCHTTPRequestSerializer>());
    client.setAcceptableContentTypes(rules.acceptableContentTypes);
    return client;
}

void failPost(const Rules& rules, const pf::HttpResponse& response, const pf::HttpError& error, const Weak& target,
              const RequestCore::Success& success, const RequestCore::Failure& failure) {
    // When handsOnRawText is set, the success callback gets the body as text before the failure is
    // reported (an empty Value when there is no text), so one post can reach both callbacks.
    if (rules.handsOnRawText && success) {
        const auto text = response.bodyText();
        success(text ? pf::Value(*text) : pf::Value());
    }
    RequestOverlay::hideLoading(target);
    // A failure callback takes the place of the toast. The toast needs the screen to still exist,
    // so a screen that has closed meanwhile gets nothing.
    if (failure) {
        failure(response, error);
    } else if (auto screen = target.lock()) {
        RequestOverlay::showToast(screen, kServerBusyText);
    }
}

void formPost(const Rules& rules, const QString& address, const pf::Dictionary& parameters, const Weak& target,
              const DomainClass* resultClass, bool addOrUpdate, RequestCore::Success success,
              RequestCore::Failure failure) {
    const bool handsOnArrays = rules.handsOnArrays;
    // The completion captures copies of the rules, the callbacks and the weak target. A weak_ptr
    // does not own the screen, so a pending request does not keep it alive.
    client(rules).POST(address, parameters, [=](const pf::HttpResponse& response) {
        if (response.failed()) {
            failPost(rules, response, response.error, target, success, failure);
            return;
        }
        const RequestCore::Decoded decoded = RequestCore::decodeBody(response.body, kPostAnswer);
        if (decoded.failed) {
            failPost(rules, response, RequestCore::undecodable(decoded.error), target, success, failure);
            return;
        }
        bool handedOn = false;
        if (decoded.value && decoded.value->isDictionary()) {
            WebHttpService::responseData(*decoded.value, resultClass, addOrUpdate, success);
            // With a result class, handedOn stays false, so a given failure callback runs after
            // responseData as well.
            handedOn = resultClass == nullptr;
        } else if (decoded.value && decoded.value->isArray() && handsOnArrays) {
            if (success) success(*decoded.value);
            handedOn = true;
        }
        RequestOverlay::hideLoading(target);
        if (!handedOn && failure) {
            // A decode that gives no value without failing reports emptyAnswer. A value of the
            // wrong kind, such as an array the rules keep back, reports lacking.
            failure(response, decoded.value ? requestfailure::lacking(QStringLiteral("the kind of value asked"))
                                            : requestfailure::emptyAnswer());
        }
    });
}

void imageUpload(const Rules& rules, const QString& address, const pf::Dictionary& parameters, const QString& key,
                 const Weak& target, RequestCore::Success success, RequestCore::Failure failure) {
    // The parameter is read as raw bytes and sent as a JPEG file part named after its key, with
    // the file name "upload.jpeg".
    const QByteArray image = parameters.value(key).toBytes();
    auto addImage = [key, image](pf::MultipartFormData& form) {
        form.appendPartWithFileData(image, key, QStringLiteral("upload.jpeg"), QStringLiteral("image/jpeg"));
    };
    client(rules).POST(address, parameters, addImage, [=](const pf::HttpResponse& response) {
        // A failed transfer skips decoding; the check that follows reports the transfer error
        // itself.
        const RequestCore::Decoded decoded =
            response.failed() ? RequestCore::Decoded{} : RequestCore::decodeBody(response.body, kPostAnswer);
        if (response.failed() || decoded.failed) {
            if (failure) {
                failure(response, response.failed() ? response.error : RequestCore::undecodable(decoded.error));
            }
        } else if (decoded.value && decoded.value->isDictionary()) {
            const pf::Value& answer = *decoded.value;
            // Only a "result" that is the string "success" counts. For example,
            // {"result":"success","data":D} hands D on, while {"result":"fail"} hands the success
            // callback an empty Value, not the failure.
            const bool ok = answer["result"].isString() && answer["result"].toString() == QLatin1String("success");
            if (success) success(ok ? answer["data"] : pf::Value());
        } else if (failure) {
            failure(response, requestfailure::lacking(QStringLiteral("an object")));
        }
        // Unlike the form post, the overlay is hidden after the callbacks, and a failed upload
        // shows no toast.
        RequestOverlay::hideLoading(target);
    });
}

}  // namespace

void RequestCore::post(const Rules& rules, const Target& target, const QString& address,
                       const pf::Dictionary& parameters, const DomainClass* resultClass, bool addOrUpdate,
                       Success success, Failure failure) {
    // failedOf adapts the Failure so that admits can schedule it. With no network, a given failure
    // runs later, and a screen target gets the no-network toast at once.
    if (!admits(failedOf(failure))) {
        if (target) RequestOverlay::showToast(target, kNoNetworkText);
        return;
    }
    // Logging happens only after the network check passes, and before the loading overlay.
    if (rules.log) rules.log(parameters, address);
    if (target) RequestOverlay::showLoading(target);

    const Weak weakTarget = target;
    // The upload path takes neither resultClass nor addOrUpdate.
    if (const auto key = imageKey(parameters)) {
        imageUpload(rules, address, parameters, *key, weakTarget, std::move(success), std::move(failure));
        return;
    }
    formPost(rules, address, parameters, weakTarget, resultClass, addOrUpdate, std::move(success),
             std::move(failure));
}

std::shared_ptr<pf::Reachability> RequestCore::reachability() {
    const QString host = SysConfig::getValue(WebHttpService::kReachabilityHostKey).toString();
    const QUrl api(SysConfig::getAPI());
    const int port = api.port(api.scheme() == QLatin1String("https") ? 443 : 80);
    return pf::Reachability::reachabilityWithHostName(host, static_cast<uint16_t>(port));
}

bool RequestCore::networkReachable() {
    // A new reachability object is built for every check.
    return reachability()->currentReachabilityStatus() != pf::Reachability::Status::NotReachable;
}

bool RequestCore::admits(RequestFailed failed) {
    if (networkReachable()) return true;
    // noNetwork is delivered through requestfailure::later rather than called here.
    requestfailure::later(std::move(failed), requestfailure::noNetwork());
    return false;
}

void RequestCore::get(const QString& address, const Target& target, Success success, Failure failure,
                      bool logsUndecodable) {
    if (target) RequestOverlay::showLoading(target);
    pf::URLRequest request;
    // TolerantMode lets QUrl accept an address with stray characters such as spaces, which it
    // percent-encodes.
    request.url = QUrl(address, QUrl::TolerantMode);
    const Weak weakTarget = target;
    pf::HttpClient::sendAsynchronousRequest(request, [weakTarget, success, failure,
                                                      logsUndecodable](const pf::HttpResponse& response) {
        RequestOverlay::hideLoading(weakTarget);
        // When a failure callback exists, it takes transfer errors. Without one, the empty body
        // falls through to decoding and ends as undecodable.
        if (failure && response.failed()) return failure(response, response.error);
        // The body read as UTF-8 text; a failed transfer brings no usable body, so it ends as an
        // undecodable one.
        const QString text = WebHttpService::JSONString(QString::fromUtf8(response.failed() ? QByteArray() : response.body));
        QString error;
        const std::optional<pf::Value> value = pf::json::decode(text.toUtf8(), &error);
        if (!value) {
            if (logsUndecodable) pf::log(QStringLiteral("JSON parse error: %1").arg(error));
            // With no failure callback, an answer that fails to decode calls nothing.
            if (failure) failure(response, undecodable(error));
            return;
        }
        // Any JSON value, scalars included, reaches the success callback.
        if (success) success(*value);
    });
}

RequestCore::Decoded RequestCore::decodeBody(const QByteArray& body, TopLevel topLevel) {
    Decoded d;
    // A body that is empty or a single space skips the decoder, so the result has no value.
    if (body.isEmpty() || body == " ") return d;
    d.value = pf::json::decode(body, &d.error);
    // Under ObjectOrArray a bare scalar such as 42 or "ok" becomes a failure with its own error
    // text. AnyValue keeps it.
    if (d.value && topLevel == TopLevel::ObjectOrArray && !d.value->isDictionary() && !d.value->isArray()) {
        d.value.reset();
        d.error = QStringLiteral("a bare value at the top level");
    }
    d.failed = !d.value;
    return d;
}

pf::HttpError RequestCore::undecodable(const QString& reason) {
    return {pf::HttpError::Kind::Undecodable, QStringLiteral("The answer is not JSON: ") + reason};
}

RequestCore::Failure RequestCore::failureOf(RequestFailed failed) {
    if (!failed) return Failure();
    // The wrapper drops the response and passes only the error on.
    return [failed = std::move(failed)](const pf::HttpResponse&, const pf::HttpError& error) { failed(error); };
}

RequestFailed RequestCore::failedOf(Failure failure) {
    if (!failure) return RequestFailed();
    // The reverse wrapper passes an empty HttpResponse, so a failure reached this way sees no
    // response data.
    return [failure = std::move(failure)](const pf::HttpError& error) { failure(pf::HttpResponse(), error); };
}

RequestCore::Rules RequestCore::awaited(Rules rules) {
    // With raw-text hand-on switched off, a failed post reaches only the failure path, so a
    // waiting caller never gets both callbacks for one post.
    rules.handsOnRawText = false;
    return rules;
}
