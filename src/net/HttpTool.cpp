/*
 * Sends requests to public web services through RequestCore: GETs of whole addresses that pass a
 * network check first, and a form-POST core with rules of its own. It also makes two bare GETs on
 * a fresh HttpClient, whose decoded answer alone reaches the caller. Nothing is kept between
 * calls: each call either builds its own client or goes through RequestCore.
 */
#include "src/net/HttpTool.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "src/net/LCHTTPRequestSerializer.h"
#include "src/net/RequestCore.h"
#include "src/net/RequestOverlay.h"

#include <QUrl>

namespace {

const RequestCore::Rules& rules() {
    // Only two content types are accepted. Array answers and the raw text of a failed post are
    // both kept from the success callback, and each post logs through printfUrlInfo.
    static const RequestCore::Rules rules{{QStringLiteral("text/html"), QStringLiteral("application/json")}, false,
                                          false, &HttpTool::printfUrlInfo};
    return rules;
}

// The success callback gets the decoded answer of a GET that went through; anything else calls nothing.
pf::HttpClient::Completion handOnDecoded(HttpTool::Success success) {
    // The completion holds its own copy of the success callback. Failed transfers and bodies that
    // fail to decode are dropped with no callback. A decode that gives no value without failing
    // hands the callback an empty Value.
    return [success](const pf::HttpResponse& response) {
        if (response.failed()) return;
        const RequestCore::Decoded decoded = RequestCore::decodeBody(response.body, RequestCore::TopLevel::AnyValue);
        if (decoded.failed || !success) return;
        success(decoded.value ? *decoded.value : pf::Value());
    };
}

}  // namespace

void HttpTool::requestAppleWithUrl(const QString& url, const Target& target, const pf::Dictionary& parameters,
                                   Success success, Failure failure) {
    // The network check comes before anything is built. With no network, the failure callback (in
    // its RequestFailed form) is scheduled for later, nothing is sent, and no toast is shown.
    if (!RequestCore::admits(RequestCore::failedOf(failure))) return;
    // Each key and value is encoded on its own, so "&", "=", "#", "+" and "%" in a value arrive as sent.
    const QByteArray query = pf::HTTPRequestSerializer::queryString(parameters);
    // For example, {"a":"x","b":"y"} gives url?a=x&b=y, in the serializer's order. fromLatin1
    // keeps the percent-encoded bytes unchanged.
    const QString address = query.isEmpty() ? url : url + QLatin1Char('?') + QString::fromLatin1(query);
    // The final false keeps answers that fail to decode out of the log.
    RequestCore::get(address, target, std::move(success), std::move(failure), false);
}

void HttpTool::weatherPostWithUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    requestAppleWithUrl(url, Target(), parameters, std::move(success), Failure());
}

void HttpTool::weatherPostWithUrl(const QString& url, const pf::Dictionary& parameters, Success success,
                                  RequestFailed failed) {
    // failureOf adapts the callback so it ignores the response. A null callback gives an empty
    // Failure, so then only the success callback can run.
    requestAppleWithUrl(url, Target(), parameters, std::move(success), RequestCore::failureOf(std::move(failed)));
}

QString HttpTool::loadWebString(const QString& text) {
    QString out = text;
    // Each removal runs on the result of the one before. For example, "a\n<br />b" becomes "ab".
    out.remove(QStringLiteral("\n")).remove(QStringLiteral("<br />")).remove(QStringLiteral("占位"));
    return out;
}

QString HttpTool::JSONString(const QString& text) { return QString(text); }

void HttpTool::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success) {
    postWithUrl(url, parameters, std::move(success), Failure());
}

void HttpTool::postWithUrl(const QString& url, const pf::Dictionary& parameters, Success success, Failure) {
    postTarget(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void HttpTool::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                          const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure) {
    // The address goes to RequestCore exactly as the caller gave it; no base is joined.
    RequestCore::post(rules(), target, url, parameters, resultClass, addOrUpdate, std::move(success),
                      std::move(failure));
}

void HttpTool::responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                            const Success& success) {
    WebHttpService::responseData(answer, resultClass, addOrUpdate, success);
}

void HttpTool::printfUrlInfo(const pf::Dictionary&, const QString&) { pf::log(QStringLiteral("RELEASE")); }

void HttpTool::postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure) {
    WebHttpService::postWithUrlBody(url, body, std::move(success), std::move(failure));
}

void HttpTool::postWithUrl(const QString& url, Success success) {
    pf::HttpClient client;
    // No request serializer is set here, so the client's default time-out and cache rules apply.
    // The empty dictionary means no query is added.
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/html")});
    client.GET(url, pf::Dictionary(), handOnDecoded(std::move(success)));
}

void HttpTool::postWithUrlWithParams(const QString& url, const pf::Dictionary& parameters, Success success) {
    pf::HttpClient client;
    // This serializer sets the 20-second time-out and makes the request ignore local cache data.
    client.setRequestSerializer(std::make_shared<LCHTTPRequestSerializer>());
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/html"), QStringLiteral("application/json")});
    client.GET(url, parameters, handOnDecoded(std::move(success)));
}
