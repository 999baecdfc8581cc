// The backend client against the devserver's records: saving and finding records by equal keys,
// the protocol's headers, and the failures that reach the completion.
#include "platform/baas/Backend.h"

#include "devserver/MemberServices.h"
#include "tests/support/ServerFixture.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace {

using pf::BackendQuery;
using pf::BackendRecord;

// Each test runs against a fresh devserver with the member services mounted under /baas, and with
// the backend client pointed at it under a fixed application id and client key.
class BackendTest : public lqtest::ServerFixture {
protected:
    // The client is reset before its id and address are set, so settings left by an earlier test
    // cannot reach this one.
    void SetUp() override {
        ServerFixture::SetUp();
        ASSERT_TRUE(devserver::installMemberServices(server, "", &services));
        pf::Backend::reset();
        pf::Backend::setApplicationId("app-id-1", "client-key-1");
        pf::Backend::setServerAddress(QString::fromStdString(server.origin()) + "/baas");
    }
    // The client is reset while the server still exists, so no later test inherits an address on
    // this server.
    void TearDown() override {
        pf::Backend::reset();
        ServerFixture::TearDown();
    }

    // The records and error text that a single find completion hands over.
    struct Found {
        BackendQuery::Records records;
        QString error;
    };
    // The completion fills `out` and waitFor keeps the run loop turning until it does. An empty
    // result means the completion never came, which callers check with ASSERT_TRUE.
    std::optional<Found> find(const QString& key, const pf::Value& value) {
        std::optional<Found> out;
        BackendQuery query("UserInfo");
        query.whereEqual(key, value);
        query.find([&](const BackendQuery::Records& records, const QString& error) { out = Found{records, error}; });
        waitFor([&] { return out.has_value(); });
        return out;
    }
    std::optional<std::pair<bool, QString>> save(const std::shared_ptr<BackendRecord>& record) {
        std::optional<std::pair<bool, QString>> out;
        BackendRecord::save(record, [&](bool ok, const QString& error) { out = std::make_pair(ok, error); });
        // The completion must not run before save returns; it may only come on a later turn of the
        // run loop.
        EXPECT_FALSE(out.has_value());  // never inside the call
        waitFor([&] { return out.has_value(); });
        return out;
    }

    // Filled by installMemberServices; the failure test reads its stored records to prove nothing
    // was saved.
    devserver::MemberServices services;
};

TEST_F(BackendTest, ASavedRecordIsFoundByItsKeyWithTheApplicationsHeaders) {
    for (const char* uid : {"u1", "u2"}) {
        auto record = std::make_shared<BackendRecord>("UserInfo");
        record->set("uid", uid);
        record->set("name", "小鹿");
        const auto saved = save(record);
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->first) << saved->second.toStdString();
        EXPECT_FALSE(record->objectId().isEmpty());
    }
    const auto found = find("uid", "u2");
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->error.isEmpty());
    ASSERT_EQ(found->records.size(), 1u);
    EXPECT_EQ(found->records[0]->value("uid").toString(), "u2");
    EXPECT_EQ(found->records[0]->value("name").toString(), "小鹿");
    EXPECT_FALSE(found->records[0]->objectId().isEmpty());

    const auto none = find("uid", "u3");
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->error.isEmpty());
    EXPECT_TRUE(none->records.empty());

    for (const auto& r : server.requests()) {
        EXPECT_EQ(r.header("X-Parse-Application-Id"), "app-id-1");
        EXPECT_EQ(r.header("X-Parse-Client-Key"), "client-key-1");
    }
    // Four requests go to this path in order: save u1, save u2, find u2, find u3. So index 0 is
    // the first save's JSON body and index 2 carries the "where" of the u2 query.
    const auto queries = server.requestsTo("/baas/classes/UserInfo");
    ASSERT_EQ(queries.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(queries[0].body), (nlohmann::json{{"uid", "u1"}, {"name", "小鹿"}}));
    EXPECT_EQ(queries[2].queryValue("where"), R"({"uid":"u2"})");
    // The client key may be sent in headers but must never reach the log.
    for (const QString& line : pf::logging::captured()) EXPECT_FALSE(line.contains("client-key-1"));
}

// Every failure, before or after a request is sent, must reach both completions with an error, no
// records and no objectId.
TEST_F(BackendTest, FailuresReachTheCompletionWithoutRecords) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no address", [] { pf::Backend::setServerAddress(QString()); }},
        {"no application id", [] { pf::Backend::setApplicationId(QString(), QString()); }},
        {"a server error",
         [this] { server.answer("*", "/baas/classes/UserInfo", devserver::Answer::text("busy", "text/html", 500)); }},
        {"an answer that is not JSON",
         [this] { server.answer("*", "/baas/classes/UserInfo", devserver::Answer::json("{\"results\":")); }},
        {"a refusal", [this] { server.answer("*", "/baas/classes/UserInfo", devserver::Answer::json(R"({"error":"no"})", 401)); }},
    };
    // Each case starts again from working settings, because the first two cases blank them, and
    // clearAnswers drops any answer installed by the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Backend::setApplicationId("app-id-1", "client-key-1");
        pf::Backend::setServerAddress(QString::fromStdString(server.origin()) + "/baas/");
        server.clearAnswers();
        c.arrange();
        const auto found = find("uid", "u1");
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->error.isEmpty());
        EXPECT_TRUE(found->records.empty());
        auto record = std::make_shared<BackendRecord>("UserInfo");
        record->set("uid", "u1");
        const auto saved = save(record);
        ASSERT_TRUE(saved);
        EXPECT_FALSE(saved->first);
        EXPECT_TRUE(record->objectId().isEmpty());
    }
    // No save in any case left a UserInfo record on the server.
    EXPECT_TRUE(services.parse->records("UserInfo").empty());
}

}  // namespace
