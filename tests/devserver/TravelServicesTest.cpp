// The stand-ins for the travel tools' outside services and pages: their answers over the demo city,
// their error answers, and their place between the fixtures and the demo data.
#include "devserver/DevServer.h"

#include "tests/support/ServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using devserver::Answer;
using Json = nlohmann::json;

// Percent-encodes text for a query parameter. The helper client sends targets unencoded, so tests
// encode values here.
std::string escaped(const std::string& text) { return httplib::detail::encode_query_param(text); }

class TravelServicesTest : public lqtest::ServerFixture {
protected:
    httplib::Result get(const std::string& target) {
        httplib::Client c("127.0.0.1", server.port());
        // With encoding off, targets are sent as written and their encoded parts stay encoded
        // once.
        c.set_url_encode(false);
        return c.Get(target);
    }
    // The checks are non-fatal, so a failed request returns an empty Json and the test carries on.
    // Error answers must also come with status 200.
    Json getJson(const std::string& target) {
        auto res = get(target);
        EXPECT_TRUE(res);
        if (!res) return Json();
        EXPECT_EQ(res->status, 200);
        return Json::parse(res->body, nullptr, false);
    }
    // Sends the form as a urlencoded body and parses the answer without exceptions. The status is
    // not checked.
    Json postJson(const std::string& path, const std::string& form) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Post(path, form, "application/x-www-form-urlencoded");
        EXPECT_TRUE(res);
        return res ? Json::parse(res->body, nullptr, false) : Json();
    }
};

}  // namespace

TEST_F(TravelServicesTest, WeatherServiceForecastsTheCityAndItsDistricts) {
    const char* places[] = {"岚渠", "湖滨", "岚山", "渠江", "东城", "云溪", "新港", "青溪", "白沙"};
    const std::vector<std::string> week = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    std::set<std::string> texts;
    for (const char* place : places) {
        SCOPED_TRACE(place);
        // The city and eight districts are each asked for a forecast with a key and format 2.
        const Json answer = getJson("/weather-data/weather/index?cityname=" + escaped(place) + "&key=k&format=2");
        const Json& future = answer["result"]["future"];
        ASSERT_TRUE(future.is_array());
        ASSERT_EQ(future.size(), 7u);
        // Seven days in a row, from today.
        const auto first = std::find(week.begin(), week.end(), future[0]["week"].get<std::string>());
        ASSERT_NE(first, week.end());
        for (size_t d = 0; d < future.size(); ++d) {
            EXPECT_EQ(future[d]["week"], week[(static_cast<size_t>(first - week.begin()) + d) % 7]);
            const std::string t = future[d]["temperature"];
            // Every temperature must be a range containing "℃~".
            EXPECT_NE(t.find("℃~"), std::string::npos) << t;
            texts.insert(future[d]["weather"].get<std::string>());
        }
    }
    // Texts that the app's icon rules know and some that they do not.
    for (const char* t : {"晴", "多云", "阴", "小雨", "雷阵雨", "大暴雨", "晴转多云", "小雪"}) {
        EXPECT_TRUE(texts.count(t)) << t;
    }
}

// A missing key, an unknown city, an unknown line and bad station parameters each give status 200
// with their reason and a null result.
TEST_F(TravelServicesTest, PublicServicesAnswerErrorsForBadRequests) {
    struct Case {
        const char* target;
        const char* reason;
    };
    const Case cases[] = {
        {"/weather-data/weather/index?cityname=%E5%B2%9A%E6%B8%A0&format=2", "错误的请求KEY"},
        {"/weather-data/weather/index?cityname=Atlantis&key=k&format=2", "查询不到该城市的信息"},
        {"/bus-data/bus/line?city=%E5%B2%9A%E6%B8%A0&q=55", "错误的请求KEY"},
        {"/bus-data/bus/line?key=k&city=%E5%B2%9A%E6%B8%A0&q=999", "查询不到相关信息"},
        {"/bus-data/bus/stat?key=k&city=Elsewhere&q=x", "参数错误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const Json answer = getJson(c.target);
        EXPECT_EQ(answer["reason"], c.reason);
        EXPECT_TRUE(answer["result"].is_null());
    }
}

TEST_F(TravelServicesTest, BusServiceFindsLinesWithTheirStationsAndStations) {
    const Json lines = getJson("/bus-data/bus/line?key=k&city=" + escaped("岚渠") + "&q=55");
    EXPECT_EQ(lines["reason"], "请求成功！");
    // The line query finds one line whose first station is checked by name.
    ASSERT_EQ(lines["result"].size(), 1u);
    EXPECT_EQ(lines["result"][0]["_id"], "55路");
    ASSERT_GT(lines["result"][0]["stats"].size(), 2u);
    EXPECT_EQ(lines["result"][0]["stats"][0]["_id"], "岚渠火车站");

    // The station query uses encoded Chinese text for both the city and the station.
    const Json stations = getJson("/bus-data/bus/stat?key=k&city=" + escaped("岚渠") + "&q=" + escaped("岚渠大厦"));
    EXPECT_EQ(stations["reason"], "请求成功！");
    ASSERT_EQ(stations["result"].size(), 2u);  // 55路 and K12路 stop there
}

// Pages echo their query values HTML-escaped: &, < and > become entities while # is kept. Each
// page must be served as text/html, including an empty date value.
TEST_F(TravelServicesTest, PagesShowTheQueryTheyWereGivenEscaped) {
    struct Case {
        std::string target;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"/train-site/stationToStation.htm?fromStation=" + escaped("北京 & <南>") + "&toStation=" + escaped("上海#1") +
             "&date=2014-05-01",
         {"<b id=\"fromStation\">北京 &amp; &lt;南&gt;</b>", "<b id=\"toStation\">上海#1</b>", "<b id=\"date\">2014-05-01</b>"}},
        {"/train-site/list_num.htm?fromStation=G7&date=2014-05-01", {"<b id=\"fromStation\">G7</b>"}},
        {"/flight-site/site/oneway_list.htm?searchDepartureAirport=" + escaped("岚渠") +
             "&searchArrivalAirport=" + escaped("北京") + "&searchDepartureTime=",
         {"<b id=\"searchDepartureAirport\">岚渠</b>", "<b id=\"searchArrivalAirport\">北京</b>",
          "<b id=\"searchDepartureTime\"></b>"}},
        {"/bus-site/so.php?k=p&q=" + escaped("岚渠大厦"), {"<b id=\"q\">岚渠大厦</b>", "55路", "K12路"}},
        {"/weibo/lanqu.html", {"@岚渠旅游"}},
        {"/weixin/lanqu.html", {"官方微信"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        auto res = get(c.target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
        for (const std::string& s : c.shown) EXPECT_NE(res->body.find(s), std::string::npos) << s;
    }
}

TEST_F(TravelServicesTest, DirectoryAndCoachChannelsAndPushMessages) {
    struct Case {
        const char* channel;
        size_t atLeast;
        const char* firstTitle;
    };
    // Each channel sets a minimum number of entries and the title of the first one. That first
    // entry must carry string linkaddress and telephone attributes.
    const Case cases[] = {{"356", 4, "岚渠中国旅行社"}, {"357", 3, "岚渠湖滨大酒店"}, {"358", 3, "岚山景区管理处"},
                          {"359", 3, "岚渠百货大楼"},   {"363", 4, "岚渠汽车客运中心"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        const Json answer = postJson("/api/content/list.jspx", std::string("channelIds=") + c.channel);
        ASSERT_GE(answer["list"].size(), c.atLeast);
        EXPECT_EQ(answer["list"][0]["title"], c.firstTitle);
        EXPECT_TRUE(answer["list"][0]["attr"]["linkaddress"].is_string());
        EXPECT_TRUE(answer["list"][0]["attr"]["telephone"].is_string());
    }
    // The time parameter is sent with its slashes percent-encoded. Every message must have a
    // string title, content and addtime.
    const Json push = getJson("/push/api/appPush/list.jspx?time=2014%2F01%2F01%2F01%2F01%2F01");
    ASSERT_FALSE(push["list"].empty());
    for (const Json& m : push["list"]) {
        EXPECT_TRUE(m["title"].is_string());
        EXPECT_TRUE(m["content"].is_string());
        EXPECT_TRUE(m["addtime"].is_string());
    }
    const Json account = getJson("/api/content/detail.jspx?id=102095");
    EXPECT_EQ(account["title"], "岚渠旅游官方微信");
}

TEST_F(TravelServicesTest, FixturesComeFirstAndOtherChannelsReachTheDemoData) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::ofstream(QDir(dir.path()).filePath("routes.json").toStdString())
        << R"([{"method":"POST","path":"/api/content/list.jspx","body":{"list":[{"title":"demo"}]}}])";
    // The folder is set after the fixture server is already running, and its route answers from
    // the next request on.
    server.setDataDir(dir.path().toStdString());

    // Channel 169 gets the folder route's body, while channel 363 on the same path still gets its
    // built-in directory entry.
    EXPECT_EQ(postJson("/api/content/list.jspx", "channelIds=169")["list"][0]["title"], "demo");
    EXPECT_EQ(postJson("/api/content/list.jspx", "channelIds=363")["list"][0]["title"], "岚渠汽车客运中心");
    // A fixture registered through answer() then overrides the answer even for channel 363.
    server.answer("POST", "/api/content/list.jspx", Answer::json(R"({"list":[{"title":"fixture"}]})"));
    EXPECT_EQ(postJson("/api/content/list.jspx", "channelIds=363")["list"][0]["title"], "fixture");
}

TEST_F(TravelServicesTest, TheRequestLogHidesTheApiKeys) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    server.setLogFile(log);
    // The key value must be logged as *** and must never appear in clear.
    getJson("/weather-data/weather/index?cityname=" + escaped("岚渠") + "&key=s3cretkey&format=2");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"key\":\"***\""), std::string::npos);
    EXPECT_EQ(text.str().find("s3cretkey"), std::string::npos);
}
