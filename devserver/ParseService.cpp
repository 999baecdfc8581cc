/*
 * Serves in-memory record classes under the backend prefix. answer() checks path, method,
 * application header and class name in that order, then takes the mutex and sends GET to find and
 * POST to create. add() and create() both end in addLocked, which expects the mutex to be held,
 * assigns the next counter-based id and stamps the fixed timestamps. records() hands back a copy
 * of one class's list under the same lock.
 */
#include "devserver/ParseService.h"

#include <cctype>
#include <cstdio>

namespace devserver {

namespace {

// Compact dump whose replace handler substitutes invalid UTF-8 in stored strings instead of
// throwing.
Answer jsonAnswer(const ParseService::Json& body, int status = 200) {
    return Answer::json(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), status);
}

Answer badRequest(int code, const std::string& error) { return jsonAnswer({{"code", code}, {"error", error}}, 400); }

// Accepts only a non-empty name that does not start with a digit and holds only alphanumerics and
// '_', so "Game_2" passes while "2Game", "my-class" and "" fail.
bool validClassName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name) {
        if (!std::isalnum(c) && c != '_') return false;
    }
    return true;
}

// A fixed time for every record, so that answers are the same on every run.
const char* kCreatedAt = "2014-01-01T00:00:00.000Z";

}  // namespace

// Public entry that takes the lock itself; addLocked must never be reached without mutex_ held.
std::string ParseService::add(const std::string& className, Json fields) {
    std::lock_guard<std::mutex> lock(mutex_);
    return addLocked(className, std::move(fields));
}

// The caller holds mutex_, which keeps counter_ and classes_ consistent between id and append.
std::string ParseService::addLocked(const std::string& className, Json fields) {
    char id[16];
    // Pre-increment makes the first id "obj0000001", zero-padded to seven digits.
    std::snprintf(id, sizeof id, "obj%07llu", ++counter_);
    Json record = Json::object();
    record["objectId"] = id;
    // Server-owned keys sent by the client are dropped; objectId, set first, stays first in the
    // ordered object.
    for (const auto& [key, value] : fields.items()) {
        if (key != "objectId" && key != "createdAt" && key != "updatedAt") record[key] = value;
    }
    record["createdAt"] = kCreatedAt;
    record["updatedAt"] = kCreatedAt;
    // operator[] creates the class on its first record, and appending keeps records oldest first.
    classes_[className].push_back(std::move(record));
    return id;
}

std::vector<ParseService::Json> ParseService::records(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(className);
    // An unknown class yields an empty vector, not an error.
    return it == classes_.end() ? std::vector<Json>() : it->second;
}

std::optional<Answer> ParseService::answer(const Request& r) {
    const std::string prefix = std::string(pathPrefix) + "classes/";
    // Requests outside prefix + "classes/" get no value so other handlers can take them.
    if (r.path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string className = r.path.substr(prefix.size());
    if (r.method != "GET" && r.method != "POST") return std::nullopt;
    if (r.header("X-Parse-Application-Id").empty()) return jsonAnswer({{"error", "unauthorized"}}, 401);
    // Runs after the header check, so a bad name without the header answers 401. A path like
    // "classes/Game/x" yields the name "Game/x" and fails here.
    if (!validClassName(className)) return badRequest(103, "invalid class name: " + className);
    // The lock stays held through find or create; create relies on it when it calls addLocked.
    std::lock_guard<std::mutex> lock(mutex_);
    return r.method == "GET" ? find(className, r) : create(className, r);
}

Answer ParseService::find(const std::string& className, const Request& r) const {
    Json where = Json::object();
    const std::string text = r.queryValue("where");
    if (!text.empty()) {
        where = Json::parse(text, nullptr, false);
        if (!where.is_object()) return badRequest(102, "where must be a JSON object");
    }
    // Every object-valued constraint is refused; scalars and arrays are compared by equality.
    for (const auto& [key, value] : where.items()) {
        if (value.is_object()) return badRequest(102, "only equality is supported: " + key);
    }
    Json results = Json::array();
    auto it = classes_.find(className);
    if (it != classes_.end()) {
        for (const Json& record : it->second) {
            bool matches = true;
            for (const auto& [key, value] : where.items()) {
                // Every constraint must match, so an empty where returns every record of the
                // class.
                if (!record.contains(key) || record[key] != value) matches = false;
            }
            if (matches) results.push_back(record);
        }
    }
    return jsonAnswer({{"results", results}});
}

Answer ParseService::create(const std::string& className, const Request& r) {
    const Json fields = Json::parse(r.body, nullptr, false);
    // Malformed JSON or a non-object body such as an array answers 107.
    if (!fields.is_object()) return badRequest(107, "the body must be a JSON object");
    const std::string id = addLocked(className, fields);
    Answer a = jsonAnswer({{"objectId", id}, {"createdAt", kCreatedAt}}, 201);
    // The first record of class Game gets "/baas/classes/Game/obj0000001".
    a.headers.emplace_back("Location", std::string(pathPrefix) + "classes/" + className + "/" + id);
    return a;
}

}  // namespace devserver
