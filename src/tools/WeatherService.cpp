#include "src/tools/WeatherService.h"

#include "src/net/HttpTool.h"
#include "src/tools/ToolAddresses.h"

void WeatherService::requestWithCityName(const QString& cityName, Completion success) {
    const pf::Dictionary parameters{{QStringLiteral("cityname"), cityName},
                                    {QStringLiteral("key"), tooladdress::value("Weather Key")},
                                    {QStringLiteral("format"), 2}};
    HttpTool::weatherPostWithUrl(tooladdress::join("Weather Service", QStringLiteral("/weather/index")), parameters,
                                 [success](const pf::Value& answer) {
                                     if (success) success(answer["result"]);
                                 });
}

void WeatherService::requesWithPersonTime(const QString& time, Completion success) {
    HttpTool::weatherPostWithUrl(tooladdress::join("Push Server", QStringLiteral("/api/appPush/list.jspx")),
                                 {{QStringLiteral("time"), time}}, [success](const pf::Value& answer) {
                                     if (success) success(answer["list"]);
                                 });
}

void WeatherService::requestWithCitiesTag(int tag, Completion success) {
    const QString page = QStringLiteral("/atad/%1%2.html").arg(tooladdress::value("Weather City Code")).arg(tag);
    HttpTool::postWithUrl(tooladdress::join("Older Weather Site", page), [success](const pf::Value& answer) {
        if (success) success(answer["weatherinfo"]);
    });
}

void WeatherService::requestWithCityName(const QString& cityName, Completion success, RequestFailed failed) {
    const pf::Dictionary parameters{{QStringLiteral("cityname"), cityName},
                                    {QStringLiteral("key"), tooladdress::value("Weather Key")},
                                    {QStringLiteral("format"), 2}};
    HttpTool::weatherPostWithUrl(tooladdress::join("Weather Service", QStringLiteral("/weather/index")), parameters,
                                 [success, failed](const pf::Value& answer) {
                                     if (!answer["result"].isDictionary()) {
                                         if (failed) failed(requestfailure::lacking(QStringLiteral("\"result\"")));
                                         return;
                                     }
                                     if (success) success(answer["result"]);
                                 },
                                 failed);
}

void WeatherService::requesWithPersonTime(const QString& time, Completion success, RequestFailed failed) {
    HttpTool::weatherPostWithUrl(tooladdress::join("Push Server", QStringLiteral("/api/appPush/list.jspx")),
                                 {{QStringLiteral("time"), time}}, [success, failed](const pf::Value& answer) {
                                     if (!answer["list"].isArray()) {
                                         if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
                                         return;
                                     }
                                     if (success) success(answer["list"]);
                                 },
                                 failed);
}
