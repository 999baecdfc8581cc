// The server's chaos mode: answers spoiled in every way it promises, the same way for the same
// seed and request whatever the order, and never nested deeper than its limit.
#include "devserver/Chaos.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

namespace {

using devserver::Answer;
using devserver::Chaos;
using devserver::Request;

// Builds a POST request with the given path and form fields; the tests give only the path and,
// once, a page number, so the method is always POST.
Request post(const std::string& path, std::vector<std::pair<std::string, std::string>> form = {}) {
    Request r;
    r.method = "POST";
    r.path = path;
    r.form = std::move(form);
    return r;
}

// Counts nesting levels: a scalar is 0 and each array or object adds one to its deepest child, so
// an empty array is 1 and {"a":[1]} is 2, which keeps this comparable with Chaos::kMaxNesting.
int depthOf(const nlohmann::json& v) {
    int deepest = 0;
    if (v.is_array() || v.is_object()) {
        for (const auto& child : v) deepest = std::max(deepest, depthOf(child));
        return deepest + 1;
    }
    return 0;
}

// A list answer with an object-valued "pager" and a "list" of records, giving the chaos code a
// nested object, an array of objects and scalar fields to spoil.
const Answer kList = Answer::json(
    R"({"list":[{"id":1,"title":"渠湖风景区","price":12.5,"pic":"http://127.0.0.1/a.jpg"},{"id":2,"title":"望渠塔"}],)"
    R"("pager":{"pageNo":1,"totalPage":3}})");

// Runs each count from 1 to 20 so that spoils depending on the third argument are covered too.
TEST(ChaosTest, TheSameSeedAndRequestGiveTheSameAnswer) {
    const Request r = post("/api/hotspot/list.jspx", {{"pageNo", "2"}});
    for (uint64_t count = 1; count <= 20; ++count) {
        SCOPED_TRACE(count);
        // Each call builds a fresh Chaos from the same seed, so equal answers show the result
        // depends only on seed, request and count, not on state left by earlier calls.
        const Answer a = Chaos(7).spoil(r, kList, count);
        const Answer b = Chaos(7).spoil(r, kList, count);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.body, b.body);
        EXPECT_EQ(a.contentType, b.contentType);
    }
}

TEST(ChaosTest, SpoilsJsonInEveryWayAndKeepsNestingWithinTheLimit) {
    std::set<std::string> seen;
    int unchanged = 0;
    // Varying the seed over 400 values with a fixed request and count 1 is what spreads answers
    // across every kind of spoil.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        const Answer a = Chaos(seed).spoil(post("/api/hotspot/list.jspx"), kList, 1);
        if (a.status == 500) seen.insert("error status");
        if (a.body.find("<html>") != std::string::npos || a.body.find("<!DOCTYPE html>") != std::string::npos) {
            seen.insert("html");
        }
        if (a.body.empty()) seen.insert("empty");
        // Counted apart from the set because the test needs the exact share of untouched answers,
        // not just that one occurred.
        if (a.body == kList.body) ++unchanged;
        if (!a.body.empty() && a.body.front() == '(') seen.insert("wrapped");
        if (a.body.size() > 20000) seen.insert("huge");
        // With no callback and exceptions off, a body that is not valid JSON gives a discarded
        // value instead of throwing, so HTML, empty and cut bodies flow through the same loop.
        const auto doc = nlohmann::json::parse(a.body, nullptr, false);
        if (doc.is_discarded()) {
            // An unparseable body counts as cut only when it is nonempty, has status 200 and has
            // no "html", so the error, empty and HTML spoils do not also count as cut.
            if (a.status == 200 && a.body.find("html") == std::string::npos && !a.body.empty()) seen.insert("cut");
            continue;
        }
        EXPECT_LE(depthOf(doc), Chaos::kMaxNesting) << "seed " << seed;
        // Deep answers must go past 20 levels yet stay within the limit checked just above.
        if (depthOf(doc) > 20) seen.insert("deep");
        if (!doc.is_object() && !doc.is_array()) seen.insert("bare");
        if (doc.is_object() && doc.contains("list") && doc["list"].is_null()) seen.insert("null");
        if (doc.is_object() && doc.contains("pager") && !doc["pager"].is_object()) seen.insert("wrong kind");
        if (doc.is_object() && doc.contains("list") && doc["list"].is_array()) {
            for (const auto& record : doc["list"]) {
                if (record.is_number() || record.is_string()) seen.insert("records of the wrong kind");
            }
        }
    }
    for (const char* way : {"error status", "html", "empty", "wrapped", "huge", "cut", "deep", "bare", "null",
                            "wrong kind", "records of the wrong kind"}) {
        EXPECT_TRUE(seen.count(way)) << way;
    }
    EXPECT_GT(unchanged, 0) << "some answers go out unchanged";
    // Fewer than 200 unchanged out of 400 means at least half of the answers are spoiled.
    EXPECT_LT(unchanged, 200);
}

TEST(ChaosTest, ListsAndObjectsDeepInsideAnAnswerTakeTheWrongKind) {
    // A route answer: a few lists and objects that readers walk into, among many coordinate pairs.
    nlohmann::json coordinates = nlohmann::json::array();
    // Two hundred coordinate pairs make the many plain arrays that the few lists and objects
    // readers walk into sit among.
    for (int i = 0; i < 200; ++i) coordinates.push_back({120.1 + i * 1e-4, 30.2});
    nlohmann::json step = {{"name", "鼓楼大街"},
                           {"distance", 910},
                           {"maneuver", {{"type", "depart"}, {"location", {120.1, 30.2}}, {"bearing_after", 270}}},
                           {"geometry", {{"coordinates", coordinates}}}};
    const nlohmann::json route = {
        {"code", "Ok"},
        {"waypoints", {{{"location", {120.1, 30.2}}}, {{"location", {120.2, 30.3}}}}},
        {"routes", {{{"distance", 910}, {"legs", {{{"steps", {step, step}}}}}}}}};
    const Answer answer = Answer::json(route.dump());
    std::map<std::string, int> seen;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        const auto doc = nlohmann::json::parse(Chaos(seed).spoil(post("/map/osrm/route/v1/driving"), answer, 1).body,
                                               nullptr, false);
        // Answers whose top-level shape was spoiled are skipped, because only the deeper shapes
        // below are counted here.
        if (!doc.is_object() || !doc.contains("routes") || !doc["routes"].is_array()) continue;
        // Without an array of waypoints there is nothing to walk for the first shape, so the whole
        // answer is skipped.
        if (!doc["waypoints"].is_array()) continue;
        for (const auto& w : doc["waypoints"]) {
            if (!w.is_object()) ++seen["\"waypoints\": [1, 2]"];
        }
        for (const auto& r : doc["routes"]) {
            if (!r.is_object() || !r.contains("legs")) continue;
            if (!r["legs"].is_array()) {
                ++seen["\"legs\": 5"];
                continue;
            }
            for (const auto& leg : r["legs"]) {
                if (!leg.is_object()) {
                    ++seen["\"legs\": [1]"];
                    continue;
                }
                if (!leg.contains("steps") || !leg["steps"].is_array()) continue;
                for (const auto& s : leg["steps"]) {
                    if (s.is_object() && s.contains("maneuver") && !s["maneuver"].is_object()) ++seen["\"maneuver\": \"left\""];
                }
            }
        }
    }
    // Each shape turns up in a fair share of 400 answers, not once in a thousand.
    for (const char* shape : {"\"waypoints\": [1, 2]", "\"legs\": 5", "\"legs\": [1]", "\"maneuver\": \"left\""}) {
        // At least 3 of 400 answers, so each shape must come up fairly often rather than by rare
        // chance.
        EXPECT_GE(seen[shape], 3) << shape;
    }
}

TEST(ChaosTest, SpoilsPictures) {
    Answer picture{200, std::string(400, 'p'), "image/jpeg"};
    // Puts a fixed three-byte prefix at the start of a 400-byte body while keeping its length.
    picture.body.replace(0, 3, "\xff\xd8\xff");
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        const Answer a = Chaos(seed).spoil(post("/static/a.jpg"), picture, 1);
        if (a.body == picture.body) seen.insert("unchanged");
        else if (a.body.empty()) seen.insert("empty");
        else if (a.body.size() < picture.body.size() && a.body.rfind("\x89PNG", 0) != 0 && a.body[0] != '<') seen.insert("cut");
        else if (a.body.rfind("\x89PNG", 0) == 0) {
            // A body starting with "\x89PNG" must be exactly 33 bytes: 8 + 4 + 4 + 13 + 4.
            seen.insert("huge header");
            // The signature (8 bytes), the header chunk's length, type and 13 bytes, a checksum: no
            // more (the bytes after the header once came from beyond its text).
            EXPECT_EQ(a.body.size(), 8u + 4 + 4 + 13 + 4);
            // Bytes 8 to 15 hold the chunk length 13 and the type "IHDR".
            EXPECT_EQ(a.body.substr(8, 8), std::string("\0\0\0\rIHDR", 8));
            EXPECT_EQ(a.body.substr(16, 8), std::string("\0\0\xea\x60\0\0\xea\x60", 8)) << "60000 x 60000";
        }
        else if (a.body.size() == picture.body.size()) seen.insert("flipped");
        else if (a.body.find("html") != std::string::npos) seen.insert("html");
    }
    for (const char* way : {"unchanged", "empty", "cut", "huge header", "flipped", "html"}) {
        EXPECT_TRUE(seen.count(way)) << way;
    }
}

TEST(ChaosTest, ARequestWaitingForeverIsLeftAsItIs) {
    Answer never = kList;
    never.never = true;
    // Whatever the seed, an answer marked never keeps that flag after spoil.
    for (uint64_t seed = 1; seed <= 20; ++seed) EXPECT_TRUE(Chaos(seed).spoil(post("/x"), never, 1).never);
}

}  // namespace
