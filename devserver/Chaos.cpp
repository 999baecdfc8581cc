#include "devserver/Chaos.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace devserver {

namespace {

using Json = nlohmann::ordered_json;

uint64_t mix(uint64_t h, const std::string& s) {
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;  // FNV-1a
    return (h ^ 0xff) * 1099511628211ull;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

const std::vector<std::string>& oddTexts() {
    static const std::vector<std::string> texts = {
        "",
        " ",
        std::string("a\0b", 3),
        "\u202e\u5c9a\u6e20\u202c",
        "\xf0\x9f\x98\x80\xf0\x9f\x98\x80",
        "<script>alert(1)</script>",
        "%@ %d %s %n %%",
        "'; DROP TABLE ZHOTSPOTALL; --",
        "../../../../../../tmp/lanqu-chaos",
        "/etc/passwd",
        "file:///etc/passwd",
        "http://",
        "http://127.0.0.1:1/nothing.jpg",
        "\r\n\t\x01\x7f",
        "1e999",
        "-0",
        "NaN",
        "null",
        "\\",
        "\xe5\xb2\x9a",  // a CJK character
    };
    return texts;
}

std::string hugeText(std::mt19937_64& rng) {
    static const std::vector<std::string> pieces = {"a", "岚渠", "😀", " ", "\n", "<b>"};
    const std::string& piece = pieces[rng() % pieces.size()];
    const size_t bytes = 20000 + rng() % 200000;
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) out += piece;
    return out;
}

Json otherKind(const Json& v, std::mt19937_64& rng) {
    static const std::vector<Json> kinds = {
        Json(0), Json(-1), Json(3.5), Json(1e308), Json(18446744073709551615ull), Json(""), Json("x"), Json(true),
        Json(false), Json(nullptr), Json::array(), Json::object(), Json::array({1, "2", nullptr}),
        Json::object({{"a", nullptr}})};
    for (int tries = 0; tries < 8; ++tries) {
        const Json& pick = kinds[rng() % kinds.size()];
        if (pick.type() != v.type()) return pick;
    }
    return Json(nullptr);
}

Json nested(Json inner, int depth, bool arrays) {
    for (int i = 0; i < depth; ++i) inner = arrays ? Json::array({std::move(inner)}) : Json::object({{"a", std::move(inner)}});
    return inner;
}

// Every value in the document (the root first).
void collect(Json& v, std::vector<Json*>& out) {
    out.push_back(&v);
    if (v.is_array() || v.is_object()) {
        for (auto& child : v) collect(child, out);
    }
}

// The arrays and objects below the root that readers walk into by name or as records: members of
// an object ("legs", "maneuver", "location") and objects in a list (a route, a step), but not the
// lists inside lists (the many coordinate pairs of a line), which would crowd out the others.
void collectContainers(Json& v, std::vector<Json*>& out) {
    if (v.is_object()) {
        for (auto& child : v) {  // an object's values
            if (child.is_array() || child.is_object()) out.push_back(&child);
            collectContainers(child, out);
        }
    } else if (v.is_array()) {
        for (auto& child : v) {
            if (child.is_object()) out.push_back(&child);
            collectContainers(child, out);
        }
    }
}

// A value of another kind for a list or an object: a number, text, a boolean, null, or the other
// kind of container.
Json containerOfOtherKind(const Json& v, std::mt19937_64& rng) {
    static const std::vector<Json> scalars = {Json(5), Json(1), Json(-1.5), Json("left"), Json(""), Json(true),
                                              Json(nullptr)};
    if (rng() % 5 == 0) return v.is_array() ? Json::object() : Json::array();
    return scalars[rng() % scalars.size()];
}

// The members of a list or an object, each replaced by a number, text or null: [1], [1, 2],
// {"location": "x"}.
void membersOfOtherKind(Json& v, std::mt19937_64& rng) {
    static const std::vector<Json> scalars = {Json(1), Json(2), Json("x"), Json(nullptr), Json(0.5)};
    if (v.is_array() && v.empty()) v.push_back(scalars[rng() % scalars.size()]);
    for (auto& member : v) member = scalars[rng() % scalars.size()];
}

// The deepest nesting of the document, so that nesting added stays within the limit.
int depthOf(const Json& v) {
    int deepest = 0;
    if (v.is_array() || v.is_object()) {
        for (const auto& child : v) deepest = std::max(deepest, depthOf(child));
        return deepest + 1;
    }
    return 0;
}

std::string htmlErrorPage() {
    return "<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head><body><h1>Internal Server "
           "Error</h1><p>The server encountered an internal error.</p></body></html>";
}

// A PNG header that claims a picture of 60000 x 60000 pixels.
std::string hugePngHeader() {
    // The signature, then the header chunk: its length (13), its type and its 13 bytes.
    static const char header[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0";
    std::string png(header, sizeof header - 1);
    png += std::string("\0\0\0\0", 4);  // a wrong checksum
    return png;
}

Answer spoilPicture(const Answer& a, std::mt19937_64& rng) {
    Answer out = a;
    switch (rng() % 7) {
    case 0: break;
    case 1: out.body = a.body.substr(0, a.body.size() / 2); break;
    case 2:
        for (int i = 0; i < 16 && !out.body.empty(); ++i) out.body[rng() % out.body.size()] ^= static_cast<char>(1 + rng() % 255);
        break;
    case 3: out.body = hugePngHeader(); break;
    case 4: out.body = htmlErrorPage(); break;
    case 5: out.body.clear(); break;
    default:
        out.status = 500;
        out.body = htmlErrorPage();
        out.contentType = "text/html";
        break;
    }
    return out;
}

Answer spoilJson(const Answer& a, std::mt19937_64& rng) {
    Answer out = a;
    Json doc = Json::parse(a.body, nullptr, false);
    const bool parsed = !doc.is_discarded();
    const int kind = static_cast<int>(rng() % 15);
    if (!parsed && (kind < 7 || kind > 12)) return out;
    std::vector<Json*> values;
    if (parsed) collect(doc, values);
    auto anyValue = [&]() -> Json& { return *values[rng() % values.size()]; };
    const int changes = 1 + static_cast<int>(rng() % 4);
    switch (kind) {
    case 0:
    case 1: return out;  // unchanged
    case 2:
        for (int i = 0; i < changes; ++i) {
            Json& v = anyValue();
            v = otherKind(v, rng);
            values.clear();
            collect(doc, values);
        }
        break;
    case 3:
        for (int i = 0; i < changes; ++i) {
            Json& v = anyValue();
            if (&v != &doc) v = nullptr;
            values.clear();  // the children of what became null are gone
            collect(doc, values);
        }
        break;
    case 4:
        for (int i = 0; i < changes; ++i) {
            Json& v = anyValue();
            if (v.is_string() || v.is_number()) v = oddTexts()[rng() % oddTexts().size()];
        }
        break;
    case 5: {
        Json& v = anyValue();
        if (&v != &doc) v = hugeText(rng);
        break;
    }
    case 6: {
        const int room = Chaos::kMaxNesting - depthOf(doc);
        if (room <= 1) break;
        Json& v = anyValue();
        const int depth = 1 + static_cast<int>(rng() % static_cast<uint64_t>(room - 1));
        v = nested(v, depth, rng() % 2 == 0);
        break;
    }
    case 7: out.body = a.body.substr(0, a.body.empty() ? 0 : rng() % a.body.size()); return out;
    case 8: out.body = "(" + a.body + ")"; return out;
    case 9: {
        static const std::vector<std::string> bare = {"null", "42", "\"ok\"", "true", "[]", "{}", "-1e999"};
        out.body = bare[rng() % bare.size()];
        return out;
    }
    case 10:
        out.status = 500;
        out.body = htmlErrorPage();
        out.contentType = "text/html";
        return out;
    case 11:
        out.body = htmlErrorPage();  // 200 with HTML where JSON belongs
        return out;
    case 12: out.body.clear(); return out;
    case 13:
        // Lists and objects inside the document of another kind: "legs": 5, "maneuver": "left".
        for (int i = 0; i < changes; ++i) {
            std::vector<Json*> containers;
            collectContainers(doc, containers);
            if (containers.empty()) break;
            Json& v = *containers[rng() % containers.size()];
            v = containerOfOtherKind(v, rng);
        }
        break;
    default: {
        // The records of a list of another kind: "legs": [1], "waypoints": [1, 2]; without such a
        // list, the members of any list or object.
        std::vector<Json*> containers, lists;
        collectContainers(doc, containers);
        if (doc.is_array() || doc.is_object()) containers.push_back(&doc);
        for (Json* c : containers) {
            if (c->is_array() && std::any_of(c->begin(), c->end(), [](const Json& e) { return e.is_object(); })) {
                lists.push_back(c);
            }
        }
        const std::vector<Json*>& from = lists.empty() ? containers : lists;
        if (from.empty()) break;
        membersOfOtherKind(*from[rng() % from.size()], rng);
        break;
    }
    }
    out.body = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    return out;
}

}  // namespace

Answer Chaos::spoil(const Request& request, const Answer& answer, uint64_t count) const {
    uint64_t h = mix(seed_ * 0x9e3779b97f4a7c15ull + count, request.method);
    h = mix(h, request.path);
    for (const auto* fields : {&request.query, &request.form}) {
        for (const auto& [k, v] : *fields) h = mix(mix(h, k), v);
    }
    std::mt19937_64 rng(h);
    if (answer.never) return answer;
    if (startsWith(answer.contentType, "image/")) return spoilPicture(answer, rng);
    const bool json = answer.contentType.find("json") != std::string::npos ||
                      answer.contentType.find("javascript") != std::string::npos ||
                      (answer.contentType == "text/html" && !answer.body.empty() &&
                       (answer.body[0] == '{' || answer.body[0] == '[' || answer.body[0] == '('));
    if (json) return spoilJson(answer, rng);
    Answer out = answer;
    switch (rng() % 4) {
    case 0: out.body = out.body.substr(0, out.body.size() / 2); break;
    case 1:
        out.status = 500;
        out.body = htmlErrorPage();
        out.contentType = "text/html";
        break;
    default: break;
    }
    return out;
}

}  // namespace devserver
