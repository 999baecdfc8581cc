// The demo city's panoramas: the panorama channel (232) lists the attractions that have a panorama
// and those whose panorama is still to come, each scenic area's request ("jingquIds", also by a
// sub-attraction's id) answers its panoramas, area first, any other request an empty array; every
// page is served, shows its picture through the viewer, and the picture is a 2:1 JPEG whose two
// ends meet; the virtual tour's page is served at its path.
#include "devserver/DevServer.h"
#include "tests/support/Fixture.h"

#include <QImage>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using json = nlohmann::json;

const char* const kList = "/api/fv720/list.jspx";

std::string demoDir() { return std::string(LQ_SOURCE_DIR) + "/resources/demo"; }

class PanoramaAnswersTest : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        server.setDataDir(demoDir());
        ASSERT_GT(server.start(), 0);
        origin = server.origin() + "/";
        std::ifstream in(demoDir() + "/city.json");
        std::stringstream ss;
        ss << in.rdbuf();
        city = json::parse(ss.str());
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }
    json list(const httplib::Params& form) {
        httplib::Client c("127.0.0.1", server.port());
        auto res = c.Post(kList, form);
        if (!res || res->status != 200) {
            ADD_FAILURE() << "no answer";
            return nullptr;
        }
        return json::parse(res->body, nullptr, false);
    }
    httplib::Result get(const std::string& address) {
        httplib::Client c("127.0.0.1", server.port());
        return c.Get("/" + address.substr(origin.size()));
    }

    devserver::DevServer server;
    std::string origin;
    json city;
};

TEST_F(PanoramaAnswersTest, TheChannelAndEachAreaListTheirPanoramasWithTheirCoordinatesInAttr) {
    std::set<std::string> withPanorama, coming;
    for (const json& a : city["attractions"]) {
        if (a.contains("fullSight")) withPanorama.insert(a["id"].get<std::string>());
    }
    for (const json& id : city["panoramasComing"]) coming.insert(id.get<std::string>());
    ASSERT_GE(withPanorama.size(), 5u);

    const json channel = list({{"channelIds", "232"}});
    ASSERT_TRUE(channel.is_array());
    EXPECT_EQ(channel.size(), withPanorama.size() + coming.size());
    for (const json& item : channel) {
        const std::string id = item["id"].get<std::string>();
        SCOPED_TRACE(id);
        for (const char* key : {"title", "titleImg"}) EXPECT_TRUE(item[key].is_string()) << key;
        EXPECT_FALSE(item.contains("lat"));  // only in "attr"
        EXPECT_TRUE(item["attr"]["lat"].is_string());
        EXPECT_TRUE(item["attr"]["lng"].is_string());
        EXPECT_FALSE(item["pictures"].empty());
        const std::string page = item["attr"]["fullSight"].get<std::string>();
        EXPECT_EQ(page.empty(), coming.count(id) == 1);
        if (page.empty()) continue;
        EXPECT_EQ(page, origin + "pano/" + id + ".html");
        auto res = get(page);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
        EXPECT_NE(res->body.find("viewer.js"), std::string::npos);
        EXPECT_NE(res->body.find("../upload/pano/" + id + ".jpg"), std::string::npos);
        auto picture = get(origin + "upload/pano/" + id + ".jpg");
        ASSERT_TRUE(picture);
        QImage image;
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(picture->body.data()),
                                       static_cast<int>(picture->body.size()), "JPG"));
        EXPECT_EQ(image.width(), 2 * image.height());
        // The picture goes round: its first and last columns are alike.
        double difference = 0;
        for (int y = 0; y < image.height(); y += 8) {
            const QColor a = image.pixelColor(0, y), b = image.pixelColor(image.width() - 1, y);
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
        EXPECT_LT(difference / (image.height() / 8), 30.0);
    }
    for (const char* name : {"pano/viewer.js", "pano/viewer.css", "Templates/weixin/wxproj/lq_xny/index.html"}) {
        auto res = get(origin + name);
        ASSERT_TRUE(res) << name;
        EXPECT_EQ(res->status, 200) << name;
    }

    // 渠湖风景区's area: the area first, then its sub-attractions with a panorama; a sub-attraction's
    // id answers the same area.
    const json area = list({{"jingquIds", "2001"}});
    ASSERT_TRUE(area.is_array());
    ASSERT_GE(area.size(), 2u);
    EXPECT_EQ(area[0]["id"], "2001");
    EXPECT_EQ(list({{"jingquIds", "2002"}}), area);
    EXPECT_EQ(list({{"jingquIds", "9999"}}), json::array());
    EXPECT_EQ(list({}), json::array());
}

}  // namespace
