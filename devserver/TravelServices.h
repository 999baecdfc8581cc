#pragma once
// Stand-ins for the outside services and pages of the travel tools, over the demo city:
//   - the weather data service: GET {base}/weather/index ("cityname", "key", "format") under
//     "/weather-data", forecasts for the city and its eight districts; the older weather site's
//     pages "/weather-site/atad/CODE.html";
//   - the push-message server: GET "/push/api/appPush/list.jspx" ("time");
//   - the bus data service: GET "/bus-data/bus/line" and "/bus-data/bus/stat" ("key", "city", "q");
//     the bus-route site's search page "/bus-site/so.php?k=p&q=NAME";
//   - the travel data service's train and flight look-ups: GET "/travel-data/train/s2s" ("start",
//     "end"), "/travel-data/train/s" ("name"), "/travel-data/plan/s2s" ("start", "end", "date"),
//     each answered {"resultcode", "reason", "result", "error_code"} (trains between any two
//     stations, four train numbers, flights between the cities of six airports);
//   - the travel site's pages, which show the query they were given: "/train-site/stationToStation.htm",
//     "/train-site/list_num.htm", "/flight-site/site/oneway_list.htm";
//   - the content server's enterprise directory (channels 356–359) and coach stations (363):
//     POST "/api/content/list.jspx" with "channelIds";
//   - the authority's official account: its page "/weixin/lanqu.html" and its record, GET
//     "/api/content/detail.jspx" with "id" 102095; the microblog page "/weibo/lanqu.html".
// Requests without an API key ("key") get the services' error answer.

namespace devserver {

class DevServer;

void installTravelServices(DevServer& server);

}  // namespace devserver
