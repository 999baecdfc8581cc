#include "src/guides/RaidersService.h"

#include "src/net/WebHttpService.h"

namespace {

void post(const QString& path, const pf::Dictionary& parameters, RaidersService::Completion success) {
    WebHttpService::postWithUrl(path, parameters, [success](const pf::Value& answer) {
        if (success) success(answer);
    });
}

void postForList(const QString& path, const pf::Dictionary& parameters, RaidersService::Completion success) {
    WebHttpService::postWithUrl(path, parameters, [success](const pf::Value& answer) {
        if (success) success(answer["list"]);
    });
}

void postForObject(const QString& path, const pf::Dictionary& parameters, RaidersService::Completion success,
                   RequestFailed failed) {
    WebHttpService::post(path, parameters, [success, failed](const pf::Value& answer) {
        if (!(answer.isDictionary())) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("an object")));
            return;
        }
        if (success) success(answer);
    }, failed);
}

}  // namespace

void RaidersService::requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success) {
    post(QStringLiteral("raiders/fs/list.jspx"), {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}},
         std::move(success));
}

void RaidersService::requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success) {
    post(QStringLiteral("raiders/humane_watch.jspx"), {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}},
         std::move(success));
}

void RaidersService::requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                     Completion success) {
    post(QStringLiteral("content/list.jspx"), {{QStringLiteral("page"), page}, {QStringLiteral("channelIds"), channelIds}},
         std::move(success));
}

void RaidersService::requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success) {
    post(QStringLiteral("raiders/fs/detail.jspx"), {{QStringLiteral("id"), ID}}, std::move(success));
}

void RaidersService::requestNewsWithPage(const pf::Value& page, Completion success) {
    postForList(QStringLiteral("raiders/tips.jspx"), {{QStringLiteral("page"), page}}, std::move(success));
}

void RaidersService::requestSurveyWithPage(const pf::Value& page, Completion success) {
    post(QStringLiteral("raiders/survey.jspx"), {{QStringLiteral("page"), page}}, std::move(success));
}

void RaidersService::requestAllWithPage(const pf::Value& page, const QString& url, Completion success) {
    postForList(QStringLiteral("raiders/%1.jspx").arg(url), {{QStringLiteral("page"), page}}, std::move(success));
}

void RaidersService::requestFoodShoppingWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                                 RequestFailed failed) {
    postForObject(QStringLiteral("raiders/fs/list.jspx"), {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}},
                  std::move(success), std::move(failed));
}

void RaidersService::requestHumanWithPage(const pf::Value& page, const pf::Value& type, Completion success,
                                          RequestFailed failed) {
    postForObject(QStringLiteral("raiders/humane_watch.jspx"),
                  {{QStringLiteral("page"), page}, {QStringLiteral("type"), type}}, std::move(success), std::move(failed));
}

void RaidersService::requestHumanAndTipsListWithPage(const pf::Value& page, const pf::Value& channelIds,
                                                     Completion success, RequestFailed failed) {
    postForObject(QStringLiteral("content/list.jspx"),
                  {{QStringLiteral("page"), page}, {QStringLiteral("channelIds"), channelIds}}, std::move(success),
                  std::move(failed));
}

void RaidersService::requestFoodShoppingInfoWithID(const pf::Value& ID, Completion success, RequestFailed failed) {
    postForObject(QStringLiteral("raiders/fs/detail.jspx"), {{QStringLiteral("id"), ID}}, std::move(success),
                  std::move(failed));
}
