// The weather tool: its requests (forecast, push messages, the older page), what the forecast
// table shows, the district bar and the column header, and late answers for an earlier district.
#include "platform/ui/controllers/NavigationItem.h"
#include "platform/ui/overlays/ProgressHUD.h"
#include "src/tools/WeatherCell.h"
#include "src/tools/WeatherService.h"
#include "src/tools/WeatherViewController.h"
#include "tests/src/tools/ToolsFixture.h"

using namespace toolstest;

namespace {

// A forecast of one day per weather text, with the temperature as the service writes it.
std::string forecast(const std::vector<std::pair<std::string, std::string>>& days) {
    // Builds {"reason":"ok","result":{"future":[...]}} with one entry per day; the weekday names
    // repeat after seven days.
    std::string future;
    const char* weeks[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    for (size_t i = 0; i < days.size(); ++i) {
        if (i) future += ",";
        // The texts are pasted into the JSON without escaping, so they must not contain quotes or
        // backslashes.
        future += std::string(R"({"week":")") + weeks[i % 7] + R"(","weather":")" + days[i].first +
                  R"(","temperature":")" + days[i].second + R"("})";
    }
    return R"({"reason":"ok","result":{"future":[)" + future + "]}}";
}

class WeatherTest : public ToolsFixture {
protected:
    // One shown row: the date text, the icon's name (empty when the cell has no image), the high
    // and the low.
    struct Row {
        QString date, image, high, low;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows(WeatherViewController& screen) {
        pf::TableView* table = screen.tableView();
        // The table is made 2000 points tall and laid out, so that every row is within its frame
        // before the cells are read; rows whose cell is not a WeatherCell are skipped.
        table->setFrame({0, 175, 320, 2000});
        window->layoutIfNeeded();
        std::vector<Row> out;
        for (int r = 0; r < table->numberOfRowsInSection(0); ++r) {
            auto* cell = dynamic_cast<WeatherCell*>(table->cellForRowAtIndexPath({0, r}));
            if (!cell) continue;
            const auto image = cell->weatherImage()->image();
            out.push_back({cell->date()->text(), image ? image->name() : QString(), cell->maxTemp()->text(),
                           cell->minTemp()->text()});
        }
        return out;
    }
    // The district buttons are found by tag in the bar's scroll view, tags 1 to 9.
    pf::Button* district(WeatherViewController& screen, int tag) {
        return dynamic_cast<pf::Button*>(screen.scrollView()->viewWithTag(tag));
    }
};

}  // namespace

TEST_F(WeatherTest, FirstDistrictIsAskedAtOnceAndItsDaysAreListed) {
    // "12℃~20℃" is shown as 20℃ high and 12℃ low; "9", which has no "~", is shown as no high and 9
    // as the low.
    server.answer("GET", kWeatherPath,
                  devserver::Answer::json(forecast({{"晴", "12℃~20℃"}, {"雷阵雨", "14℃~22℃"}, {"晴转多云", "9"}})));
    auto screen = show<WeatherViewController>();
    EXPECT_EQ(screen->navigationItem()->title(), "天气预报");
    // The mask animates while the request is open and stops once the answer has come.
    EXPECT_TRUE(screen->mask()->isAnimating());
    ASSERT_TRUE(answered(kWeatherPath));
    // The first district is asked for by name, with the key and format 2.
    EXPECT_EQ(queries(kWeatherPath), (std::vector<Fields>{{{"cityname", "岚渠"}, {"key", kWeatherKey}, {"format", "2"}}}));
    EXPECT_FALSE(screen->mask()->isAnimating());
    EXPECT_EQ(rows(*screen), (std::vector<Row>{{"星期一", "Sunny@2x", "20℃", "12℃"},
                                                {"星期二", "Rain@2x", "22℃", "14℃"},
                                                {"星期三", "Cloudy@2x", "", "9"}}));
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height, 50);
    // The table starts below the header: no inset above its first row.
    EXPECT_EQ(screen->tableView()->contentInset().top, 0);

    // The bar: nine districts, 70 points each, the first chosen.
    EXPECT_EQ(screen->scrollView()->contentSize(), (pf::Size{630, 0}));
    ASSERT_NE(district(*screen, 9), nullptr);
    EXPECT_EQ(district(*screen, 9)->frame(), pf::Rect(560, 0, 70, 50));
    EXPECT_EQ(district(*screen, 3)->currentTitle(), "岚山区");
    EXPECT_TRUE(district(*screen, 1)->isSelected());
    EXPECT_EQ(screen->selectedBtn(), district(*screen, 1));
    // Only the first button existed at the first choice: the others keep the smaller font.
    EXPECT_EQ(district(*screen, 1)->titleLabel()->font().pointSize(), 14);
    EXPECT_EQ(district(*screen, 2)->titleLabel()->font().pointSize(), 13);
}

// By the table, texts with 暴雨 take BigRain, other texts with 雨 take Rain, and 阴 and 晴 on their own
// take Yin and Sunny; 晴转多云, 小雪 and an empty text take Cloudy.
TEST_F(WeatherTest, WeatherTextsPickTheirIcons) {
    const struct {
        const char* weather;
        const char* image;
    } cases[] = {
        {"多云", "Cloudy@2x"}, {"晴", "Sunny@2x"},      {"阴", "Yin@2x"},        {"小雨", "Rain@2x"},
        {"中雨", "Rain@2x"},   {"大雨", "Rain@2x"},     {"雷阵雨", "Rain@2x"},   {"暴雨", "BigRain@2x"},
        {"大暴雨", "BigRain@2x"}, {"晴转多云", "Cloudy@2x"}, {"小雪", "Cloudy@2x"}, {"", "Cloudy@2x"},
        {"阴转小雨", "Rain@2x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weather);
        EXPECT_EQ(WeatherViewController::weatherImageName(QString::fromUtf8(c.weather)), c.image);
    }
}

TEST_F(WeatherTest, AnotherDistrictAsksForItsShortNameAndTheShownOneTogglesTheHeader) {
    auto screen = show<WeatherViewController>();  // the devserver's forecasts
    ASSERT_TRUE(answered(kWeatherPath));
    // The dev server's own forecast gives seven rows.
    EXPECT_EQ(rows(*screen).size(), 7u);

    // Choosing district 3 sends a second request, selects its button and deselects the first.
    district(*screen, 3)->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(answered(kWeatherPath, 2));
    EXPECT_EQ(queries(kWeatherPath).back().at("cityname"), "岚山");  // the third query name
    EXPECT_TRUE(district(*screen, 3)->isSelected());
    EXPECT_FALSE(district(*screen, 1)->isSelected());
    window->layoutIfNeeded();
    // After the change every title is 14 points, laid out wide enough for its whole text.
    for (int tag = 1; tag <= 9; ++tag) {
        SCOPED_TRACE(tag);
        pf::Label* title = district(*screen, tag)->titleLabel();
        EXPECT_EQ(title->font().pointSize(), 14);
        // Laid out again for the larger font: the whole name fits.
        EXPECT_GE(title->frame().width, title->font().sizeOfText(title->text()).width);
    }

    // The chosen district again: no request; the header goes and the table moves up, then back.
    struct Step {
        bool headerHidden;
        double tableTop;
    };
    // Each tap on the chosen district toggles the header: hidden, the table top is 115, where the
    // header sits; shown, it is 175, the header being 60 points high.
    for (Step s : {Step{true, 115}, Step{false, 175}}) {
        district(*screen, 3)->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
        EXPECT_EQ(screen->screeningView()->isHidden(), s.headerHidden);
        // Half a second lets the table's move finish.
        advance(0.5);
        EXPECT_EQ(screen->tableView()->frame().y, s.tableTop);
    }
    // Choosing the shown district again sent no request.
    EXPECT_EQ(server.requestsTo(kWeatherPath).size(), 2u);
    EXPECT_EQ(screen->screeningView()->frame().y, 115);
}

TEST_F(WeatherTest, AnAnswerForAnEarlierDistrictIsDropped) {
    // The city's forecast is held back until the second district's is shown.
    holdAnswers("GET", kWeatherPath, [](const devserver::Request& r) { return r.queryValue("cityname") == "岚渠"; },
                [](const devserver::Request& r) {
                    return devserver::Answer::json(
                        forecast({{r.queryValue("cityname") == "岚渠" ? "晴" : "阴", "1℃~2℃"}}));
                });
    auto screen = show<WeatherViewController>();
    // The first request is waiting, and the second district is chosen before it gets its answer.
    ASSERT_TRUE(heldWaiting());
    district(*screen, 2)->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(waitFor([&] { return screen->tableView()->numberOfRowsInSection(0) == 1; }));
    EXPECT_EQ(rows(*screen).front().image, "Yin@2x");
    EXPECT_FALSE(screen->mask()->isAnimating());
    // The held answer for the first district arrives only now, after the second district's rows
    // are shown.
    release();
    ASSERT_TRUE(answered(kWeatherPath, 2));
    drain();
    EXPECT_EQ(rows(*screen).front().image, "Yin@2x");  // still 湖滨's
}

TEST_F(WeatherTest, FailedOrEmptyAnswersLeaveOrEmptyTheTable) {
    // Three answers in turn: a good forecast, a 500 HTML page, and a result without "future".
    server.answerSequence("GET", kWeatherPath,
                          {devserver::Answer::json(forecast({{"晴", "1~2"}})), devserver::Answer::text("<html>busy</html>", "text/html", 500),
                           devserver::Answer::json(R"({"reason":"ok","result":{}})")});
    auto screen = show<WeatherViewController>();
    ASSERT_TRUE(answered(kWeatherPath));
    EXPECT_EQ(rows(*screen).size(), 1u);
    district(*screen, 2)->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(answered(kWeatherPath, 2));
    EXPECT_EQ(rows(*screen).size(), 1u);  // an answer that does not decode calls nothing
    district(*screen, 3)->sendActionsForControlEvents(pf::ControlEventTouchUpInside);
    ASSERT_TRUE(answered(kWeatherPath, 3));
    EXPECT_TRUE(rows(*screen).empty());  // no "future": no rows
}

TEST_F(WeatherTest, PushMessagesAndTheOlderForecastComeFromTheirOwnAddresses) {
    std::vector<pf::Value> messages;
    // The push list is asked for with the given time as its only field, and the callback gets the
    // list once.
    WeatherService::requesWithPersonTime("2014/01/01/01/01/01", [&](const pf::Value& list) { messages.push_back(list); });
    ASSERT_TRUE(answered("/push/api/appPush/list.jspx"));
    EXPECT_EQ(queries("/push/api/appPush/list.jspx"), (std::vector<Fields>{{{"time", "2014/01/01/01/01/01"}}}));
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_TRUE(messages[0].isArray());
    EXPECT_FALSE(messages[0].toArray().empty());
    EXPECT_FALSE(messages[0].at(0)["title"].toString().isEmpty());

    std::vector<pf::Value> older;
    // The older request for tag 3 goes to its own page address, and the answer's cityid matches
    // the number in that address.
    WeatherService::requestWithCitiesTag(3, [&](const pf::Value& info) { older.push_back(info); });
    ASSERT_TRUE(answered("/weather-site/atad/101990103.html"));
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(older[0]["cityid"].toString(), "101990103");

    // The older answer's rows: weekdays from its "week", highest before "~" and lowest after it.
    auto screen = show<WeatherViewController>();
    ASSERT_TRUE(answered(kWeatherPath));
    // An older-style answer: the week, a "temp1" with "~" and its weather, and a "temp2" without
    // "~".
    const pf::Dictionary info{{"week", "星期六"}, {"temp1", "20℃~12℃"}, {"weather1", "晴"}, {"temp2", "18℃"}};
    // getData appends rows to array(), so the new rows are read from the count before the call.
    const size_t before = screen->array().toArray().size();
    screen->getData(pf::Value(info));
    // The day names start at the answer's 星期六, as 周六, and run on for six days.
    EXPECT_EQ(screen->dateArray(), (QStringList{"周六", "周日", "周一", "周二", "周三", "周四"}));
    const pf::Value& first = screen->array().at(static_cast<int>(before))["weatherData"];
    EXPECT_EQ(first["date"].toString(), "周六");
    EXPECT_EQ(first["tempMax"].toString(), "20℃");
    EXPECT_EQ(first["tempMin"].toString(), "12℃");
    EXPECT_EQ(first["weatherIconName"].toString(), "晴");
    // A temperature without "~" becomes the whole high.
    EXPECT_EQ(screen->array().at(static_cast<int>(before) + 1)["weatherData"]["tempMax"].toString(), "18℃");
    // getWeekDay also takes the English weekday name and starts at the same 周六.
    screen->getWeekDay("Saturday");
    EXPECT_EQ(screen->dateArray().front(), "周六");
}

TEST_F(WeatherTest, WithoutNetworkNothingIsSentTheIndicatorStopsAndTheScreenSaysSo) {
    // The network is forced to be unreachable, so no request may reach the server.
    pf::Reachability::setForcedStatus(pf::Reachability::Status::NotReachable);
    auto screen = show<WeatherViewController>();
    EXPECT_TRUE(screen->mask()->isAnimating()) << "the failure comes later, not inside the call";
    // Draining lets the delayed failure arrive: the mask stops, the table stays empty and a toast
    // tells of the network error.
    drain();
    EXPECT_TRUE(server.requestsTo(kWeatherPath).empty());
    EXPECT_FALSE(screen->mask()->isAnimating());
    EXPECT_TRUE(rows(*screen).empty());
    auto* toast = pf::ProgressHUD::HUDForView(screen->view());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->labelText(), "网络异常，请稍后再试");
}
