/*
 * Each request is described as a ServiceRequest (address, parameters, expected answer shape,
 * transport) and sent with a handler that picks out the part the caller wants: "result" for the
 * forecast, and the list through ServiceRequest::listOf for push messages. The two- and
 * three-argument overloads share these descriptions and differ only in whether a failure handler
 * goes along. requestWithCitiesTag bypasses ServiceRequest, sends through HttpTool::postWithUrl
 * and hands on "weatherinfo", with no failure path.
 */
#include "src/tools/WeatherService.h"

#include "src/net/HttpTool.h"
#include "src/net/ServiceRequest.h"
#include "src/tools/ToolAddresses.h"

namespace {

using Expect = ServiceRequest::Expect;

// An object without its "result" (or a result without "future") is a forecast of no days.
ServiceRequest forecast(const QString& cityName) {
    // The API key is read from the configuration each time a request is built; "format" goes as
    // the number 2, not as text.
    return {tooladdress::join("Weather Service", QStringLiteral("/weather/index")),
            {{QStringLiteral("cityname"), cityName},
             {QStringLiteral("key"), tooladdress::value("Weather Key")},
             {QStringLiteral("format"), 2}},
            Expect::object(), ServiceRequest::Via::PublicGet};
}

ServiceRequest pushMessages(const QString& time) {
    return {tooladdress::join("Push Server", QStringLiteral("/api/appPush/list.jspx")),
            {{QStringLiteral("time"), time}}, Expect::list(), ServiceRequest::Via::PublicGet};
}

// The answer's "result" to the caller.
ServiceRequest::Handler resultOf(WeatherService::Completion success) {
    // The completion is moved into the handler; an empty one is skipped.
    return [success = std::move(success)](const pf::Value& answer) {
        if (success) success(answer["result"]);
    };
}

}  // namespace

void WeatherService::requestWithCityName(const QString& cityName, Completion success) {
    forecast(cityName).send(resultOf(std::move(success)));
}

void WeatherService::requesWithPersonTime(const QString& time, Completion success) {
    pushMessages(time).send(ServiceRequest::listOf(std::move(success)));
}

void WeatherService::requestWithCitiesTag(int tag, Completion success) {
    // The two arg calls fill %1 with the city code and %2 with the tag, with nothing between them.
    // Example: with code C and tag 5 the page is "/atad/C5.html".
    const QString page = QStringLiteral("/atad/%1%2.html").arg(tooladdress::value("Weather City Code")).arg(tag);
    HttpTool::postWithUrl(tooladdress::join("Older Weather Site", page), [success](const pf::Value& answer) {
        // A missing "weatherinfo" still calls back, with whatever the lookup of an absent key
        // yields.
        if (success) success(answer["weatherinfo"]);
    });
}

void WeatherService::requestWithCityName(const QString& cityName, Completion success, RequestFailed failed) {
    forecast(cityName).send(resultOf(std::move(success)), std::move(failed));
}

void WeatherService::requesWithPersonTime(const QString& time, Completion success, RequestFailed failed) {
    pushMessages(time).send(ServiceRequest::listOf(std::move(success)), std::move(failed));
}
