#include "src/news/NewsService.h"

#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"
#include "src/store/News.h"
#include "src/store/NewsDetail.h"

void NewsService::requestNewsWithPage(const pf::Value&, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("info/list.jspx"), pf::Dictionary(), [success](const pf::Value& answer) {
        for (const pf::Value& item : answer["list"].toArray()) {
            if (item.isDictionary()) BaseDao::addOrUpdateEntity(News::initWithDictionary(item));
        }
        BaseDao::save();
        if (success) success(answer);
    });
}

void NewsService::requestNewsWithId(const pf::Value& ID, Completion success) {
    WebHttpService::postWithUrl(QStringLiteral("info/detail.jspx"), {{QStringLiteral("id"), ID}},
                                [success](const pf::Value& answer) {
                                    if (answer.isDictionary()) {
                                        BaseDao::addOrUpdateEntity(NewsDetail::initWithDictionary(answer));
                                        BaseDao::save();
                                    }
                                    if (success) success(answer);
                                });
}

void NewsService::requestNewsWithPage(const pf::Value&, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("info/list.jspx"), pf::Dictionary(), [success, failed](const pf::Value& answer) {
        if (!(answer["list"].isArray())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        for (const pf::Value& item : answer["list"].toArray()) {
            if (item.isDictionary()) BaseDao::addOrUpdateEntity(News::initWithDictionary(item));
        }
        BaseDao::save();
        if (success) success(answer);
    }, failed);
}

void NewsService::requestNewsWithId(const pf::Value& ID, Completion success, RequestFailed failed) {
    WebHttpService::post(QStringLiteral("info/detail.jspx"), {{QStringLiteral("id"), ID}},
                         [success, failed](const pf::Value& answer) {
        if (!(answer.isDictionary())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        BaseDao::addOrUpdateEntity(NewsDetail::initWithDictionary(answer));
        BaseDao::save();
        if (success) success(answer);
    }, failed);
}
