/*
 * Answers site-search requests from an index JSON text. It reads the keyword and key filters from
 * the request's form or query and keeps the record of each item whose folded text holds every word
 * and whose key lists hold each sent value. It then slices out one page. The keyword and page
 * field names, the filter keys and the page size come from the index, defaulting to "q", "pageNo",
 * no keys and 10. installSearchRoute registers searchPage as the "search" route kind.
 */
#include "devserver/SearchRoute.h"

#include "devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <vector>

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;

// A form field, else a query field.
std::string fieldOf(const Request& r, const std::string& key, bool* sent = nullptr) {
    // Form fields are searched before query fields and the first matching key wins; sent reports
    // presence even when the value is empty.
    for (const auto* fields : {&r.form, &r.query}) {
        for (const auto& [k, v] : *fields) {
            if (k == key) {
                if (sent) *sent = true;
                return v;
            }
        }
    }
    if (sent) *sent = false;
    return {};
}

// Latin letters in lower case; every other byte (UTF-8 included) as it is.
std::string folded(std::string s) {
    // Only bytes below 0x80 are lowered, so "Hello 世界" becomes "hello 世界" with the multibyte bytes
    // untouched.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return s;
}

std::vector<std::string> words(const std::string& query) {
    std::vector<std::string> out;
    std::istringstream in(query);
    // Splits at whitespace; an empty or blank keyword yields no words, so every item passes the
    // word test.
    for (std::string w; in >> w;) out.push_back(folded(w));
    return out;
}

// Non-string values are compared by their JSON dump, so the number 10 matches a sent "10".
std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

}  // namespace

std::optional<std::string> searchPage(const std::string& indexText, const Request& r) {
    const Json index = Json::parse(indexText);
    const std::vector<std::string> wanted = words(fieldOf(r, index.value("queryField", std::string("q"))));
    std::vector<std::pair<std::string, std::string>> keys;  // key -> the value sent
    for (const auto& key : index.value("keys", Json::array())) {
        if (!key.is_string()) continue;
        const std::string value = fieldOf(r, key.get<std::string>());
        // A key sent with an empty value is treated like an absent one and filters nothing.
        if (!value.empty()) keys.emplace_back(key.get<std::string>(), value);
    }
    auto passes = [&](const Json& item) {
        const std::string text = folded(item.value("text", std::string()));
        for (const std::string& w : wanted) {
            // A plain substring test, so a word may match inside a longer word.
            if (text.find(w) == std::string::npos) return false;
        }
        for (const auto& [key, value] : keys) {
            // A missing "keys" object or key gives an empty list, which fails any key the request
            // sent.
            const Json values = item.contains("keys") ? item["keys"].value(key, Json::array()) : Json::array();
            if (std::none_of(values.begin(), values.end(), [&](const Json& v) { return textOf(v) == value; })) {
                return false;
            }
        }
        return true;
    };
    std::vector<Json> found;
    for (const auto& item : index.value("items", Json::array())) {
        // Non-object items are skipped; an item without "record" contributes an empty object.
        if (item.is_object() && passes(item)) found.push_back(item.value("record", Json::object()));
    }
    // A page size of 0 or below is clamped to 1.
    const long size = std::max(1L, index.value("pageSize", 10L));
    const long count = static_cast<long>(found.size());
    // Ceiling division: 23 found at size 10 gives 3 pages, and 0 found still gives 1.
    const long total = std::max(1L, (count + size - 1) / size);
    bool sent = false;
    const std::string pageText = fieldOf(r, index.value("pageField", std::string("pageNo")), &sent);
    // A non-numeric page makes atol return 0, which is clamped to 1 like an absent page.
    const long page = std::max(1L, sent ? std::atol(pageText.c_str()) : 1L);
    Json answer;
    answer["list"] = Json::array();
    // Page 2 of 23 at size 10 covers indexes 10 to 19 and page 3 covers 20 to 22. A page past
    // total starts at count, so the loop adds nothing.
    const long first = page > total ? count : (page - 1) * size;
    for (long i = first; i < std::min(count, first + size); ++i) answer["list"].push_back(found[static_cast<size_t>(i)]);
    // The pager reports the requested page even when it lies past the end.
    answer["pager"] = {{"pageNo", page}, {"totalPage", total}, {"totalCount", count}, {"pageSize", size}};
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void installSearchRoute(DevServer& server) { server.addRouteKind("search", &searchPage); }

}  // namespace devserver
