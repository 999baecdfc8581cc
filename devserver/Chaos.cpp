#include "devserver/Chaos.h"

#include <nlohmann/json.hpp>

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
    const int kind = static_cast<int>(rng() % 13);
    if (!parsed && kind < 7) return out;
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
    default: out.body.clear(); return out;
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
