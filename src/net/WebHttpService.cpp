/*
 * Joins "WebAPI" and a path and hands the post to RequestCore under one shared set of rules, or
 * under their awaited form for post. responseData turns a decoded answer into records of a result
 * class. The GET and the body post take whole addresses; the body post runs its own transfer and
 * decoding through HttpClient.
 */
#include "src/net/WebHttpService.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/net/HttpClient.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/RequestCore.h"
#include "src/net/RequestOverlay.h"
#include "src/store/BaseDao.h"
#include "src/store/DomainClass.h"

#include <QUrl>

namespace {

const RequestCore::Rules& rules() {
    // Built once on first use: these content types, array answers and raw text handed on, and
    // printfUrlInfo as the log.
    static const RequestCore::Rules rules{WebHttpService::acceptableContentTypes(), true, true,
                                          &WebHttpService::printfUrlInfo};
    return rules;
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
    // The failure parameter is unnamed, so an empty Failure goes to postTarget in its place.
    postTarget(Target(), url, parameters, nullptr, false, std::move(success), Failure());
}

void WebHttpService::post(const QString& url, const pf::Dictionary& parameters, Success success,
                          RequestFailed failed) {
    const QString api = SysConfig::getAPI();
    // An empty path posts to the "WebAPI" address itself; otherwise the path follows it directly
    // with no separator added, as in "home/update.jspx".
    const QString address = isNotEmpty(pf::Value(url)) ? api + url : api;
    // Built once from rules() on the first call; these rules give success no raw text, so it sees
    // only decoded answers.
    static const RequestCore::Rules awaited = RequestCore::awaited(rules());
    RequestCore::post(awaited, Target(), address, parameters, nullptr, false, std::move(success),
                      RequestCore::failureOf(std::move(failed)));
}

void WebHttpService::postTarget(const Target& target, const QString& url, const pf::Dictionary& parameters,
                                const DomainClass* resultClass, bool addOrUpdate, Success success, Failure failure) {
    const QString api = SysConfig::getAPI();
    const QString address = isNotEmpty(pf::Value(url)) ? api + url : api;
    RequestCore::post(rules(), target, address, parameters, resultClass, addOrUpdate, std::move(success),
                      std::move(failure));
}

void WebHttpService::responseData(const pf::Value& answer, const DomainClass* resultClass, bool addOrUpdate,
                                  const Success& success) {
    // With no result class the answer goes on unchanged, dictionary or array.
    if (!resultClass) {
        if (success) success(answer);
        return;
    }
    if (!answer.isArray()) return;
    pf::Array records;
    BaseDao::Records stored;
    for (const pf::Value& element : answer.toArray()) {
        // A class with a dictionary maker builds each record from its element; otherwise make()
        // gives a blank record that the loop below fills. An element that yields no record is
        // skipped.
        std::shared_ptr<BaseDomain> record =
            resultClass->dicToMaker() ? resultClass->dicToMaker()(element) : resultClass->make();
        if (!record) continue;
        for (const auto& [key, value] : element.toDictionary()) {
            // The server's "id" is stored as "sid" and every other key keeps its name:
            // {"id":7,"title":"a"} sets sid to 7 and title to "a".
            record->setValue(key == QLatin1String("id") ? QStringLiteral("sid") : key, value);
        }
        if (addOrUpdate) stored.push_back(record);
        records.emplace_back(std::shared_ptr<pf::Object>(std::move(record)));
    }
    if (addOrUpdate) {
        // The records are written together and saved once after the loop, before success runs.
        BaseDao::addOrUpdateEntities(stored);
        BaseDao::save();
    }
    if (success) success(pf::Value(std::move(records)));
}

void WebHttpService::postAppleRequestWithUrl(const QString& url, const Target& target,
                                             const pf::Dictionary& parameters, Success success, Failure failure) {
    // Each key and value is encoded on its own, so "&", "=", "#", "+" and "%" in a value arrive as sent.
    const QString address = url + QString::fromLatin1(pf::HTTPRequestSerializer::queryString(parameters));
    // The query string follows url directly with nothing between them; true makes the core log an
    // answer that does not decode.
    RequestCore::get(address, target, std::move(success), std::move(failure), true);
}

QString WebHttpService::JSONString(const QString& text) { return QString(text); }

void WebHttpService::printfUrlInfo(const pf::Dictionary& parameters, const QString& url) {
    // Only a request with an empty parameter dictionary is logged; any parameter skips the log.
    if (!parameters.isEmpty()) return;
    pf::log(QStringLiteral("URL:---------        %1       ----------").arg(url));
}

void WebHttpService::postWithUrlBody(const QString& url, const pf::Value& body, Success success, Failure failure) {
    pf::HttpClient client;
    client.setAcceptableContentTypes(QSet<QString>{QStringLiteral("text/plain")});
    const QByteArray json = pf::json::encode(body, true);
    // The JSON is captured by value, so the form-building lambda holds its own bytes for the
    // single headerless part.
    auto addBody = [json](pf::MultipartFormData& form) { form.appendPartWithHeaders({}, json); };
    client.POST(url, pf::Dictionary(), addBody, [success, failure](const pf::HttpResponse& response) {
        const RequestCore::Decoded decoded =
            response.failed() ? RequestCore::Decoded{}
                              : RequestCore::decodeBody(response.body, RequestCore::TopLevel::ObjectOrArray);
        // A failed transfer skips decoding and reports its own error; a body that does not decode
        // reports undecodable with the decoder's reason.
        if (response.failed() || decoded.failed) {
            if (failure) {
                failure(response, response.failed() ? response.error : RequestCore::undecodable(decoded.error));
            }
            return;
        }
        // An empty body or an array decodes without failing but is no dictionary, so it reaches
        // failure as lacking "an object".
        if (decoded.value && decoded.value->isDictionary()) {
            if (success) success(*decoded.value);
        } else if (failure) {
            failure(response, requestfailure::lacking(QStringLiteral("an object")));
        }
    });
}
