/*
 * Runs a local HTTP server on the loopback address, on its own thread, for tests and demos. Each
 * request is recorded, then answered by the first source that has an answer: a fixture, then
 * services mounted by path prefix, then the data folder's routes.json, then its static files, and
 * otherwise a 404. The answer is spoiled when chaos mode is on, then sent whole, at a rate, cut
 * short, held partway or endlessly. Shared state lives in Impl under one mutex, and the condition
 * variable `wake` ends delays and holds when a path is asked again or stop() runs.
 */
#include "devserver/DevServer.h"

#include "devserver/SearchRoute.h"
#include "devserver/TravelServices.h"
#include "devserver/Chaos.h"
#include "devserver/DataServices.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

namespace devserver {

namespace fs = std::filesystem;

namespace {

// Gives the value of one hexadecimal digit in either case, or -1, so callers can check both digits
// of an escape before using them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decodes one component of a query or form body ("+" is a blank, "%XX" a byte).
std::string decodeComponent(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            // Only a '%' followed by two hex digits is decoded, so "%41" becomes "A"; a lone or
            // malformed '%', as in "50%" or "%zz", is kept as written.
            out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            // Skips the two digits just consumed.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// "a=1&b=2" -> [(a, 1), (b, 2)], decoded, in order.
std::vector<std::pair<std::string, std::string>> parsePairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    // The loop runs once more after the last '&' because start may equal the size, so the final
    // item is read. Empty text yields one empty item, which is then skipped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        // Empty items from "&&" or a trailing "&" are dropped. An item without '=' becomes a key
        // with an empty value.
        if (!item.empty()) {
            const size_t eq = item.find('=');
            if (eq == std::string::npos) {
                pairs.emplace_back(decodeComponent(item), std::string());
            } else {
                // Splitting comes before decoding, so an escaped "%26" or "%3D" stays inside its
                // key or value.
                pairs.emplace_back(decodeComponent(item.substr(0, eq)), decodeComponent(item.substr(eq + 1)));
            }
        }
        start = end + 1;
    }
    return pairs;
}

std::string lower(std::string s) {
    // The cast through unsigned char is needed because std::tolower is undefined for negative char
    // values, which the bytes of UTF-8 text have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    // Fails only when the file cannot be opened; binary mode keeps the bytes unchanged.
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string typeForExtension(const fs::path& path) {
    static const std::map<std::string, std::string> types = {
        {".png", "image/png"},       {".jpg", "image/jpeg"},        {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},       {".svg", "image/svg+xml"},     {".html", "text/html"},
        {".htm", "text/html"},       {".json", "application/json"}, {".txt", "text/plain"},
        {".css", "text/css"},        {".js", "text/javascript"},    {".mp3", "audio/mpeg"},
        {".mp4", "video/mp4"},       {".plist", "application/xml"}, {".zip", "application/zip"},
        {".avi", "video/x-msvideo"},
    };
    // The extension is lowered first, so "photo.JPG" is served as image/jpeg. Unknown or missing
    // extensions fall back to a generic byte type.
    auto it = types.find(lower(path.extension().string()));
    return it == types.end() ? "application/octet-stream" : it->second;
}

// A request path as a relative path inside a folder; false when it would leave the folder.
bool safeRelative(const std::string& path, fs::path& out) {
    fs::path rel;
    std::stringstream ss(path);
    std::string segment;
    while (std::getline(ss, segment, '/')) {
        // Empty and "." segments are dropped, so "/a//./b.png" becomes a/b.png.
        if (segment.empty() || segment == ".") continue;
        // Any ".." or backslash rejects the whole path instead of being skipped, so no path can
        // climb above the folder.
        if (segment == ".." || segment.find('\\') != std::string::npos) return false;
        rel /= segment;
    }
    // A path made only of slashes or dots names the folder itself, and is refused too.
    if (rel.empty()) return false;
    out = rel;
    return true;
}

Answer notFound(const std::string& what) { return Answer::text("not found: " + what + "\n", "text/plain", 404); }

// Whole addresses in the demo answers are written with this fixed origin; they are served with
// the server's actual origin, so the same data is right on any port.
const std::string kDemoOrigin = "http://127.0.0.1:8790/";

std::string withOrigin(std::string body, const std::string& origin) {
    // With the demo port, the text already matches.
    if (origin == kDemoOrigin) return body;
    // The search resumes after the inserted origin, so the replacement text is never scanned
    // again.
    for (size_t at = body.find(kDemoOrigin); at != std::string::npos; at = body.find(kDemoOrigin, at + origin.size())) {
        body.replace(at, kDemoOrigin.size(), origin);
    }
    return body;
}

}  // namespace

// The first value of a repeated key wins. A missing key gives empty text, which hasForm can tell
// apart for form fields.
std::string Request::queryValue(const std::string& key) const {
    for (const auto& [k, v] : query) {
        if (k == key) return v;
    }
    return {};
}

std::string Request::formValue(const std::string& key) const {
    for (const auto& [k, v] : form) {
        if (k == key) return v;
    }
    return {};
}

bool Request::hasForm(const std::string& key) const {
    return std::any_of(form.begin(), form.end(), [&](const auto& kv) { return kv.first == key; });
}

const Part* Request::file(const std::string& name) const {
    for (const auto& p : files) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Header names are compared without regard to case, and the first match wins.
std::string Request::header(const std::string& name) const {
    const std::string wanted = lower(name);
    for (const auto& [k, v] : headers) {
        if (lower(k) == wanted) return v;
    }
    return {};
}

// Holds the server's state behind the DevServer handle. Requests arrive on server threads while
// setters run on the caller's thread, so the maps and lists are touched under `mutex`; services,
// waits and streaming run with the lock released.
struct DevServer::Impl {
    // A fixed answer for one method and path: either a function called for each request, or a list
    // served in order whose last entry repeats.
    struct Fixture {
        std::vector<Answer> answers;
        // Index of the next answer. It stops at the list's size, so the last answer keeps
        // repeating.
        size_t next = 0;
        std::function<Answer(const Request&)> fn;
    };

    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    // -1 while not listening.
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable wake;
    // Set by stop() and cleared by start(). Every wait on `wake` checks it, so no wait outlives
    // the server.
    bool stopping = false;
    // Keyed by (method, path), where the method may be "*" to match any method.
    std::map<std::pair<std::string, std::string>, Fixture> fixtures;
    struct Mounted {
        std::string prefix;
        Service service;
        std::string tag;
    };
    std::vector<Mounted> services;  // in the order added
    // Field names whose values are written as "***" in the log file.
    std::set<std::string> hiddenFields;
    // Route kinds, keyed by the member name that marks a route of that kind in routes.json, and
    // checked in the order they were added.
    std::vector<std::pair<std::string, RouteKind>> routeKinds;
    std::string dataDir;
    std::string logFile;
    std::vector<Request> requests;
    std::optional<Chaos> chaos;
    std::map<std::string, uint64_t> chaosCounts;  // requests so far by method and path
    // Total bytes written by all endless answers. It can be read without the lock from test
    // threads.
    std::atomic<long long> endlessSent{0};
    // Endless answers still connected. It is raised when one starts and lowered once when its
    // provider is released.
    std::atomic<int> endlessInFlight{0};
    // When set, an answer with a hold point stops partway on the first request to its path.
    bool heldDownloads = false;
    std::map<std::string, bool> heldPaths;  // the paths held once, and whether asked again since

    // The answer spoiled, when the chaos mode is on.
    Answer spoiled(const Request& r, Answer a) {
        std::optional<Chaos> c;
        uint64_t count = 0;
        {
            // The Chaos is copied and the count is taken under the lock, then the answer is
            // spoiled outside it. Counts start at 1 for each method and path, so the second GET /a
            // is count 2 whatever other paths came between.
            std::lock_guard<std::mutex> lock(mutex);
            if (!chaos) return a;
            c = chaos;
            count = ++chaosCounts[r.method + " " + r.path];
        }
        return c->spoil(r, a, count);
    }

    // Picks the answer for a request: fixture, then stand-in, then demo route, then static file,
    // else 404.
    Answer answerFor(const Request& r) {
        std::function<Answer(const Request&)> fn;
        std::string dir;
        std::vector<Service> standIns;
        std::vector<std::pair<std::string, RouteKind>> kinds;
        {
            // Everything needed is copied under the lock, and the function, services and demo
            // lookup run after it is released. A slow answer therefore does not hold up other
            // requests or setters.
            std::lock_guard<std::mutex> lock(mutex);
            auto it = fixtures.find({r.method, r.path});
            // A fixture for the exact method wins over one registered with "*".
            if (it == fixtures.end()) it = fixtures.find({"*", r.path});
            // A fixture with neither a function nor answers falls through to the later sources.
            if (it != fixtures.end()) {
                Fixture& f = it->second;
                if (f.fn) {
                    fn = f.fn;
                } else if (!f.answers.empty()) {
                    // With answers a, b and c, the requests get a, b, c, c, c: `next` stops at the
                    // size and the index is clamped to the last entry.
                    const Answer a = f.answers[std::min(f.next, f.answers.size() - 1)];
                    if (f.next < f.answers.size()) f.next++;
                    return a;
                }
            }
            dir = dataDir;
            // The stand-ins whose prefix the path starts with, the longest prefix first.
            std::vector<const Mounted*> matching;
            for (const auto& m : services) {
                if (r.path.rfind(m.prefix, 0) == 0) matching.push_back(&m);
            }
            std::stable_sort(matching.begin(), matching.end(),
                             [](const Mounted* x, const Mounted* y) { return x->prefix.size() > y->prefix.size(); });
            for (const Mounted* m : matching) standIns.push_back(m->service);
            kinds = routeKinds;
        }
        if (fn) return fn(r);
        // Built from the bound port, so rewritten addresses point back at this server.
        const std::string origin = "http://127.0.0.1:" + std::to_string(port) + "/";
        for (const Service& service : standIns) {
            std::optional<Answer> a;
            try {
                // A service returns no value to pass the request on to the next, shorter prefix. A
                // thrown exception becomes a 500 carrying its message.
                a = service(r);
            } catch (const std::exception& e) {
                return Answer::text(std::string("service failed: ") + e.what() + "\n", "text/plain", 500);
            }
            if (a) {
                a->body = withOrigin(std::move(a->body), origin);
                return *a;
            }
        }
        // Without a data folder, there are no routes or static files to look in.
        if (dir.empty()) return notFound(r.path);
        try {
            // demoAnswer throws on malformed route entries, such as a non-text "file" or a filter
            // list that is not JSON; these show up here as a 500.
            return demoAnswer(dir, origin, r, kinds);
        } catch (const std::exception& e) {
            return Answer::text(std::string("bad demo data: ") + e.what() + "\n", "text/plain", 500);
        }
    }

    // A form field, else a query field, of the request.
    static bool fieldValue(const Request& r, const std::string& key, std::string& out) {
        // Form fields are searched before query fields, so a form field overrides a query field of
        // the same name.
        for (const auto* fields : {&r.form, &r.query}) {
            for (const auto& [k, v] : *fields) {
                if (k == key) {
                    out = v;
                    return true;
                }
            }
        }
        return false;
    }

    static bool routeMatches(const nlohmann::json& route, const Request& r) {
        // A route without "method" matches any method. "path" must equal the request path exactly,
        // with the query excluded.
        const std::string method = route.value("method", std::string("*"));
        if (method != "*" && method != r.method) return false;
        if (route.value("path", std::string()) != r.path) return false;
        if (!route.contains("match")) return true;
        for (const auto& [key, want] : route["match"].items()) {
            // Expected values that are not text are compared by their JSON text, so 5 matches "5"
            // and true matches "true". Every listed field must be sent and must be equal.
            const std::string expected = want.is_string() ? want.get<std::string>() : want.dump();
            std::string got;
            if (!fieldValue(r, key, got) || got != expected) return false;
        }
        return true;
    }

    // A "filter" route's list file (see resources/demo/README.md): the page of the items that pass
    // the request's search text and keys, or no value when the request sends neither (the route
    // then leaves the request to the routes after it).
    using Json = nlohmann::ordered_json;
    static std::optional<std::string> filteredPage(const Json& list, const Request& r) {
        const std::string searchField = list.value("searchField", std::string("search"));
        std::string search;
        fieldValue(r, searchField, search);
        std::vector<std::pair<std::string, std::vector<std::string>>> wanted;  // key -> any of these ids
        for (const auto& key : list.value("keys", Json::array())) {
            std::string sent;
            // Keys that are not text, or are not sent or sent empty, add no condition. A sent
            // value is split on commas, so "3,7" accepts either id.
            if (!key.is_string() || !fieldValue(r, key.get<std::string>(), sent) || sent.empty()) continue;
            std::vector<std::string> ids;
            std::stringstream ss(sent);
            for (std::string id; std::getline(ss, id, ',');) {
                if (!id.empty()) ids.push_back(id);
            }
            wanted.emplace_back(key.get<std::string>(), std::move(ids));
        }
        // With neither search text nor keys there is no value, so demoAnswer moves on to the next
        // route.
        if (search.empty() && wanted.empty()) return std::nullopt;

        auto text = [](const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
        auto passes = [&](const Json& item) {
            // The search is a case-sensitive substring match on the item's "text". Every key must
            // then match; within one key, any id in the item's list is enough.
            if (!search.empty() && item.value("text", std::string()).find(search) == std::string::npos) return false;
            for (const auto& [key, ids] : wanted) {
                const Json values = item.contains("keys") ? item["keys"].value(key, Json::array()) : Json::array();
                const bool any = std::any_of(values.begin(), values.end(), [&](const Json& v) {
                    // Ids in the item may be numbers; they are compared by their JSON text, so 7
                    // matches "7".
                    return std::find(ids.begin(), ids.end(), text(v)) != ids.end();
                });
                if (!any) return false;
            }
            return true;
        };
        std::vector<Json> found;
        for (const auto& item : list.value("items", Json::array())) {
            // Only the item's "record" goes into the page, or an empty object when it has none.
            if (item.is_object() && passes(item)) found.push_back(item.value("record", Json::object()));
        }
        // The page size is at least 1, so the division below cannot be by zero.
        const long size = std::max(1L, list.value("pageSize", 10L));
        const long count = static_cast<long>(found.size());
        // Total pages round up and are at least 1: 23 records at 10 per page give 3, and no
        // records give 1.
        const long total = std::max(1L, (count + size - 1) / size);
        std::string pageText;
        long page = 1;
        // A page field that is not a number reads as 0 and is then raised to page 1.
        if (fieldValue(r, list.value("pageField", std::string("pageNo")), pageText)) page = std::atol(pageText.c_str());
        page = std::max(1L, page);
        Json answer;
        answer["list"] = Json::array();
        // Page 3 of 23 records at 10 per page starts at 20 and lists records 20 to 22. Page 5
        // starts at the count and lists none.
        const long first = page > total ? count : (page - 1) * size;  // past the end: none
        for (long i = first; i < std::min(count, first + size); ++i) answer["list"].push_back(found[i]);
        answer["pager"] = {{"pageNo", page}, {"totalPage", total}, {"totalCount", count}, {"pageSize", size}};
        return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    // The answer of the demo data folder; `origin` ("http://127.0.0.1:PORT/") replaces the fixed
    // origin in the bodies of routes (not in static files).
    static Answer demoAnswer(const std::string& dir, const std::string& origin, const Request& r,
                             const std::vector<std::pair<std::string, RouteKind>>& kinds) {
        const fs::path root(dir);
        std::string routesText;
        // routes.json is read on every request, so edits to the folder apply without a restart. A
        // missing or non-array file leaves only the static files.
        if (readFile(root / "routes.json", routesText)) {
            const auto routes = nlohmann::json::parse(routesText, nullptr, false);
            if (routes.is_array()) {
                // Routes are tried in file order, and the first one that matches and produces an
                // answer wins.
                for (const auto& route : routes) {
                    if (!route.is_object() || !routeMatches(route, r)) continue;
                    Answer a;
                    // The first registered route kind whose name is a member of the route handles
                    // it. Its function gets the list file's text and may return no value to let
                    // later routes answer.
                    const auto kind = std::find_if(kinds.begin(), kinds.end(),
                                                   [&](const auto& k) { return route.contains(k.first); });
                    if (kind != kinds.end()) {
                        fs::path rel;
                        std::string listText;
                        const std::string file = route[kind->first].get<std::string>();
                        // A list path that leaves the folder or cannot be read ends the search
                        // with a 404 naming that file.
                        if (!safeRelative(file, rel) || !readFile(root / rel, listText)) return notFound(file);
                        const std::optional<std::string> body = kind->second(listText, r);
                        if (!body) continue;
                        a.body = withOrigin(*body, origin);
                        return a;
                    }
                    if (route.contains("filter")) {
                        fs::path rel;
                        std::string listText;
                        const std::string file = route["filter"].get<std::string>();
                        if (!safeRelative(file, rel) || !readFile(root / rel, listText)) return notFound(file);
                        const auto page = filteredPage(Json::parse(listText), r);
                        if (!page) continue;
                        a.body = withOrigin(*page, origin);
                        return a;
                    }
                    // Plain routes take their status, rate, hold point and type from the route.
                    // The defaults are 200, no rate limit, no hold and JSON.
                    a.status = route.value("status", 200);
                    a.bytesPerSecond = route.value("bytesPerSecond", 0.0);
                    a.holdAt = route.value("holdAt", 0.0);
                    a.contentType = route.value("contentType", std::string("application/json"));
                    if (route.contains("body")) {
                        // A body that is not text is written as compact JSON, so a route can embed
                        // the document directly.
                        a.body = route["body"].is_string() ? route["body"].get<std::string>() : route["body"].dump();
                    } else if (route.contains("file")) {
                        fs::path rel;
                        const std::string file = route["file"].get<std::string>();
                        if (!safeRelative(file, rel) || !readFile(root / rel, a.body)) return notFound(file);
                    }
                    a.body = withOrigin(std::move(a.body), origin);
                    return a;
                }
            }
        }
        fs::path rel;
        std::string body;
        // Static files come only from the folder's "static" subfolder, and only for GET and HEAD.
        // They keep their bytes, with no origin rewriting.
        if ((r.method == "GET" || r.method == "HEAD") && safeRelative(r.path, rel)) {
            const fs::path file = root / "static" / rel;
            if (fs::is_regular_file(file) && readFile(file, body)) return Answer{200, body, typeForExtension(file)};
        }
        return notFound(r.path);
    }

    void record(const Request& r) {
        std::lock_guard<std::mutex> lock(mutex);
        // Every request is kept in memory, whether or not a log file is set.
        requests.push_back(r);
        if (logFile.empty()) return;
        nlohmann::ordered_json line;
        line["method"] = r.method;
        line["path"] = r.path;
        // Hidden values are masked only in the log; the in-memory copy keeps them.
        auto shown = [&](const std::string& key, const std::string& value) {
            return hiddenFields.count(key) ? std::string("***") : value;
        };
        line["query"] = nlohmann::ordered_json::object();
        for (const auto& [k, v] : r.query) line["query"][k] = shown(k, v);
        line["form"] = nlohmann::ordered_json::object();
        for (const auto& [k, v] : r.form) line["form"][k] = shown(k, v);
        // The file is opened for each request in append mode and gets one JSON object per line.
        // Headers, bodies and files are not logged.
        std::ofstream out(logFile, std::ios::app);
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }

    // Waits `seconds` of real time, or until the server stops; answers false when stopping.
    bool wait(double seconds, bool forever) {
        std::unique_lock<std::mutex> lock(mutex);
        if (forever) {
            // A wait without a time ends only through stop(), so it always returns false.
            wake.wait(lock, [&] { return stopping; });
            return false;
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // wait_until returns the predicate's value, which is true when stopping, so this returns
        // true only when the time ran out normally.
        return !wake.wait_until(lock, until, [&] { return stopping; });
    }

    void serve(Request r, httplib::Response& res) {
        // The request is recorded before it is answered, so a test sees it even if its answer
        // never finishes.
        record(r);
        // Chaos works on the chosen answer, so the spoiled body is what gets held, streamed or
        // sent.
        Answer a = spoiled(r, answerFor(r));
        // The hold is decided before any delay, so a second request to the path releases the first
        // one even while the second is still delayed.
        const long long holdAfter = held(r.path, a);
        if (a.never || a.delaySeconds > 0) {
            if (!wait(a.delaySeconds, a.never)) {
                // If the server stops during the delay, the reply is an empty 503 that closes the
                // connection.
                res.status = 503;
                res.set_header("Connection", "close");
                return;
            }
        }
        res.status = a.status;
        for (const auto& [name, value] : a.headers) res.set_header(name, value);
        if (a.endless) {
            endlessBody(a, res);
            return;
        }
        // A rate, a cut or a hold needs the piecewise provider; otherwise the body goes out whole.
        if (a.bytesPerSecond > 0 || a.cutAfter >= 0 || holdAfter >= 0) {
            streamBody(a, res, r.path, holdAfter);
            return;
        }
        res.set_content(a.body, a.contentType.c_str());
        // An empty type still goes through set_content, and the Content-Type header it adds is
        // then removed, so the answer carries none.
        if (a.contentType.empty()) res.headers.erase("Content-Type");
    }

    // With held downloads, an answer with a hold point: the bytes sent before the hold on the first
    // request of the path (-1 for every later one, which releases a hold waiting on the path), and
    // no rate. Otherwise -1.
    long long held(const std::string& path, Answer& a) {
        // Only a hold point strictly between 0 and 1 of a non-empty body causes a hold.
        if (a.holdAt <= 0 || a.holdAt >= 1 || a.body.empty()) return -1;
        std::lock_guard<std::mutex> lock(mutex);
        if (!heldDownloads) return -1;
        // A held answer is sent at full speed on both sides of its hold.
        a.bytesPerSecond = 0;
        // emplace inserts only the first time, so the first request gets the hold, and each later
        // one marks the path as asked again and wakes the waiter.
        const auto [it, first] = heldPaths.emplace(path, false);
        if (!first) {
            it->second = true;
            wake.notify_all();
            return -1;
        }
        // The fewest bytes that make up the share (56% of 200,000 is 112,000, not one more).
        return static_cast<long long>(std::ceil(a.holdAt * static_cast<double>(a.body.size()) - 1e-6));
    }

    // Waits until the held path is asked again, or the server stops; answers false when stopping.
    bool waitForRelease(const std::string& path) {
        std::unique_lock<std::mutex> lock(mutex);
        // heldPaths already holds the path from held(). The wait ends when its value turns true or
        // when the server stops.
        wake.wait(lock, [&] { return stopping || heldPaths[path]; });
        return !stopping;
    }

    // Sends the body in pieces: at the answer's rate, only up to its cut, and with a hold after
    // `holdAfter` bytes (>= 0) until `path` is asked again.
    void streamBody(const Answer& a, httplib::Response& res, const std::string& path, long long holdAfter) {
        // Shared copies keep the body and the hold flag alive for the provider, which outlives
        // this call.
        auto body = std::make_shared<std::string>(a.body);
        // With a rate, a piece is a twentieth of a second's bytes but at least 1024: 100,000 bytes
        // per second gives 5000-byte pieces, each sent after a 0.05 s wait. Without a rate, pieces
        // are 16 KiB.
        const size_t piece = a.bytesPerSecond > 0 ? std::max<size_t>(1024, static_cast<size_t>(a.bytesPerSecond / 20)) : 16384;
        const double rate = a.bytesPerSecond;
        const long long cut = a.cutAfter;
        auto holding = std::make_shared<bool>(holdAfter >= 0);
        res.set_content_provider(body->size(), a.contentType.empty() ? "application/octet-stream" : a.contentType,
                                 [this, body, piece, rate, cut, path, holdAfter, holding](size_t offset, size_t length, httplib::DataSink& sink) {
            if (cut >= 0 && static_cast<long long>(offset) >= cut) return false;  // closes the connection
            // The provider is called again at each new offset, so reaching the hold offset blocks
            // here until the path is asked again.
            if (*holding && static_cast<long long>(offset) >= holdAfter) {
                if (!waitForRelease(path)) return false;
                *holding = false;
            }
            size_t n = std::min(piece, length);
            // Pieces are trimmed so the cut and the hold fall exactly on a piece boundary. For a
            // hold at 112,000 bytes with 16 KiB pieces, six full pieces reach 98,304 and a
            // 13,696-byte piece follows.
            if (cut >= 0) n = std::min(n, static_cast<size_t>(cut - static_cast<long long>(offset)));
            if (*holding) n = std::min(n, static_cast<size_t>(holdAfter - static_cast<long long>(offset)));
            // The first piece goes out at once; each later piece first waits its share of time,
            // and a stop during that wait closes the connection.
            if (rate > 0 && offset > 0 && !wait(static_cast<double>(n) / rate, false)) return false;
            return sink.write(body->data() + offset, n);
        });
    }

    // Sends the body chunked, without a length, over and over (at the answer's rate, when it has
    // one), until the client goes or the server stops.
    void endlessBody(const Answer& a, httplib::Response& res) {
        // An empty body would send nothing on each call, so 64 KiB of zero bytes is repeated
        // instead.
        auto body = std::make_shared<std::string>(a.body.empty() ? std::string(65536, '\0') : a.body);
        ++endlessInFlight;
        // This flag makes sure the count is lowered only once, even if the release callback runs
        // more than once.
        auto released = std::make_shared<std::atomic<bool>>(false);
        res.set_chunked_content_provider(
            a.contentType.empty() ? "application/octet-stream" : a.contentType,
            [this, body, rate = a.bytesPerSecond](size_t, httplib::DataSink& sink) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    // Checked under the lock before each write, so stop() ends the stream at the
                    // next chunk.
                    if (stopping) return false;
                }
                if (!sink.write(body->data(), body->size())) return false;
                endlessSent += static_cast<long long>(body->size());
                // Pauses for one body's worth of time at the rate; with no rate, the next chunk
                // follows at once.
                return rate <= 0 || wait(static_cast<double>(body->size()) / rate, false);
            },
            [this, released](bool) {
                if (!released->exchange(true)) --endlessInFlight;
            });
    }

    static Request baseRecord(const httplib::Request& req) {
        Request r;
        r.method = req.method;
        r.path = req.path;
        // req.path excludes the query, so the query is parsed from the raw target after '?'.
        const size_t q = req.target.find('?');
        if (q != std::string::npos) r.query = parsePairs(req.target.substr(q + 1));
        r.contentType = req.get_header_value("Content-Type");
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        return r;
    }
};

DevServer::DevServer() : impl_(std::make_unique<Impl>()) {
    // Every server starts with the travel services and the search route installed, before any data
    // folder is set.
    installTravelServices(*this);
    installSearchRoute(*this);
}

// Destruction stops the server, which ends all waits and joins its thread.
DevServer::~DevServer() { stop(); }

int DevServer::start(int port) {
    // Starting twice returns the current port and changes nothing.
    if (impl_->server) return impl_->port;
    // Cleared so that waits left over from an earlier stop() do not end at once.
    impl_->stopping = false;
    auto server = std::make_unique<httplib::Server>();
    // One request per connection, so that stopping never waits for idle keep-alive sockets.
    server->set_keep_alive_max_count(1);
    Impl* impl = impl_.get();
    server->Get(".*", [impl](const httplib::Request& req, httplib::Response& res) {
        impl->serve(Impl::baseRecord(req), res);
    });
    auto withBody = [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        Request r = Impl::baseRecord(req);
        // Each multipart part arrives as a header and then as pieces of content, which are
        // appended to the part just started.
        if (req.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> parts;
            reader(
                [&](const httplib::MultipartFormData& part) {
                    parts.push_back(part);
                    return true;
                },
                [&](const char* data, size_t n) {
                    parts.back().content.append(data, n);
                    return true;
                });
            for (const auto& p : parts) {
                // Parts without a file name become form fields, and those with one become uploaded
                // files.
                if (p.filename.empty()) {
                    r.form.emplace_back(p.name, p.content);
                } else {
                    r.files.push_back(Part{p.name, p.filename, p.content_type, p.content});
                }
            }
        } else {
            reader([&](const char* data, size_t n) {
                r.body.append(data, n);
                return true;
            });
            // Only a form-encoded body is also parsed into form fields; the type is compared
            // without case and may carry parameters. The raw body is kept either way.
            if (lower(r.contentType).rfind("application/x-www-form-urlencoded", 0) == 0) r.form = parsePairs(r.body);
        }
        impl->serve(std::move(r), res);
    };
    // POST, PUT and DELETE share one handler that reads the body.
    server->Post(".*", withBody);
    server->Put(".*", withBody);
    server->Delete(".*", withBody);

    // Port 0 asks for any free port, and both forms bind only to the loopback address. A failed
    // bind returns -1 and leaves the server unstarted.
    const int bound = port == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) return -1;
    impl_->port = bound;
    httplib::Server* raw = server.get();
    impl_->server = std::move(server);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    // `ended` lets the wait below finish if the listen loop returns without ever running.
    impl_->thread = std::thread([raw, ended] {
        raw->listen_after_bind();
        *ended = true;
    });
    // Until the server loop runs, stop() could not reach it: wait for it here.
    while (!raw->is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void DevServer::stop() {
    // Stopping a server that is not running does nothing.
    if (!impl_->server) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // stopping is set under the lock before the notify, so no waiter can miss it between its
        // check and its wait.
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    // Waits end before the server stops, so handlers in a delay, a hold or an endless stream
    // return and the listen thread can be joined.
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->server.reset();
    impl_->port = -1;
}

int DevServer::port() const { return impl_->port; }

std::string DevServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

void DevServer::answer(const std::string& method, const std::string& path, Answer a) {
    // A single answer is a sequence of one, so it repeats for every request.
    answerSequence(method, path, {std::move(a)});
}

void DevServer::answerSequence(const std::string& method, const std::string& path, std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl::Fixture f;
    f.answers = std::move(answers);
    // Replaces any fixture for the same method and path, so its sequence starts again.
    impl_->fixtures[{method, path}] = std::move(f);
}

void DevServer::answerWith(const std::string& method, const std::string& path,
                           std::function<Answer(const Request&)> fn) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    Impl::Fixture f;
    f.fn = std::move(fn);
    impl_->fixtures[{method, path}] = std::move(f);
}

void DevServer::hideInLog(const std::string& field) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->hiddenFields.insert(field);
}

void DevServer::clearAnswers() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Only fixtures are cleared; mounted services, route kinds and recorded requests stay.
    impl_->fixtures.clear();
}

// An empty prefix means the service is offered every path, after any service with a longer prefix.
void DevServer::addService(Service service) { addService(std::string(), std::move(service)); }

void DevServer::addService(const std::string& prefix, Service service, const std::string& tag) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->services.push_back({prefix, std::move(service), tag});
}

void DevServer::removeServices(const std::string& tag) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& list = impl_->services;
    // Removes every service with the tag, whatever its prefix.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Impl::Mounted& m) { return m.tag == tag; }), list.end());
}

void DevServer::addRouteKind(const std::string& name, RouteKind kind) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routeKinds.emplace_back(name, std::move(kind));
}

void DevServer::setDataDir(const std::string& dir) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->dataDir = dir;
    }
    // The previous folder's services are removed first, so switching folders never leaves both
    // mounted; an empty folder only removes them.
    removeServices(kDataServicesTag);
    if (!dir.empty()) mountDataServices(*this, dir);
}

void DevServer::setChaos(std::optional<uint64_t> seed) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->chaos.reset();
    // With no seed, chaos stays off; a seed builds a new Chaos.
    if (seed) impl_->chaos.emplace(*seed);
    // Counts restart, so the same seed replays the same sequence of spoiled answers.
    impl_->chaosCounts.clear();
}

void DevServer::setHeldDownloads(bool held) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->heldDownloads = held;
    // A download waiting at its hold goes on; a path once held is not held again.
    for (auto& [path, askedAgain] : impl_->heldPaths) askedAgain = true;
    // Wakes any download waiting at its hold so it can go on.
    impl_->wake.notify_all();
}

void DevServer::setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->logFile = path;
}

// Summed over all endless answers since the server was created.
long long DevServer::endlessBytesSent() const { return impl_->endlessSent.load(); }

int DevServer::endlessAnswersInFlight() const { return impl_->endlessInFlight.load(); }

std::vector<Request> DevServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Returns a copy, so callers can read it while requests keep arriving.
    return impl_->requests;
}

std::vector<Request> DevServer::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<Request> out;
    for (const auto& r : impl_->requests) {
        // Only the path is compared, so requests that differ in their query all match.
        if (r.path == path) out.push_back(r);
    }
    return out;
}

void DevServer::clearRequests() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace devserver
