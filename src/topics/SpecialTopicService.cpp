/*
 * Builds the two topic requests, the list by "page" and the detail by "id", and a handler that
 * turns a list answer into stored SpecialTopic records. Every list request, and the ListWithID
 * request, sends its answer through storeTopics before the caller's completion runs. The plain
 * by-id requests hand the raw answer straight to the caller. The overloads with `failed` differ
 * only in passing that callback on to send.
 */
#include "src/topics/SpecialTopicService.h"

#include "src/net/ServiceRequest.h"
#include "src/store/BaseDao.h"
#include "src/store/SpecialTopic.h"

namespace {

ServiceRequest topicList(const pf::Value& page) {
    // The list endpoint is sent expecting a list answer, while the detail endpoint below expects
    // an object.
    return {QStringLiteral("topic/list.jspx"), {{QStringLiteral("page"), page}}, ServiceRequest::Expect::list()};
}

ServiceRequest topicDetail(const pf::Value& ID) {
    return {QStringLiteral("topic/detail.jspx"), {{QStringLiteral("id"), ID}}, ServiceRequest::Expect::object()};
}

// Stores each topic of the answer's "list", saves once and calls back with the records.
ServiceRequest::Handler storeTopics(SpecialTopicService::Completion success) {
    return [success](const pf::Value& answer) {
        pf::Array records;
        BaseDao::Records stored;
        for (const pf::Value& item : answer["list"].toArray()) {
            // Entries that are not dictionaries are skipped, so the records handed on can be fewer
            // than the answer's "list" entries.
            if (!item.isDictionary()) continue;
            auto record = SpecialTopic::initWithDictionary(item);
            stored.push_back(record);
            // The same record goes into both containers: `stored` is what gets persisted and
            // `records` is what the caller receives.
            records.emplace_back(std::shared_ptr<pf::Object>(record));
        }
        // All records are added in one batch and saved once, even when no topic was found.
        BaseDao::addOrUpdateEntities(stored);
        BaseDao::save();
        // The completion is optional; an empty std::function is simply not called.
        if (success) success(pf::Value(std::move(records)));
    };
}

}  // namespace

void SpecialTopicService::requestSpecialTopicWithPage(const pf::Value& page, Completion success) {
    topicList(page).send(storeTopics(std::move(success)));
}

void SpecialTopicService::requestSpecialTopicWithId(const pf::Value& ID, Completion success) {
    topicDetail(ID).send(std::move(success));
}

void SpecialTopicService::requestSpecialTopicListWithID(const pf::Value& ID, Completion success) {
    topicDetail(ID).send(storeTopics(std::move(success)));
}

void SpecialTopicService::requestSpecialTopicWithPage(const pf::Value& page, Completion success, RequestFailed failed) {
    topicList(page).send(storeTopics(std::move(success)), std::move(failed));
}

void SpecialTopicService::requestSpecialTopicWithId(const pf::Value& ID, Completion success, RequestFailed failed) {
    topicDetail(ID).send(std::move(success), std::move(failed));
}
