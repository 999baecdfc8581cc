/*
 * Builds the news service's two requests and wraps each caller's completion in a handler that
 * stores the answer before passing it on. Each pair of overloads sends the same request with the
 * same handler; the three-argument forms also hand the failure callback to send. The handlers run
 * the store writes, then the save, then the caller's completion, so the caller can read the new
 * records from the store inside its completion.
 */
#include "src/news/NewsService.h"

#include "src/net/ServiceRequest.h"
#include "src/store/BaseDao.h"
#include "src/store/News.h"
#include "src/store/NewsDetail.h"

namespace {

ServiceRequest newsList() {
    // The form is empty and the answer is expected to be a list.
    return {QStringLiteral("info/list.jspx"), pf::Dictionary(), ServiceRequest::Expect::list()};
}

ServiceRequest newsDetail(const pf::Value& ID) {
    return {QStringLiteral("info/detail.jspx"), {{QStringLiteral("id"), ID}}, ServiceRequest::Expect::object()};
}

// Stores each item of the answer's "list", saves once and calls back with the whole answer.
ServiceRequest::Handler storeList(NewsService::Completion success) {
    return [success = std::move(success)](const pf::Value& answer) {
        BaseDao::Records records;
        // Items that are not dictionaries are skipped, so they make no record.
        for (const pf::Value& item : answer["list"].toArray()) {
            if (item.isDictionary()) records.push_back(News::initWithDictionary(item));
        }
        // All records go to the store in one call, followed by a single save.
        BaseDao::addOrUpdateEntities(records);
        BaseDao::save();
        // An empty std::function would throw if called, so a missing completion is skipped.
        if (success) success(answer);
    };
}

// Stores an article answer and calls back with the whole answer.
ServiceRequest::Handler storeDetail(NewsService::Completion success) {
    return [success = std::move(success)](const pf::Value& answer) {
        // A non-dictionary answer stores nothing but is still passed to the completion.
        if (answer.isDictionary()) {
            BaseDao::addOrUpdateEntity(NewsDetail::initWithDictionary(answer));
            BaseDao::save();
        }
        if (success) success(answer);
    };
}

}  // namespace

void NewsService::requestNewsWithPage(const pf::Value&, Completion success) {
    newsList().send(storeList(std::move(success)));
}

void NewsService::requestNewsWithId(const pf::Value& ID, Completion success) {
    newsDetail(ID).send(storeDetail(std::move(success)));
}

void NewsService::requestNewsWithPage(const pf::Value&, Completion success, RequestFailed failed) {
    newsList().send(storeList(std::move(success)), std::move(failed));
}

void NewsService::requestNewsWithId(const pf::Value& ID, Completion success, RequestFailed failed) {
    newsDetail(ID).send(storeDetail(std::move(success)), std::move(failed));
}
