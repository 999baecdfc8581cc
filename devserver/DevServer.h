#pragma once
// The local content server. It answers on loopback for the content server and for the outside
// services that cannot be reached here. Two modes, which can be mixed:
//  - fixtures (tests): canned answers per method and path, with failure modes, and a record of
//    every request;
//  - demo data: answers read from a data folder (resources/demo/);
//  - chaos: every answer spoiled in a way chosen by a seed (Chaos.h).
// It is plain C++ (cpp-httplib) and knows nothing of the app.

#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    double delaySeconds = 0.0;  // real seconds before answering
    bool never = false;         // hold the request until the server stops (time-out tests)
    std::vector<std::pair<std::string, std::string>> headers = {};  // further headers (a redirect's Location)
    double bytesPerSecond = 0;  // > 0: the body is sent in pieces at about this rate (real time);
                                // an endless body waits after each repetition
    long long cutAfter = -1;    // >= 0: the whole body's length is announced, but the connection
                                // closes after this many bytes of it (a transfer cut short)
    bool endless = false;       // the body is sent chunked, without a length, over and over with no
                                // end (until the client goes or the server stops)
    double holdAt = 0;          // in (0, 1): where a held download stops (setHeldDownloads)

    static Answer json(std::string body, int status = 200) { return Answer{status, std::move(body), "application/json"}; }
    static Answer text(std::string body, std::string type = "text/html", int status = 200) {
        return Answer{status, std::move(body), std::move(type)};
    }
};

struct Part {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct Request {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;  // in the order sent, decoded
    std::vector<std::pair<std::string, std::string>> form;   // url-encoded fields or multipart text fields
    std::vector<Part> files;                                   // multipart file parts
    std::string body;                                          // raw body (empty for multipart)
    std::string contentType;
    std::vector<std::pair<std::string, std::string>> headers;  // as sent

    std::string queryValue(const std::string& key) const;
    std::string formValue(const std::string& key) const;
    bool hasForm(const std::string& key) const;
    // The first file part of that name, or null.
    const Part* file(const std::string& name) const;
    // The first header of that name (any case), or "".
    std::string header(const std::string& name) const;
};

class DevServer {
public:
    DevServer();
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds to 127.0.0.1 on `port` (0: a free port) and serves in a background thread.
    // Answers the port, or -1 on failure.
    int start(int port = 0);
    void stop();
    int port() const;
    // "http://127.0.0.1:PORT"
    std::string origin() const;

    // Fixtures. `method` is "GET", "POST" or "*"; a fixture beats demo data.
    void answer(const std::string& method, const std::string& path, Answer a);
    // Several answers in a row for the same path (the last repeats).
    void answerSequence(const std::string& method, const std::string& path, std::vector<Answer> answers);
    // An answer computed from the request.
    void answerWith(const std::string& method, const std::string& path, std::function<Answer(const Request&)> fn);
    void clearAnswers();

    // A built-in stand-in for an outside service: it answers the requests it knows and leaves the
    // others (nothing) to the next. Fixtures come before the stand-ins, the stand-ins before the
    // demo data. A stand-in may be limited to paths that start with `prefix` (those with the
    // longest prefix are asked first) and carry a tag, by which it can be taken off again. They
    // are called on server threads, so they must be safe to call from any thread. Whole addresses
    // in their bodies get the server's origin, as in the demo routes.
    using Service = std::function<std::optional<Answer>(const Request&)>;
    void addService(Service service);
    void addService(const std::string& prefix, Service service, const std::string& tag = {});
    void removeServices(const std::string& tag);
    // A form or query field whose value the request log shows as "***" (passwords, secrets).
    void hideInLog(const std::string& field);

    // A kind of demo-data route (besides "file", "body" and "filter"): a route with the key `name`
    // names a list file of the data folder, and the kind computes the answer body from that file's
    // text and the request; no value leaves the request to the routes after it. The server's
    // set-up installs them; they must be safe to call from any thread.
    using RouteKind = std::function<std::optional<std::string>(const std::string& listText, const Request&)>;
    void addRouteKind(const std::string& name, RouteKind kind);

    // Demo data folder (see README in resources/demo); "" switches it off. It also mounts the
    // services that compute answers from the folder's data (DataServices.h), tagged "data".
    void setDataDir(const std::string& dir);

    // Spoils every answer from here on (see Chaos.h); no value switches it off.
    void setChaos(std::optional<uint64_t> seed);

    // Held downloads (off by default), for a picture taken while a download arrives: an answer
    // with a hold point (`Answer::holdAt`: the demo data's paced downloads) is sent at once up to
    // that share of its body on the first request of its path, and the rest waits until the path
    // is asked again (the app's cancel and download again) or the server stops; a request after
    // the first gets the whole body at once. Without them such an answer goes at its rate.
    void setHeldDownloads(bool held);

    // Appends one JSON line per request: {"method","path","query":{...},"form":{...}}.
    void setLogFile(const std::string& path);

    // The body bytes that endless answers have sent so far (all of them together), and how many of
    // them are still sending.
    long long endlessBytesSent() const;
    int endlessAnswersInFlight() const;

    std::vector<Request> requests() const;
    std::vector<Request> requestsTo(const std::string& path) const;
    void clearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace devserver
