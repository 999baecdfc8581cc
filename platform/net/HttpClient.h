#pragma once
// The HTTP client: sends requests with Qt Network on the main thread and reports each transfer
// once, on the main run loop.
//
// A client instance holds its request serializer and the answer content types it accepts; it is a
// small value, and a transfer goes on (and completes) after the instance that started it is gone.
// A transfer fails when no answer arrives (network error, time-out on pf::Clock), when the status
// is outside 200-299, or when the answer's content type is not accepted; a body is whole only when
// the transfer ended without error and its length matches Content-Length (else Incomplete), and a
// body beyond the request's limit fails as TooLarge. Addresses other than http and https are not
// sent (BadRequest). A failed answer still carries its status, headers and whatever body came. Every transfer in flight keeps the run loop busy. A drain
// of the run loop (at shutdown, between tests) ends the transfers in flight without calling their
// completions.

#include "platform/foundation/Value.h"
#include "platform/net/HTTPRequestSerializer.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/URLRequest.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace pf {

class FileWriter;

// A download in flight (see HttpClient::download). Main thread only.
class DownloadTask {
public:
    virtual ~DownloadTask() = default;
    // Stops the transfer; its completion runs once, on the main run loop, with a Cancelled error,
    // and nothing is left at the destination. Nothing happens once the download has finished.
    virtual void cancel() = 0;
    virtual bool isFinished() const = 0;
    virtual qint64 bytesReceived() const = 0;
    // The body's size from Content-Length, or -1 when the server did not say.
    virtual qint64 bytesExpected() const = 0;
    virtual QString destination() const = 0;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;

    HttpClient();

    void setRequestSerializer(std::shared_ptr<const HTTPRequestSerializer> serializer);
    const HTTPRequestSerializer& requestSerializer() const { return *serializer_; }

    // The accepted answer content types (MIME types, compared without parameters and case);
    // no value accepts every type.
    void setAcceptableContentTypes(std::optional<QSet<QString>> types);
    const std::optional<QSet<QString>>& acceptableContentTypes() const { return acceptable_; }
    // A download's check of its body's first `bodyCheckBytes` bytes (or the whole body when it is
    // shorter), made before the file is put in place: false refuses it (Undecodable).
    using BodyCheck = std::function<bool(const QByteArray& firstBytes)>;
    static constexpr qsizetype bodyCheckBytes = 512;
    void setBodyCheck(BodyCheck check) { bodyCheck_ = std::move(check); }

    // Form-encoded POST of the parameters (in the dictionary's order).
    void POST(const QString& URLString, const Dictionary& parameters, Completion completion) const;
    // Multipart POST: the parameters as text fields, then the parts that `constructingBody` adds.
    void POST(const QString& URLString, const Dictionary& parameters,
              const std::function<void(MultipartFormData&)>& constructingBody, Completion completion) const;
    // GET with the parameters as query.
    void GET(const QString& URLString, const Dictionary& parameters, Completion completion) const;

    // Sends a built request and checks its answer against this client's rules.
    void send(const URLRequest& request, Completion completion) const;

    // Downloads the answer's body into the file `destination`. The body is written to a temporary
    // file beside it, which is renamed into place only when the whole body has arrived with a 2xx
    // status, an accepted content type and a first part that the body check (when set) accepts;
    // a failed, cut short, timed-out, too large, too slow or cancelled download, and one that could
    // not be written whole (a full disk: File), leaves nothing at the destination (a file that was
    // there before stays untouched), nor does a process that ends before it completes (the next
    // download of the same destination removes what such a one left). The request's time-out
    // counts from the last data that arrived, and fewer bytes than its minimum rate within a rate
    // window fail it too. `progress` runs on the main run loop each time data arrives, with the
    // bytes so far and the expected size (-1: unknown); `completion` runs once, on the main run
    // loop; its response carries no body.
    using Progress = std::function<void(qint64 bytesReceived, qint64 bytesExpected)>;
    std::shared_ptr<DownloadTask> download(const URLRequest& request, const QString& destination, Progress progress,
                                           Completion completion) const;
    // The same into a writer of the caller's (opened here when it is not yet) that the download
    // does not commit: for a caller that checks the file before it puts it in place. Once the whole
    // body has arrived with an accepted answer, the completion gets the writer back holding it,
    // to commit or let go (any thread); when the download fails it gets nothing and the writer
    // is let go, so nothing is left at its destination.
    using WrittenCompletion = std::function<void(const HttpResponse&, std::unique_ptr<FileWriter> written)>;
    std::shared_ptr<DownloadTask> download(const URLRequest& request, std::unique_ptr<FileWriter> into, Progress progress,
                                           WrittenCompletion completion) const;

    // Sends a request with no status or type checks (any status and type is a success); the
    // completion reports transport errors, time-outs, cut bodies and bodies over the limit.
    static void sendAsynchronousRequest(const URLRequest& request, Completion completion);

private:
    static void start(const URLRequest& request, std::optional<QSet<QString>> acceptable, bool checkStatus,
                      Completion completion);

    std::shared_ptr<const HTTPRequestSerializer> serializer_;
    std::optional<QSet<QString>> acceptable_;
    BodyCheck bodyCheck_;
};

// Whether the address is one the client sends: http or https with a host.
bool isWebAddress(const QUrl& url);

}  // namespace pf
