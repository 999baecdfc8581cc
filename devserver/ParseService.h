#pragma once
// The backend records on "/baas/": the subset of the Parse REST API that the app uses, over
// classes kept in memory.
//
//   GET  classes/{Class}?where={"key": value, ...}  -> {"results": [records]} (equality only)
//   POST classes/{Class} with a JSON object          -> 201 {"objectId", "createdAt"}, Location
//
// Every request must name an application ("X-Parse-Application-Id"); without one it is refused
// with 401 {"error": "unauthorized"}. A record carries "objectId", "createdAt" and "updatedAt"
// beside its keys. A bad class name, body or constraint answers 400 {"code", "error"}.
// Thread-safe: the server calls it on its own threads.

#include "devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class ParseService {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* pathPrefix = "/baas/";

    // Adds a record to a class (as a create would); answers its object id.
    std::string add(const std::string& className, Json fields);
    // The records of a class, oldest first.
    std::vector<Json> records(const std::string& className) const;

    // The answer to a request of the backend, or no value for any other request.
    std::optional<Answer> answer(const Request& request);

private:
    std::string addLocked(const std::string& className, Json fields);
    Answer find(const std::string& className, const Request& r) const;
    Answer create(const std::string& className, const Request& r);

    mutable std::mutex mutex_;
    std::map<std::string, std::vector<Json>> classes_;
    unsigned long long counter_ = 0;
};

}  // namespace devserver
