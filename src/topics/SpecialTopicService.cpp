#include "src/topics/SpecialTopicService.h"

#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"
#include "src/store/SpecialTopic.h"

namespace {

// Stores each topic of the answer's "list", saves once and calls back with the records.
WebHttpService::Success storeTopics(SpecialTopicService::Completion success) {
    return [success](const pf::Value& answer) {
        pf::Array records;
        for (const pf::Value& item : answer["list"].toArray()) {
            if (!item.isDictionary()) continue;
            auto record = SpecialTopic::initWithDictionary(item);
            BaseDao::addOrUpdateEntity(record);
            records.emplace_back(std::shared_ptr<pf::Object>(record));
        }
        BaseDao::save();
        if (success) success(pf::Value(std::move(records)));
    };
}

}  // namespace

void SpecialTopicService::requestSpecialTopicWithPage(const pf::Value& page, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("topic/list.jspx"), {{QStringLiteral("page"), page}},
                                storeTopics(std::move(success)));
}

void SpecialTopicService::requestSpecialTopicWithId(const pf::Value& ID, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("topic/detail.jspx"), {{QStringLiteral("id"), ID}},
                                [success](const pf::Value& answer) {
                                    if (success) success(answer);
                                });
}

void SpecialTopicService::requestSpecialTopicListWithID(const pf::Value& ID, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("topic/detail.jspx"), {{QStringLiteral("id"), ID}},
                                storeTopics(std::move(success)));
}

void SpecialTopicService::requestSpecialTopicWithPage(const pf::Value& page, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("topic/list.jspx"), {{QStringLiteral("page"), page}},
                         [store = storeTopics(std::move(success)), failed](const pf::Value& answer) {
                             if (!(answer["list"].isArray())) {
                                 if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
                                 return;
                             }
                             store(answer);
                         },
                         failed);
}

void SpecialTopicService::requestSpecialTopicWithId(const pf::Value& ID, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("topic/detail.jspx"), {{QStringLiteral("id"), ID}},
                         [success, failed](const pf::Value& answer) {
                             if (!(answer.isDictionary())) {
                                 if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
                                 return;
                             }
                             if (success) success(answer);
                         },
                         failed);
}
