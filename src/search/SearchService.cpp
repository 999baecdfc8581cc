/*
 * Builds the search address from configuration, posts the query and turns each answer into
 * HotspotAll records before handing it on. resultOf merges every item's "attr" with selected
 * top-level fields, stores the item's pictures and wraps the records with the pager. storeResults
 * runs resultOf, calls the completion and then saves the store. The two requestSearchResult
 * overloads differ in whether the answer is checked to be an object and whether failures reach a
 * callback.
 */
#include "src/search/SearchService.h"

#include "src/net/RequestCore.h"
#include "src/net/ServiceRequest.h"

#include "src/content/ContentItem.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDao.h"
#include "src/store/HotspotAll.h"

#include <QStringList>

namespace {

// The top-level fields of a result item that are copied over its "attr".
const QStringList& resultFields() {
    static const QStringList fields{"id", "title", "desc", "releaseDate", "contentImg", "link", "titleImg", "modelId"};
    return fields;
}

}  // namespace

const QString SearchService::kSearchServerKey = QStringLiteral("Search Server");

QString SearchService::searchAddress() {
    // Surrounding spaces and every trailing slash are removed so the path joins with exactly one
    // slash: a server "s//" gives "s/api/home/search.jspx?".
    QString server = SysConfig::getValue(kSearchServerKey).toString().trimmed();
    while (server.endsWith(QLatin1Char('/'))) server.chop(1);
    return server + QStringLiteral("/api/home/search.jspx?");
}

pf::Value SearchService::resultOf(const pf::Value& answer) {
    pf::Array records;
    for (const pf::Value& item : answer["list"].toArray()) {
        // Entries that are not dictionaries are skipped, so the list can be shorter than the
        // answer's.
        if (!item.isDictionary()) continue;
        pf::Dictionary values = item["attr"].toDictionary();
        for (const QString& field : resultFields()) ContentItem::setValue(values, field, item[field]);
        // The record is made from the merged values, and the shared pointer in the list takes
        // ownership of it.
        records.emplace_back(std::shared_ptr<pf::Object>(HotspotAll::initWithDictionary(pf::Value(std::move(values)))));
        // The pictures are only added to the store here; the save in storeResults writes them.
        ContentItem::storePictures(item["pictures"], item["title"], pf::Value());
    }
    pf::Dictionary result;
    // A missing pager leaves the key out instead of storing a nothing value.
    if (!answer["pager"].isNothing()) result.set(QStringLiteral("pager"), answer["pager"]);
    result.set(QStringLiteral("list"), pf::Value(std::move(records)));
    return pf::Value(std::move(result));
}

namespace {

// The results stored and handed on; one save per answer.
ServiceRequest::Handler storeResults(SearchService::Completion success) {
    return [success = std::move(success)](const pf::Value& answer) {
        const pf::Value result = SearchService::resultOf(answer);
        // The save runs after the completion, so whatever the completion adds to the store is
        // saved with the pictures.
        if (success) success(result);
        BaseDao::save();
    };
}

}  // namespace

void SearchService::requestSearchResult(const pf::Dictionary& parameters, const WebHttpService::Target& target,
                                        Completion success) {
    // An empty Failure is passed, and the answer reaches storeResults without the object check.
    WebHttpService::postAppleRequestWithUrl(searchAddress(), target, parameters, storeResults(std::move(success)),
                                            WebHttpService::Failure());
}

void SearchService::requestSearchResult(const pf::Dictionary& parameters, const WebHttpService::Target& target,
                                        Completion success, RequestFailed failed) {
    // checked runs storeResults only for an object answer and otherwise reports to failed;
    // failureOf routes transfer errors to the same callback.
    WebHttpService::postAppleRequestWithUrl(
        searchAddress(), target, parameters,
        ServiceRequest::checked(ServiceRequest::Expect::object(), storeResults(std::move(success)), failed),
        RequestCore::failureOf(failed));
}
