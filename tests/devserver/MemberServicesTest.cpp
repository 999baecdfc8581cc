// The member area's stand-ins on the devserver: accounts, favourites and social members that agree
// with each other, the platforms' sign-in, the backend records, the demo members, and the request
// log that never shows a password.
#include "devserver/MemberServices.h"

#include "tests/support/ServerFixture.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {

using Json = nlohmann::json;
using Form = httplib::Params;

class MemberServicesTest : public lqtest::ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        // installMemberServices fills `services` with the handles that tests later read directly
        // (members, oauth, parse, shares), so every direct call on `services` depends on this
        // assertion passing first.
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
    }

    // Each call builds a new client on the loopback address at the fixture server's port, so no
    // connection state carries over between requests.
    httplib::Client client() const { return httplib::Client("127.0.0.1", server.port()); }

    // A member-interface post and its decoded answer.
    Json post(const std::string& name, const Form& form) {
        auto res = client().Post("/api/member/" + name, form);
        // A failed connection gives a null Json. A body that is not JSON parses to a discarded
        // value instead of throwing, because exceptions are switched off in this parse call.
        if (!res) return Json();
        return Json::parse(res->body, nullptr, false);
    }

    // A hotel and two attractions that members can keep.
    void addCatalogue() {
        // Content is registered per channel: 233 gets two attractions, and only the first has a
        // hotline attribute; 234 gets one hotel. The favourite tests rely on these ids and channel
        // numbers.
        services.members->addContent(233, {{"id", "2001"}, {"title", "渠湖风景区"}, {"attr", {{"hotline", "1"}}}});
        services.members->addContent(233, {{"id", "2002"}, {"title", "望渠塔"}, {"attr", Json::object()}});
        services.members->addContent(234, {{"id", "6001"}, {"title", "渠湖国际大酒店"}, {"attr", {{"hotelType", "1"}}}});
    }

    // Collects the "title" of each entry in the answer's "list", in order. A missing list gives an
    // empty vector, and a missing title gives an empty string.
    static std::vector<std::string> titles(const Json& answer) {
        std::vector<std::string> out;
        for (const Json& item : answer.value("list", Json::array())) out.push_back(item.value("title", ""));
        return out;
    }

    // Empty until SetUp's install call fills it.
    devserver::MemberServices services;
};

TEST_F(MemberServicesTest, RegistrationLoginFavouritesAndTheListAgree) {
    addCatalogue();
    const Json registered = post("register.jspx", {{"username", "lin"}, {"password", "s3cret"}});
    ASSERT_EQ(registered.value("result", ""), "success");
    // memberId falls back to 0 when it is absent, so the ASSERT_GT below catches a "success" that
    // carries no id.
    const long long id = registered.value("memberId", 0LL);
    ASSERT_GT(id, 0);

    const Json login = post("loginByUsername.jspx", {{"username", "lin"}, {"password", "s3cret"}});
    EXPECT_EQ(login.value("result", ""), "success");
    EXPECT_EQ(login.value("memberId", 0LL), id);

    const std::string member = std::to_string(id);
    // The adds interleave the channels (233, 234, 233), so each list below must filter by channel
    // and not just return everything the member keeps.
    for (const char* content : {"2001", "6001", "2002"}) {
        EXPECT_EQ(post("favDone.jspx", {{"cId", content}, {"operate", "1"}, {"memberId", member}}).value("result", ""),
                  "success");
    }
    // 2002 was kept after 2001, so it comes first. 6001 belongs to channel 234 and stays out of
    // this list.
    EXPECT_EQ(titles(post("favList.jspx", {{"channelId", "233"}, {"pageNo", "1"}, {"memberId", member}})),
              (std::vector<std::string>{"望渠塔", "渠湖风景区"}));  // newest first
    const Json hotels = post("favList.jspx", {{"channelId", "234"}, {"pageNo", "1"}, {"memberId", member}});
    EXPECT_EQ(titles(hotels), std::vector<std::string>{"渠湖国际大酒店"});
    // One favourite in channel 234 gives one page holding one item. The pager also reports the
    // service's page size of 10.
    EXPECT_EQ(hotels["pager"], (Json{{"pageNo", 1}, {"totalPage", 1}, {"totalCount", 1}, {"pageSize", 10}}));

    // operate 0 removes the favourite. The check reads the store directly, so the HTTP answer and
    // the stored state must agree.
    EXPECT_EQ(post("favDone.jspx", {{"cId", "2001"}, {"operate", "0"}, {"memberId", member}}).value("result", ""),
              "success");
    EXPECT_EQ(services.members->favourites(id, 233), std::vector<std::string>{"2002"});
}

// Each refusal must omit "result" entirely and carry the expected "msg". The last check shows that
// no refused toggle stored anything.
TEST_F(MemberServicesTest, RefusalsCarryAMessageAndNoResult) {
    addCatalogue();
    // addAccount bypasses the HTTP interface and returns the new member's id, which the toggle
    // cases below use.
    const long long id = services.members->addAccount("lin", "s3cret");
    const std::string member = std::to_string(id);
    struct Case {
        const char* name;
        std::string path;
        Form form;
        std::string msg;
    };
    // Cases cover an empty password, a taken name, a password differing only in case (S3CRET
    // against s3cret), an unknown user, a social login with an empty uid or of type 3, an unknown
    // member 999, unknown content 7, a missing operate field, and an empty memberId.
    const std::vector<Case> cases = {
        {"register without a password", "register.jspx", {{"username", "new"}, {"password", ""}}, "用户名和密码不能为空"},
        {"register a taken name", "register.jspx", {{"username", "lin"}, {"password", "x"}}, "该用户名已被注册"},
        {"wrong password", "loginByUsername.jspx", {{"username", "lin"}, {"password", "S3CRET"}}, "用户名或密码错误"},
        {"unknown user", "loginByUsername.jspx", {{"username", "nobody"}, {"password", "s3cret"}}, "用户名或密码错误"},
        {"social login without uid", "login.jspx", {{"type", "1"}, {"uid", ""}, {"nickname", "x"}}, "登录失败"},
        {"social login of another type", "login.jspx", {{"type", "3"}, {"uid", "u"}, {"nickname", "x"}}, "登录失败"},
        {"toggle for nobody", "favDone.jspx", {{"cId", "2001"}, {"operate", "1"}, {"memberId", "999"}}, "请先登录"},
        {"toggle of unknown content", "favDone.jspx", {{"cId", "7"}, {"operate", "1"}, {"memberId", member}},
         "收藏的内容不存在"},
        {"toggle without an operation", "favDone.jspx", {{"cId", "2001"}, {"memberId", member}}, "操作无效"},
        {"list for nobody", "favList.jspx", {{"channelId", "233"}, {"pageNo", "1"}, {"memberId", ""}}, "请先登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json answer = post(c.path, c.form);
        // This uses contains and not value, because a refusal must leave the field out completely,
        // not send it empty.
        EXPECT_FALSE(answer.contains("result"));
        EXPECT_EQ(answer.value("msg", ""), c.msg);
    }
    // The toggles for unknown content and for a missing operation both used the real member id, so
    // an empty list shows neither of them stored a favourite.
    EXPECT_TRUE(services.members->favourites(id, 233).empty());
}

TEST_F(MemberServicesTest, ASocialUserIsOneMemberPerPlatform) {
    // The same type and uid, sent twice, must map to one member. The same uid under type 2 must be
    // a separate member.
    const Json first = post("login.jspx", {{"type", "1"}, {"uid", "u1"}, {"nickname", "小鹿"}});
    const Json again = post("login.jspx", {{"type", "1"}, {"uid", "u1"}, {"nickname", "小鹿"}});
    const Json weibo = post("login.jspx", {{"type", "2"}, {"uid", "u1"}, {"nickname", "小鹿"}});
    ASSERT_EQ(first.value("result", ""), "success");
    EXPECT_EQ(again.value("memberId", 0LL), first.value("memberId", 0LL));
    EXPECT_NE(weibo.value("memberId", 0LL), first.value("memberId", 0LL));
    // socialMember(type, uid) reads the stored mapping that the first login created.
    EXPECT_EQ(services.members->socialMember(1, "u1"), first.value("memberId", 0LL));
}

// ---- sign-in --------------------------------------------------------------------------------

class SignInTest : public MemberServicesTest {
protected:
    // The consent page's link of that id.
    static std::string link(const std::string& page, const std::string& id) {
        // Finds the element carrying that id attribute, then the first href after it. An unknown
        // id gives an empty link.
        const size_t at = page.find("id=\"" + id + "\"");
        if (at == std::string::npos) return {};
        // The +6 skips the six characters of href=" so the substring starts at the address and
        // ends before the next quote.
        const size_t href = page.find("href=\"", at) + 6;
        return page.substr(href, page.find('"', href) - href);
    }
    // The consent page of a client, then its link `choice`; answers the redirect's target.
    std::string consent(const std::string& platform, const std::string& choice,
                        const std::string& redirect = "http://127.0.0.1:1/cb") {
        httplib::Client c = client();
        c.set_url_encode(false);  // the target is sent as written
        // The redirect is percent-encoded once here, and the state already carries an encoded
        // space and ampersand. With URL encoding off, both reach the server single-encoded.
        auto page = c.Get("/share/" + platform + "/authorize?response_type=code&client_id=app1&redirect_uri=" +
                          httplib::detail::encode_query_param(redirect) + "&state=s%201%262");
        // The consent page must answer 200, and the chosen link must answer a 302 redirect. Any
        // other outcome gives an empty string, which the callers then test.
        if (!page || page->status != 200) return {};
        auto decision = c.Get(link(page->body, choice));
        if (!decision || decision->status != 302) return {};
        return decision->get_header_value("Location");
    }
    // Returns the text after the first "key=" up to the next & or the end of the string. For
    // example, "…/cb?code=abc&state=s 1&2" with key "code" gives "abc". A missing key gives an
    // empty string.
    static std::string queryValue(const std::string& url, const std::string& key) {
        const size_t at = url.find(key + "=");
        if (at == std::string::npos) return {};
        const size_t start = at + key.size() + 1;
        return url.substr(start, url.find('&', start) - start);
    }
    // The defaults match the redirect and client used by consent, so changing any one argument
    // produces a mismatched exchange.
    httplib::Result token(const std::string& platform, const std::string& code,
                          const std::string& redirect = "http://127.0.0.1:1/cb", const std::string& client = "app1") {
        return this->client().Post("/share/" + platform + "/token",
                                   Form{{"grant_type", "authorization_code"}, {"code", code}, {"client_id", client},
                                        {"client_secret", "secret"}, {"redirect_uri", redirect}});
    }
};

TEST_F(SignInTest, ConsentGivesACodeThatBuysOneTokenForTheUserOfThePlatform) {
    for (const std::string platform : {"qq", "weibo"}) {
        SCOPED_TRACE(platform);
        // setUser decides which account a consent on that platform stands for. The token and
        // userinfo answers must both report it.
        services.oauth->setUser(platform, {"uid-" + platform, "游客" + platform});
        const std::string target = consent(platform, "allow");
        // rfind at position 0 returns 0 only when the target starts with the callback and code=
        // prefix.
        ASSERT_EQ(target.rfind("http://127.0.0.1:1/cb?code=", 0), 0u) << target;
        // The client hands the Location header over decoded.
        EXPECT_TRUE(target.ends_with("&state=s 1&2")) << target;
        const std::string code = queryValue(target, "code");

        auto first = token(platform, code);
        ASSERT_TRUE(first);
        ASSERT_EQ(first->status, 200);
        const Json granted = Json::parse(first->body);
        EXPECT_EQ(granted.value("uid", ""), "uid-" + platform);
        // Presenting the same code a second time must give 400, so one code buys exactly one
        // token.
        auto second = token(platform, code);
        ASSERT_TRUE(second);
        EXPECT_EQ(second->status, 400);

        // The access token from the first exchange is sent as a Bearer header to read the
        // platform's user info.
        const httplib::Headers bearer{{"Authorization", "Bearer " + granted.value("access_token", "")}};
        auto info = client().Get("/share/" + platform + "/userinfo", bearer);
        ASSERT_TRUE(info);
        EXPECT_EQ(Json::parse(info->body), (Json{{"uid", "uid-" + platform}, {"nickname", "游客" + platform}}));
    }
}

TEST_F(SignInTest, RefusedConsentAndMismatchedExchangesGiveNoToken) {
    EXPECT_EQ(consent("qq", "deny").find("error=access_denied"), std::string("http://127.0.0.1:1/cb?").size());

    struct Case {
        const char* name;
        std::string redirect, client, platform;
    };
    const std::vector<Case> cases = {
        {"another redirect address", "http://127.0.0.1:2/cb", "app1", "qq"},
        {"another client", "http://127.0.0.1:1/cb", "app2", "qq"},
        {"another platform", "http://127.0.0.1:1/cb", "app1", "weibo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh code is granted by qq to app1 with the port-1 redirect for each case, so each
        // case differs from the grant in exactly one of redirect, client or platform.
        const std::string code = queryValue(consent("qq", "allow"), "code");
        ASSERT_FALSE(code.empty());
        auto res = token(c.platform, code, c.redirect, c.client);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
    }
    // A token that was never granted gets 401, which differs from the 400 given for bad exchanges.
    auto info = client().Get("/share/qq/userinfo", httplib::Headers{{"Authorization", "Bearer nothing"}});
    ASSERT_TRUE(info);
    EXPECT_EQ(info->status, 401);
}

// ---- backend records ------------------------------------------------------------------------

TEST_F(MemberServicesTest, BackendRecordsAreCreatedAndFoundByEqualKeys) {
    // Every call carries the application id header. The first refusal case shows that leaving it
    // out gives 401.
    httplib::Client c = client();
    const httplib::Headers app{{"X-Parse-Application-Id", "app"}};
    for (const char* uid : {"u1", "u2"}) {
        // Records are posted as JSON. A 201 with a non-empty objectId confirms that each was
        // created.
        auto created = c.Post("/baas/classes/UserInfo", app, Json{{"uid", uid}, {"name", "n"}}.dump(), "application/json");
        ASSERT_TRUE(created);
        EXPECT_EQ(created->status, 201);
        EXPECT_FALSE(Json::parse(created->body).value("objectId", "").empty());
    }
    // The where parameter holds a JSON object of keys that must be equal, so only the second
    // record matches.
    auto found = c.Get("/baas/classes/UserInfo", httplib::Params{{"where", R"({"uid":"u2"})"}}, app);
    ASSERT_TRUE(found);
    const Json results = Json::parse(found->body)["results"];
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].value("uid", ""), "u2");

    struct Case {
        const char* name;
        httplib::Headers headers;
        std::string where;
        int status;
    };
    // A where that is not an object, or that uses an operator such as $ne, gives 400. A where that
    // matches nothing is still a 200.
    const std::vector<Case> cases = {
        {"no application", {}, R"({"uid":"u1"})", 401},
        {"not an object", app, R"(["uid"])", 400},
        {"an operator", app, R"({"uid":{"$ne":"u1"}})", 400},
        {"nothing found", app, R"({"uid":"u3"})", 200},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        auto res = c.Get("/baas/classes/UserInfo", httplib::Params{{"where", k.where}}, k.headers);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, k.status);
    }
    // The refused and empty queries created nothing, so the store still holds exactly the two
    // posted records.
    EXPECT_EQ(services.parse->records("UserInfo").size(), 2u);
}

// ---- demo data and the log ------------------------------------------------------------------

TEST(MemberDemoTest, TheDemoAccountKeepsAttractionsAndHotelsWithTheirHotlines) {
    // This runs without a server: requests are built by hand and handed straight to answer().
    devserver::MemberService members;
    std::string error;
    // The demo folder is found under the source tree, and loadDemo's error text is printed if
    // loading fails.
    ASSERT_TRUE(members.loadDemo(std::string(LQ_SOURCE_DIR) + "/resources/demo", &error)) << error;
    devserver::Request login;
    login.method = "POST";
    login.path = "/api/member/loginByUsername.jspx";
    login.form = {{"username", "demo"}, {"password", "lanqu2014"}};
    const auto answer = members.answer(login);
    ASSERT_TRUE(answer);
    const Json account = Json::parse(answer->body);
    ASSERT_EQ(account.value("result", ""), "success");
    const long long id = account.value("memberId", 0LL);
    // The demo account must keep at least three items in each of channels 233 and 234.
    EXPECT_GE(members.favourites(id, 233).size(), 3u);
    EXPECT_GE(members.favourites(id, 234).size(), 3u);

    devserver::Request list;
    list.method = "POST";
    list.path = "/api/member/favList.jspx";
    list.form = {{"channelId", "233"}, {"pageNo", "1"}, {"memberId", std::to_string(id)}};
    const Json favourites = Json::parse(members.answer(list)->body);  // held: the loop reads into it
    // Each channel-233 item on page 1 must carry a non-empty hotline attribute. A failure names
    // the item's title.
    for (const Json& item : favourites["list"]) {
        EXPECT_FALSE(item["attr"].value("hotline", "").empty()) << item.value("title", "");
    }
}

TEST_F(MemberServicesTest, TheRequestLogHidesPasswordsAndSecrets) {
    QTemporaryDir dir;
    const std::string log = dir.filePath("requests.log").toStdString();
    // Logging starts here, so only the two requests below are written to the file.
    server.setLogFile(log);
    post("loginByUsername.jspx", {{"username", "lin"}, {"password", "s3cret"}});
    // The token post carries a client_secret, which must be masked like a password. Its answer is
    // not checked.
    client().Post("/share/qq/token", Form{{"code", "c"}, {"client_secret", "k3y"}});
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Form fields are logged as JSON pairs: the username stays in clear while the password becomes
    // ***.
    EXPECT_NE(text.str().find("\"username\":\"lin\""), std::string::npos);
    EXPECT_NE(text.str().find("\"password\":\"***\""), std::string::npos);
    // Neither secret value appears anywhere in the log.
    EXPECT_EQ(text.str().find("s3cret"), std::string::npos);
    EXPECT_EQ(text.str().find("k3y"), std::string::npos);
}

TEST_F(MemberServicesTest, TheShareServiceRecordsASharedPictureAndRefusesWhatItCannotTake) {
    // The explicit length makes the string exactly these 12 bytes. imageBytes is later compared
    // with png.size().
    const std::string png("\x89PNG\r\n\x1a\n....", 12);
    struct Case {
        const char* name;
        std::string path;
        httplib::MultipartFormDataItems items;
        int status;
        std::string error;
    } cases[] = {
        {"a share with a picture", "/share/qzone/share",
         {{"client_id", "100200", "", ""}, {"client_secret", "s", "", ""}, {"title", " ", "", ""},
          {"media_type", "news", "", ""}, {"image", png, "share.png", "image/png"}},
         200, ""},
        {"no secret", "/share/weibo/share", {{"client_id", "3000", "", ""}}, 400, "invalid_client"},
        {"not a picture", "/share/wechat/share",
         {{"client_id", "wx", "", ""}, {"client_secret", "s", "", ""}, {"image", "<html>", "share.jpg", "image/jpeg"}},
         400, "invalid_image"},
        {"another platform", "/share/facebook/share", {{"client_id", "1", "", ""}, {"client_secret", "s", "", ""}}, 404,
         ""},
    };
    // Each multipart item is given as name, content, filename and content type. Where a case
    // expects an error, the body's "error" field must match it; the 404 case checks only the
    // status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = client().Post(c.path, c.items);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        if (!c.error.empty()) {
            EXPECT_EQ(Json::parse(res->body, nullptr, false).value("error", ""), c.error);
        }
    }
    // Only the qzone share was recorded, and its title " " is kept exactly as sent.
    const auto shares = services.shares->shares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].platform, "qzone");
    EXPECT_EQ(shares[0].clientId, "100200");
    EXPECT_EQ(shares[0].title, " ");
    EXPECT_EQ(shares[0].imageType, "image/png");
    EXPECT_EQ(shares[0].imageBytes, png.size());
}

}  // namespace
