#pragma once
// The weather tool's requests and the push-message list. All are GETs of whole addresses on outside
// services (HttpTool): with no network nothing is sent and nothing is called back; an answer that
// does not decode calls nothing; callbacks run on the main run loop. Addresses and the API key
// come from the configuration ("Weather Service", "Weather Key", "Push Server", "Older Weather
// Site", "Weather City Code").

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <QString>

#include <functional>

class WeatherService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "/weather/index" of the weather data service with "cityname", "key" and "format" 2; calls
    // back with the answer's "result".
    static void requestWithCityName(const QString& cityName, Completion success);
    // The same for a screen that waits on it: no network, a failed transfer and an answer that does
    // not decode or is not an object go to `failed`; an object without "result" hands on nothing.
    static void requestWithCityName(const QString& cityName, Completion success, RequestFailed failed);
    // "/api/appPush/list.jspx" of the push-message server with "time"; calls back with the
    // answer's "list".
    static void requesWithPersonTime(const QString& time, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list (or whose "list" is no list) hands on nothing.
    static void requesWithPersonTime(const QString& time, Completion success, RequestFailed failed);
    // The older weather site's page "/atad/" + the city code and the number + ".html"; calls back
    // with the answer's "weatherinfo".
    static void requestWithCitiesTag(int tag, Completion success);
};
