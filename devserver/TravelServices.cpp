/*
 * Imitates several public travel services from built-in tables: weather, push messages, buses,
 * train and flight sites, a travel data API, a directory of content channels and the official
 * pages. Each handler checks method and path itself and returns no value for requests outside its
 * paths. JSON answers go through json(), which replaces invalid UTF-8, and HTML answers are
 * wrapped by page() in one shared style with an escaped title. Weather answers depend on the local
 * weekday at request time; the rest is fixed apart from echoed query values.
 */
#include "devserver/TravelServices.h"

#include "devserver/DevServer.h"
#include "devserver/Html.h"

#include <nlohmann/json.hpp>

#include <array>
#include <ctime>
#include <string>
#include <vector>

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;

Answer json(const Json& value) { return Answer::json(value.dump(-1, ' ', false, Json::error_handler_t::replace)); }

// Only the title is escaped here; callers must escape any request text they put into body.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + escapeHtml(title) + "</title>"
           "<style>body{font-family:sans-serif;margin:0;color:#333;background:#f4f4f0}"
           "h1{font-size:18px;margin:0;padding:12px;background:#59a73a;color:#fff}"
           ".query{padding:8px 12px;background:#fff;border-bottom:1px solid #ddd}"
           "table{width:100%;border-collapse:collapse;background:#fff}"
           "td,th{padding:8px 6px;border-bottom:1px solid #eee;font-size:14px;text-align:left}"
           ".post{background:#fff;margin:8px;padding:10px;border-radius:6px}"
           ".none{padding:20px;text-align:center;color:#999}</style></head><body>\n" + body + "</body></html>\n";
}

Answer html(const std::string& title, const std::string& body) { return Answer::text(page(title, body)); }

// ---- weather ----------------------------------------------------------------------------------

// The query names of the city and its eight districts, and what the service calls them.
struct District {
    const char* query;
    int coolest;  // lowest temperature of the first day
};
// The array index i feeds the forecast formulas, so reordering districts changes every district's
// temperatures and weather.
const District kDistricts[] = {
    {"岚渠", 14}, {"湖滨", 15}, {"岚山", 11}, {"渠江", 14}, {"东城", 15},
    {"云溪", 12}, {"新港", 16}, {"青溪", 10}, {"白沙", 13},
};

// Weather texts as the service writes them; several match none of the app's icon rules.
const char* const kWeather[] = {"晴", "多云", "阴", "小雨", "晴转多云", "雷阵雨", "中雨",
                                "大暴雨", "阵雨", "多云转阴", "雾", "大雨", "小雪"};
// Indexed by tm_wday, where 0 is Sunday.
const char* const kWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

int todayWeekday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX reentrant form, safe on the server's threads.
    localtime_r(&now, &local);
    return local.tm_wday;
}

std::optional<Answer> weatherIndex(const Request& r) {
    if (r.method != "GET" || r.path != "/weather-data/weather/index") return std::nullopt;
    // A missing key is refused before the city is looked at.
    if (r.queryValue("key").empty()) return json({{"resultcode", "101"}, {"reason", "错误的请求KEY"}, {"result", nullptr}, {"error_code", 10001}});
    const std::string city = r.queryValue("cityname");
    for (size_t i = 0; i < std::size(kDistricts); ++i) {
        if (city != kDistricts[i].query) continue;
        const int weekday = todayWeekday();
        Json future = Json::array();
        for (int day = 0; day < 7; ++day) {
            // For district 0 (coolest 14) day 0 gives low 14 and high 14 + 5 + 0 = 19, "14℃~19℃";
            // day 1 gives low 14 + 2 = 16 and high 16 + 5 + 1 = 22.
            const int low = kDistricts[i].coolest + (day * 2 + static_cast<int>(i)) % 5;
            const int high = low + 5 + (day + static_cast<int>(i)) % 4;
            future.push_back({{"temperature", std::to_string(low) + "℃~" + std::to_string(high) + "℃"},
                              {"weather", kWeather[(i * 3 + static_cast<size_t>(day)) % std::size(kWeather)]},
                              {"wind", day % 2 ? "东南风3-4级" : "微风"},
                              {"week", kWeekdays[(weekday + day) % 7]}});
        }
        return json({{"resultcode", "200"}, {"reason", "查询成功"}, {"result", {{"future", future}}}, {"error_code", 0}});
    }
    // Any city name outside the table answers the not-found code 202.
    return json({{"resultcode", "202"}, {"reason", "查询不到该城市的信息"}, {"result", nullptr}, {"error_code", 203902}});
}

// The older weather site: "/weather-site/atad/CODE.html", a JSON text of six days.
std::optional<Answer> olderWeather(const Request& r) {
    const std::string prefix = "/weather-site/atad/";
    // The path must end in ".html" and be longer than prefix + 5, so the code is never empty:
    // "/weather-site/atad/101.html" gives "101".
    if (r.method != "GET" || r.path.rfind(prefix, 0) != 0 || r.path.size() <= prefix.size() + 5 ||
        r.path.compare(r.path.size() - 5, 5, ".html") != 0)
        return std::nullopt;
    const std::string code = r.path.substr(prefix.size(), r.path.size() - prefix.size() - 5);
    // The city is fixed whatever the code; only cityid echoes it.
    Json info{{"city", "岚渠"}, {"cityid", code}, {"week", kWeekdays[todayWeekday()]}};
    for (int n = 1; n <= 6; ++n) {
        // Day n gives the two numbers 20 + n and 12 + n, so day 1 reads "21℃~13℃".
        info["temp" + std::to_string(n)] = std::to_string(20 + n) + "℃~" + std::to_string(12 + n) + "℃";
        info["weather" + std::to_string(n)] = kWeather[static_cast<size_t>(n) % std::size(kWeather)];
    }
    // A JSON text served with the text/html content type.
    return Answer::text(Json{{"weatherinfo", info}}.dump(), "text/html");
}

// ---- push messages ----------------------------------------------------------------------------

std::optional<Answer> pushList(const Request& r) {
    // The same three messages answer every request on this path.
    if (r.method != "GET" || r.path != "/push/api/appPush/list.jspx") return std::nullopt;
    Json list = Json::array();
    list.push_back({{"title", "渠江夜游航线开通"}, {"content", "渠江游船夜航每晚19:00至22:00开放，湖滨游船码头登船。"}, {"addtime", "2014-05-01 09:30:00"}});
    list.push_back({{"title", "岚山景区五一限流"}, {"content", "五一期间岚山景区每日限流两万人，请提前预约。"}, {"addtime", "2014-04-28 16:00:00"}});
    list.push_back({{"title", "旅游咨询热线"}, {"content", "旅游咨询与投诉请拨打12301。"}, {"addtime", "2014-04-20 10:00:00"}});
    return json({{"list", list}});
}

// ---- buses ------------------------------------------------------------------------------------

struct BusLine {
    const char* name;
    std::vector<const char*> stations;
};
const std::vector<BusLine>& busLines() {
    // A function-local static, built once on first use; C++ makes that initialisation thread-safe.
    static const std::vector<BusLine> lines = {
        {"55路", {"岚渠火车站", "渠江大桥", "岚渠大厦", "鼓楼", "湖滨路", "湖滨游船码头"}},
        {"K12路", {"岚渠汽车客运中心", "东城广场", "岚渠大厦", "青石巷", "岚山游客中心"}},
        {"2路", {"新港汽车站", "月湾影城", "岚渠百货大楼", "鼓楼", "岚渠第一人民医院", "渠江便民超市", "云溪客运站"}},
        {"游1路", {"湖滨游船码头", "湖滨步行街", "岚渠大剧院", "岚山游客中心"}},
        {"夜班5路", {"岚渠火车站"}},
    };
    return lines;
}

Json lineJson(const BusLine& line) {
    Json stats = Json::array();
    // Each station is wrapped as {"_id": name}.
    for (const char* s : line.stations) stats.push_back({{"_id", s}});
    return {{"_id", line.name}, {"stats", stats}};
}

std::optional<Answer> busData(const Request& r) {
    // Both bus paths share this handler; byLine selects line-name search over station search.
    const bool byLine = r.path == "/bus-data/bus/line";
    if (r.method != "GET" || (!byLine && r.path != "/bus-data/bus/stat")) return std::nullopt;
    if (r.queryValue("key").empty()) return json({{"reason", "错误的请求KEY"}, {"result", nullptr}, {"error_code", 10001}});
    const std::string q = r.queryValue("q");
    // Only one exact city string is accepted, and an empty q is an error too.
    if (r.queryValue("city") != "岚渠" || q.empty()) return json({{"reason", "参数错误"}, {"result", nullptr}, {"error_code", 10002}});
    Json result = Json::array();
    for (const BusLine& line : busLines()) {
        if (byLine) {
            // Substring match on the line name: q "5" matches "55路" and "夜班5路".
            if (std::string(line.name).find(q) != std::string::npos) result.push_back(lineJson(line));
        } else {
            for (const char* s : line.stations) {
                if (std::string(s).find(q) != std::string::npos) {
                    // One entry per line and station, so a station served by two lines, such as
                    // "鼓楼", appears twice.
                    result.push_back({{"_id", s}, {"line", line.name}});
                }
            }
        }
    }
    // No match is an error with a null result rather than an empty list.
    if (result.empty()) return json({{"reason", "查询不到相关信息"}, {"result", nullptr}, {"error_code", 20701}});
    return json({{"reason", "请求成功！"}, {"result", result}, {"error_code", 0}});
}

// The bus-route site's station search: the lines that stop at the stations whose names hold q.
std::optional<Answer> busSite(const Request& r) {
    if (r.method != "GET" || r.path != "/bus-site/so.php") return std::nullopt;
    const std::string q = r.queryValue("q");
    std::string rows;
    for (const BusLine& line : busLines()) {
        for (const char* s : line.stations) {
            // An empty q matches nothing, so the page shows the "none" message instead of an
            // error.
            if (!q.empty() && std::string(s).find(q) != std::string::npos) {
                rows += "<tr><td>" + escapeHtml(line.name) + "</td><td>" + escapeHtml(s) + "</td><td>" +
                        escapeHtml(line.stations.front()) + " — " + escapeHtml(line.stations.back()) + "</td></tr>\n";
            }
        }
    }
    std::string body = "<h1>岚渠公交 站点查询</h1>\n<div class=\"query\">站点：<b id=\"q\">" + escapeHtml(q) + "</b></div>\n";
    body += rows.empty() ? "<div class=\"none\">没有找到经过该站点的线路</div>\n"
                         : "<table><tr><th>线路</th><th>站点</th><th>起点 — 终点</th></tr>\n" + rows + "</table>\n";
    return html("站点查询", body);
}

// ---- trains and flights -----------------------------------------------------------------------

std::string queryBlock(const Request& r, const std::vector<std::pair<std::string, std::string>>& labels) {
    std::string out = "<div class=\"query\">";
    for (const auto& [key, label] : labels) {
        // Only the query value is escaped; keys and labels come from the callers' constants.
        out += label + "：<b id=\"" + key + "\">" + escapeHtml(r.queryValue(key)) + "</b>&nbsp; ";
    }
    return out + "</div>\n";
}

std::optional<Answer> trainSite(const Request& r) {
    if (r.method != "GET") return std::nullopt;
    if (r.path == "/train-site/stationToStation.htm") {
        // Missing stations echo as empty strings in every row.
        const std::string from = r.queryValue("fromStation"), to = r.queryValue("toStation");
        std::string body = "<h1>火车时刻 站站查询</h1>\n" +
                           queryBlock(r, {{"fromStation", "出发"}, {"toStation", "到达"}, {"date", "日期"}});
        body += "<table><tr><th>车次</th><th>出发</th><th>到达</th><th>历时</th></tr>\n";
        // The same four trains answer any pair of stations and any date.
        const char* trains[][4] = {{"G7512", "07:15", "09:02", "1小时47分"}, {"D3105", "09:40", "12:10", "2小时30分"},
                                   {"K8416", "13:25", "18:51", "5小时26分"}, {"G7526", "17:05", "18:49", "1小时44分"}};
        for (const auto& t : trains) {
            body += std::string("<tr><td>") + t[0] + "</td><td>" + escapeHtml(from) + " " + t[1] + "</td><td>" +
                    escapeHtml(to) + " " + t[2] + "</td><td>" + t[3] + "</td></tr>\n";
        }
        return html("站站查询", body + "</table>\n");
    }
    if (r.path == "/train-site/list_num.htm") {
        std::string body = "<h1>火车时刻 车次查询</h1>\n" + queryBlock(r, {{"fromStation", "车次"}, {"date", "日期"}});
        body += "<table><tr><th>站次</th><th>站名</th><th>到达</th><th>开车</th></tr>\n"
                "<tr><td>1</td><td>岚渠</td><td>—</td><td>07:15</td></tr>\n"
                "<tr><td>2</td><td>渠江北</td><td>07:48</td><td>07:50</td></tr>\n"
                "<tr><td>3</td><td>云溪</td><td>08:21</td><td>08:23</td></tr>\n"
                "<tr><td>4</td><td>新港南</td><td>09:02</td><td>—</td></tr>\n</table>\n";
        return html("车次查询", body);
    }
    return std::nullopt;
}

std::optional<Answer> flightSite(const Request& r) {
    // The same three flights answer any airports and date, which are only echoed in the query
    // block.
    if (r.method != "GET" || r.path != "/flight-site/site/oneway_list.htm") return std::nullopt;
    std::string body = "<h1>机票 单程查询</h1>\n" +
                       queryBlock(r, {{"searchDepartureAirport", "出发"}, {"searchArrivalAirport", "到达"},
                                      {"searchDepartureTime", "日期"}});
    body += "<table><tr><th>航班</th><th>起飞</th><th>到达</th><th>价格</th></tr>\n"
            "<tr><td>LQ8123</td><td>08:05</td><td>10:20</td><td>¥680</td></tr>\n"
            "<tr><td>LQ8131</td><td>12:40</td><td>14:55</td><td>¥520</td></tr>\n"
            "<tr><td>LQ8147</td><td>19:30</td><td>21:45</td><td>¥450</td></tr>\n</table>\n";
    return html("单程查询", body);
}

// ---- the travel data service: trains and flight plans -------------------------------------------

struct TrainRun {
    const char* number;
    const char* type;
    const char* timeName;  // what kind of timetable: "始发" or "过路"
    const char* from;      // where the whole run starts and ends
    const char* to;
    const char* departs;
    const char* arrives;
    const char* takes;
    const char* distance;
};
// The trains of the travel site's station page, with their whole runs.
const TrainRun kTrains[] = {
    {"G7512", "高速动车", "始发", "岚渠", "新港南", "07:15", "09:02", "1小时47分", "286"},
    {"D3105", "动车组", "过路", "上海虹桥", "云溪", "09:40", "12:10", "2小时30分", "318"},
    {"K8416", "快速", "始发", "岚渠", "渠江北", "13:25", "18:51", "5小时26分", "402"},
    {"G7526", "高速动车", "过路", "杭州东", "新港南", "17:05", "18:49", "1小时44分", "286"},
};

// start and end are the asked stations, while the total stations come from the run itself.
Json trainJson(const TrainRun& t, const std::string& start, const std::string& end) {
    return {{"arriveTime", t.arrives},         {"distance", t.distance},
            {"endStation", end},               {"startStation", start},
            {"startTime", t.departs},          {"taketime", t.takes},
            {"totalendStation", t.to},         {"totalStartStation", t.from},
            {"trains", t.number},              {"trainTimeName", t.timeName},
            {"trainTypeName", t.type}};
}

Json dataAnswer(const Json& result) {
    return {{"resultcode", "200"}, {"reason", "Successed!"}, {"result", result}, {"error_code", 0}};
}
// Every error shares the shape of a success but with a null result.
Json dataError(const char* code, const char* reason, int error) {
    return {{"resultcode", code}, {"reason", reason}, {"result", nullptr}, {"error_code", error}};
}

// The airports of the flight plans, by city.
const char* airportOf(const std::string& city) {
    static const std::pair<const char*, const char*> airports[] = {
        {"岚渠", "LQU"}, {"北京", "PEK"}, {"上海", "SHA"}, {"广州", "CAN"}, {"深圳", "SZX"}, {"成都", "CTU"}};
    for (const auto& [name, code] : airports) {
        if (city == name) return code;
    }
    // A city outside the table yields nullptr, which travelData turns into the no-route error.
    return nullptr;
}

struct FlightRun {
    const char* flight;
    const char* departs;
    const char* arrives;
    int price;
    const char* craft;
    const char* meal;
    const char* rate;  // the fare's discount on the standard price, in tenths
};
// The flights of the travel site's one-way page.
const FlightRun kFlights[] = {
    {"LQ8123", "08:05", "10:20", 680, "320", "S", "5.5"},
    {"LQ8131", "12:40", "14:55", 520, "738", "S", "4.2"},
    {"LQ8147", "19:30", "21:45", 450, "321", "N", "3.6"},
};

// index is 1-based and becomes routeIndex.
Json flightJson(const FlightRun& f, const char* from, const char* to, const std::string& date, int index) {
    // With a date, times become the date, a space and the time; without one, the time alone.
    const std::string day = date.empty() ? std::string() : date + " ";
    // Child and baby prices derive from this fixed standard fare: 1240 / 2 = 620 and 1240 / 10 =
    // 124.
    const int standard = 1240;
    return {{"adultOilFee", "50"},
            {"adultTax", "50"},
            {"airlineDibitCode", "LQ"},
            {"arriveAirportBuildingID", "T2"},
            {"arriveAirportCode", to},
            {"arriveTime", day + f.arrives},
            {"babyOilFee", "0"},
            {"babyStandardPrice", std::to_string(standard / 10)},
            {"babyTax", "0"},
            {"beforeFlyDate", "0"},
            {"canAirlineCounter", "T"},
            {"canNoDefer", "F"},
            {"canPost", "T"},
            {"canSendGet", "F"},
            {"canUpGrade", "F"},
            {"canseparateSale", "T"},
            {"childOilFee", "0"},
            {"childStandardPrice", std::to_string(standard / 2)},
            {"childTax", "0"},
            {"craftType", f.craft},
            {"deliverTicketType", "1"},
            {"departAirportBuildingID", "T1"},
            {"departAirportCode", from},
            {"departTime", day + f.departs},
            {"displaySubclass", "Y"},
            {"endnote", "不得签转"},
            {"flight", f.flight},
            {"flightClass", "Y"},
            {"inventoryType", "FIX"},
            {"isFlyMan", "F"},
            {"isLowestCZSpecialPrice", "F"},
            {"isLowestPrice", index == 2 ? "T" : "F"},
            {"mealType", f.meal},
            {"needApplyString", "F"},
            {"nonend", "T"},
            {"nonref", "F"},
            {"nonrer", "F"},
            {"onlyOwnCity", "F"},
            {"outOfAirlineCounterTime", "22:00"},
            {"outOfPostTime", "18:00"},
            {"outOfSendGetTime", "18:00"},
            {"price", std::to_string(f.price)},
            {"priceType", "NormalPrice"},
            {"productSource", "1"},
            {"productType", "Normal"},
            {"quantity", "9"},
            {"rate", f.rate},
            {"recommend", "0"},
            {"refnote", "起飞前收取票面价20%的退票费"},
            {"refundFeeFormulaID", "0"},
            {"remarks", ""},
            {"rernote", "起飞前收取票面价10%的变更费"},
            {"routeIndex", std::to_string(index)},
            {"standardPrice", std::to_string(standard)},
            {"stopTimes", "0"},
            {"subClass", "Y"},
            {"ticketType", "1"}};
}

std::optional<Answer> travelData(const Request& r) {
    const std::string prefix = "/travel-data/";
    if (r.method != "GET" || r.path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string what = r.path.substr(prefix.size());
    // Only three endpoints belong here; any other path under the prefix gets no value.
    if (what != "train/s2s" && what != "train/s" && what != "plan/s2s") return std::nullopt;
    // The key check comes first for all three endpoints.
    if (r.queryValue("key").empty()) return json(dataError("101", "错误的请求KEY", 10001));
    if (what == "train/s") {
        const std::string name = r.queryValue("name");
        if (name.empty()) return json(dataError("201", "车次不能为空", 202101));
        for (const TrainRun& t : kTrains) {
            // An exact train number answers one object whose start and end are the run's own ends.
            if (name == t.number) return json(dataAnswer(trainJson(t, t.from, t.to)));
        }
        return json(dataError("202", "查询不到车次的相关信息", 202102));
    }
    const std::string start = r.queryValue("start"), end = r.queryValue("end");
    // Both route endpoints need both ends; the station query rejects a missing one before
    // branching.
    if (start.empty() || end.empty()) return json(dataError("201", "出发地和目的地不能为空", 202103));
    if (what == "train/s2s") {
        Json list = Json::array();
        // Every train is listed for any pair, labelled with the asked names.
        for (const TrainRun& t : kTrains) list.push_back(trainJson(t, start, end));
        return json(dataAnswer(list));
    }
    const char* from = airportOf(start);
    const char* to = airportOf(end);
    // An unknown city on either side, or the same city at both ends, answers 202104.
    if (!from || !to || start == end) return json(dataError("202", "查询不到航线信息", 202104));
    Json list = Json::array();
    int index = 0;
    // Pre-increment numbers the flights 1 to 3.
    for (const FlightRun& f : kFlights) list.push_back(flightJson(f, from, to, r.queryValue("date"), ++index));
    return json(dataAnswer(list));
}

// ---- the enterprise directory and the coach stations -------------------------------------------

struct Entry {
    const char* title;
    const char* address;
    const char* telephone;
};

// Ids combine channel and position: the first entry of channel 356 gets 35601.
Json contentList(int channel, const std::vector<Entry>& entries) {
    Json list = Json::array();
    int n = 0;
    for (const Entry& e : entries) {
        list.push_back({{"id", channel * 100 + ++n},
                        {"title", e.title},
                        {"modelId", "12"},
                        {"attr", {{"linkaddress", e.address}, {"telephone", e.telephone}}}});
    }
    // The pager always claims one page, with totalCount the number of entries.
    return {{"list", list}, {"pager", {{"pageNo", 1}, {"totalPage", 1}, {"totalCount", n}, {"pageSize", 20}}}};
}

// Channels are compared as exact strings, so "0356" or "356,357" matches none.
const std::vector<Entry>* directory(const std::string& channel) {
    static const std::vector<Entry> agencies = {
        {"岚渠中国旅行社", "湖滨区湖滨路18号", "0571-86001234"},
        {"岚渠青年旅行社", "东城区东城大道66号", "0571-86002345"},
        {"渠江国际旅行社", "渠江区江滨路120号", " 0571-86003456 "},
        {"云溪假日旅行社", "云溪区云溪路9号", ""},
        {"新港海滨旅行社", "新港区港湾路31号", "0571-86005678"},
    };
    static const std::vector<Entry> hotels = {
        {"岚渠湖滨大酒店", "湖滨区湖滨路1号", "0571-87001111"},
        {"渠江宾馆", "渠江区江滨路88号", "0571-87002222"},
        {"岚山度假酒店", "岚山区岚山路200号", "0571-87003333"},
        {"东城商务酒店", "东城区东城大道12号", "0571-87004444"},
    };
    static const std::vector<Entry> sights = {
        {"岚山景区管理处", "岚山区岚山路1号", "0571-88001000"},
        {"渠湖风景区", "湖滨区渠湖北路", "0571-88002000"},
        {"青石巷历史街区", "东城区青石巷", "0571-88003000"},
        {"月湾湿地公园", "新港区月湾路", "0571-88004000"},
    };
    static const std::vector<Entry> shops = {
        {"岚渠百货大楼", "湖滨区中山路100号", "0571-89001000"},
        {"青石巷手作市集", "东城区青石巷22号", "0571-89002000"},
        {"湖滨步行街", "湖滨区湖滨路", "0571-89003000"},
    };
    static const std::vector<Entry> coaches = {
        {"岚渠汽车客运中心", "东城区东城大道200号", "0571-85001000"},
        {"岚渠汽车北站", "渠江区北环路58号", "0571-85002000"},
        {"湖滨客运站", "湖滨区湖滨路188号", "0571-85003000"},
        {"新港汽车站", "新港区港湾路1号", "0571-85004000"},
        {"云溪客运站", "云溪区云溪路66号", "0571-85005000"},
    };
    if (channel == "356") return &agencies;
    if (channel == "357") return &hotels;
    if (channel == "358") return &sights;
    if (channel == "359") return &shops;
    if (channel == "363") return &coaches;
    return nullptr;
}

std::optional<Answer> contentChannels(const Request& r) {
    if (r.method != "POST" || r.path != "/api/content/list.jspx") return std::nullopt;
    const std::string channel = r.formValue("channelIds");
    const std::vector<Entry>* entries = directory(channel);
    if (!entries) return std::nullopt;  // other channels: the demo data
    // stoi cannot fail here, since directory accepted only five digit strings.
    return json(contentList(std::stoi(channel), *entries));
}

// ---- the official account and the microblog ---------------------------------------------------

std::optional<Answer> officialPages(const Request& r) {
    if (r.method != "GET") return std::nullopt;
    if (r.path == "/weixin/lanqu.html") {
        return html("岚渠旅游", "<h1>岚渠旅游 官方微信</h1>\n<div class=\"post\">关注“岚渠旅游”，获取景区资讯、"
                                 "节庆活动与出行提示。</div>\n");
    }
    if (r.path == "/weibo/lanqu.html") {
        return html("岚渠旅游的微博",
                    "<h1>@岚渠旅游</h1>\n"
                    "<div class=\"post\">【渠江夜游】渠江游船夜航每晚19:00开航，湖滨游船码头登船。</div>\n"
                    "<div class=\"post\">【岚山花期】岚山杜鹃进入盛花期，欢迎游客前往观赏。</div>\n"
                    "<div class=\"post\">【出行提示】五一期间岚山景区每日限流两万人，请提前预约。</div>\n");
    }
    // Only this one detail id is answered here; other ids get no value.
    if (r.path == "/api/content/detail.jspx" && r.queryValue("id") == "102095") {
        return json({{"id", 102095},
                     {"title", "岚渠旅游官方微信"},
                     {"txt", "关注“岚渠旅游”，获取景区资讯、节庆活动与出行提示。"}});
    }
    return std::nullopt;
}

}  // namespace

// Hides the "key" field from the request log before any service is added.
void installTravelServices(DevServer& server) {
    // The public services' API keys stay out of the request log.
    server.hideInLog("key");
    // Function pointers, added to the server in this listed order.
    for (auto service : {&weatherIndex, &olderWeather, &pushList, &busData, &busSite, &trainSite, &flightSite,
                         &travelData, &contentChannels, &officialPages}) {
        server.addService(service);
    }
}

}  // namespace devserver
