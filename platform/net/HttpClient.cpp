#include "platform/net/HttpClient.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileWriter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/ReplyChecks.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <vector>

namespace pf {

namespace {

QPointer<QNetworkAccessManager>& managerSlot() {
    static QPointer<QNetworkAccessManager> m;
    return m;
}

QNetworkAccessManager& manager() {
    QPointer<QNetworkAccessManager>& m = managerSlot();
    if (!m) {
        m = new QNetworkAccessManager(QCoreApplication::instance());
        // Goes while the application is still whole (post routines run before it comes apart),
        // once the transfers in flight have been dropped: going later, with the application's
        // children, it left the objects of its connections behind.
        qAddPostRoutine([] {
            runloop::drain();
            delete managerSlot().data();
        });
    }
    return *m;
}

using namespace reply_checks;

// One transfer in flight: finished by its reply or by its time-out, whichever comes first.
struct Transfer {
    HttpClient::Completion completion;
    std::optional<QSet<QString>> acceptable;
    bool checkStatus = true;
    QUrl url;
    QByteArray method;
    qint64 limit = URLRequest::defaultMaximumBodyBytes;
    QPointer<QNetworkReply> reply;
    std::shared_ptr<BodyReader> reader;
    QByteArray body;  // what the reader has taken
    Timer timeout;
    std::unique_ptr<runloop::BusyToken> busy = std::make_unique<runloop::BusyToken>();
    bool done = false;

    void finish(HttpResponse response) {
        if (done) return;
        done = true;
        timeout.cancel();
        if (reply) letGo(reply);
        HttpClient::Completion c = std::move(completion);
        if (c) c(response);
        busy.reset();
    }

    // Ends the transfer without an answer: nothing is called (a drain of the run loop).
    void drop() {
        if (done) return;
        done = true;
        timeout.cancel();
        completion = nullptr;
        busy.reset();
        if (reply) letGo(reply);
    }

    HttpResponse responseFromReply() {
        const qint64 bytes = body.size();
        HttpResponse r = responseOf(reply, method, url, std::move(body), bytes);
        if (r.failed()) return r;
        if (r.body.size() > limit) {
            r.error = tooLarge(limit);
            return r;
        }
        if (!checkStatus) return r;
        if (const std::optional<HttpError> refusal = refusedAnswer(reply, r.statusCode, r.mimeType, acceptable)) {
            r.error = *refusal;
        }
        return r;
    }
};

// Transfers in flight (main thread only), so that a drain drops them with their completions.
std::vector<std::weak_ptr<Transfer>>& inFlight() {
    static std::vector<std::weak_ptr<Transfer>> list;
    return list;
}

void dropAll() {
    auto list = std::move(inFlight());
    inFlight().clear();
    for (const auto& weak : list) {
        if (auto transfer = weak.lock()) transfer->drop();
    }
}

void track(const std::shared_ptr<Transfer>& transfer) {
    static const bool hooked = [] {
        runloop::addDrainHook(dropAll);
        return true;
    }();
    (void)hooked;
    auto& list = inFlight();
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    list.push_back(transfer);
}

// One download in flight: the body goes into a temporary file beside the destination (FileWriter),
// which is renamed into place only when the whole body has arrived with an accepted answer and
// every write of it reached the disk; or, for a caller that checks the file first, handed to the
// completion uncommitted.
struct Download : DownloadTask {
    HttpClient::WrittenCompletion completion;
    bool commitFile = true;
    HttpClient::Progress progress;
    std::optional<QSet<QString>> acceptable;
    QUrl url;
    QByteArray method;
    QString dest;
    QPointer<QNetworkReply> reply;
    std::shared_ptr<BodyReader> reader;
    std::unique_ptr<FileWriter> file;
    Timer timeout;
    double timeoutInterval = 0;
    Timer rateCheck;
    double minimumBytesPerSecond = 0;
    qint64 receivedAtWindowStart = 0;
    bool rateArmed = false;
    std::optional<qint64> limit;
    HttpClient::BodyCheck bodyCheck;
    QByteArray firstBytes;
    std::unique_ptr<runloop::BusyToken> busy = std::make_unique<runloop::BusyToken>();
    bool done = false;
    qint64 received = 0;
    qint64 expected = -1;

    void cancel() override {
        if (done) return;
        HttpResponse r;
        r.url = url;
        r.error = {HttpError::Kind::Cancelled, QStringLiteral("The download was cancelled.")};
        HttpClient::WrittenCompletion c = std::move(completion);
        end();
        if (c) runloop::postMain([c, r] { c(r, nullptr); });
    }
    bool isFinished() const override { return done; }
    qint64 bytesReceived() const override { return received; }
    qint64 bytesExpected() const override { return expected; }
    QString destination() const override { return dest; }

    // Stops everything and throws the temporary file away; calls nothing.
    void end() {
        if (done) return;
        done = true;
        timeout.cancel();
        rateCheck.cancel();
        completion = nullptr;
        progress = nullptr;
        if (reply) letGo(reply);
        file.reset();  // removes the temporary file
        busy.reset();
    }

    void fail(HttpError::Kind kind, const QString& text, int status = 0) {
        HttpResponse r;
        r.url = url;
        r.statusCode = status;
        r.error = {kind, text};
        HttpClient::WrittenCompletion c = std::move(completion);
        end();
        if (c) c(r, nullptr);
    }

    void failTooLarge() { fail(HttpError::Kind::TooLarge, tooLarge(*limit).text, status()); }

    int status() const {
        if (!reply) return 0;
        const QVariant v = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return v.isValid() ? v.toInt() : 0;
    }

    void armTimeout(const std::shared_ptr<Download>& self) {
        if (timeoutInterval <= 0) return;
        std::weak_ptr<Download> weak = self;
        timeout.start(timeoutInterval, [weak] {
            if (auto d = weak.lock()) d->fail(HttpError::Kind::TimedOut, QStringLiteral("The request timed out."));
        });
    }

    // Once the body has begun (the wait for the answer is the time-out's), every rate window must
    // bring its share of bytes, or the download is too slow to wait for.
    void armRateCheck(const std::shared_ptr<Download>& self) {
        if (minimumBytesPerSecond <= 0 || rateArmed) return;
        rateArmed = true;
        std::weak_ptr<Download> weak = self;
        const double window = URLRequest::rateWindowSeconds;
        rateCheck.start(window, [weak, window] {
            auto d = weak.lock();
            if (!d || d->done) return;
            const qint64 arrived = d->received - d->receivedAtWindowStart;
            d->receivedAtWindowStart = d->received;
            if (static_cast<double>(arrived) < d->minimumBytesPerSecond * window) {
                d->fail(HttpError::Kind::TimedOut,
                        QStringLiteral("The download is too slow: %1 bytes in %2 seconds.").arg(arrived).arg(window));
            }
        }, window);
    }

    // Writes a piece of the body (the reader keeps what passes the limit from it); answers false
    // when the download ended.
    bool take(const std::shared_ptr<Download>& self, const QByteArray& data) {
        if (done || !reply) return false;
        if (expected < 0) {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid()) expected = length.toLongLong();
        }
        if (data.isEmpty()) return true;
        if (firstBytes.size() < HttpClient::bodyCheckBytes) {
            firstBytes += data.left(HttpClient::bodyCheckBytes - firstBytes.size());
        }
        if (!file->write(data)) {
            fail(HttpError::Kind::File, QStringLiteral("Cannot write the download: ") + file->errorString());
            return false;
        }
        received += data.size();
        armTimeout(self);
        armRateCheck(self);
        const int s = status();
        if (progress && s >= 200 && s <= 299) {
            HttpClient::Progress p = progress;
            p(received, expected);
        }
        return !done;
    }

    void finished() {
        if (done || !reply || !reader->readAvailable() || done) return;
        const int s = status();
        if (s == 0) {
            fail(HttpError::Kind::Network, reply->errorString());
            return;
        }
        HttpResponse r;
        r.url = url;
        r.statusCode = s;
        r.headers = reply->rawHeaderPairs();
        r.mimeType = mimeTypeOf(reply->rawHeader("Content-Type"));
        if (const std::optional<HttpError> refusal = refusedAnswer(reply, s, r.mimeType, acceptable)) {
            fail(refusal->kind, refusal->text, s);
            return;
        }
        if (const std::optional<HttpError> cut = cutShort(reply, method, s, received)) {
            fail(cut->kind, cut->text, s);
            return;
        }
        if (bodyCheck && !bodyCheck(firstBytes)) {
            fail(HttpError::Kind::Undecodable, QStringLiteral("The answer is not what was asked for."), s);
            return;
        }
        if (commitFile && !file->commit()) {
            const QString why = file->errorString();
            file.reset();
            fail(HttpError::Kind::File, QStringLiteral("Cannot put the download in place: ") + why, s);
            return;
        }
        std::unique_ptr<FileWriter> written = commitFile ? nullptr : std::move(file);
        file.reset();
        HttpClient::WrittenCompletion c = std::move(completion);
        end();
        if (c) c(r, std::move(written));
    }
};

std::vector<std::weak_ptr<Download>>& downloadsInFlight() {
    static std::vector<std::weak_ptr<Download>> list;
    return list;
}

void trackDownload(const std::shared_ptr<Download>& download) {
    static const bool hooked = [] {
        runloop::addDrainHook([] {
            auto list = std::move(downloadsInFlight());
            downloadsInFlight().clear();
            for (const auto& weak : list) {
                if (auto d = weak.lock()) d->end();
            }
        });
        return true;
    }();
    (void)hooked;
    auto& list = downloadsInFlight();
    std::erase_if(list, [](const auto& weak) { return weak.expired(); });
    list.push_back(download);
}

// Fails the download on the run loop's next turn (its caller has not seen the task yet).
std::shared_ptr<DownloadTask> failLater(const std::shared_ptr<Download>& d, HttpError::Kind kind, const QString& text) {
    runloop::postMain([d, kind, text] { d->fail(kind, text); });
    return d;
}

// Takes what a download needs of its request and client.
void describe(Download& d, const URLRequest& request, HttpClient::Progress progress,
              const std::optional<QSet<QString>>& acceptable, const HttpClient::BodyCheck& bodyCheck) {
    d.progress = std::move(progress);
    d.acceptable = acceptable;
    d.url = request.url;
    d.method = request.httpMethod.toUtf8().toUpper();
    d.timeoutInterval = request.timeoutInterval;
    d.minimumBytesPerSecond = request.minimumBytesPerSecond;
    d.limit = request.maximumBodyBytes;
    d.bodyCheck = bodyCheck;
}

// Starts a described download of a request that may be sent into its file (opened here when it
// is not yet).
std::shared_ptr<DownloadTask> startDownload(const std::shared_ptr<Download>& d, const URLRequest& request,
                                            std::unique_ptr<FileWriter> file) {
    d->file = std::move(file);
    if (!d->file->isOpen() && !d->file->open()) {
        const QString why = d->file->errorString();
        d->file.reset();
        return failLater(d, HttpError::Kind::File, QStringLiteral("Cannot write the download: ") + why);
    }

    QNetworkRequest qr = networkRequest(request);
    qr.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    qr.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = reply_checks::send(manager(), qr, d->method, request.httpBody);
    d->reply = reply;
    // The body goes to the file piece by piece as it comes, and not past the limit. The
    // connections keep the download alive while it runs; its end disconnects them. (The reader's
    // callbacks hold it weakly: the download holds its reader.)
    const std::weak_ptr<Download> weak = d;
    d->reader = BodyReader::start(
        reply, d->limit,
        [weak](const QByteArray& piece) {
            const std::shared_ptr<Download> self = weak.lock();
            return self && self->take(self, piece);
        },
        [weak] {
            const std::shared_ptr<Download> self = weak.lock();
            if (self && !self->done) self->failTooLarge();
        });
    QObject::connect(reply, &QNetworkReply::finished, reply, [d] { d->finished(); });
    d->armTimeout(d);
    return d;
}

}  // namespace

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

HttpClient::HttpClient() : serializer_(std::make_shared<HTTPRequestSerializer>()) {}

void HttpClient::setRequestSerializer(std::shared_ptr<const HTTPRequestSerializer> serializer) {
    serializer_ = serializer ? std::move(serializer) : std::make_shared<HTTPRequestSerializer>();
}

void HttpClient::setAcceptableContentTypes(std::optional<QSet<QString>> types) {
    if (types) {
        QSet<QString> lowered;
        for (const QString& t : *types) lowered.insert(t.toLower());
        types = lowered;
    }
    acceptable_ = std::move(types);
}

void HttpClient::POST(const QString& URLString, const Dictionary& parameters, Completion completion) const {
    send(serializer_->requestWithMethod(QStringLiteral("POST"), URLString, parameters, nullptr), std::move(completion));
}

void HttpClient::POST(const QString& URLString, const Dictionary& parameters,
                      const std::function<void(MultipartFormData&)>& constructingBody, Completion completion) const {
    send(serializer_->multipartFormRequestWithMethod(QStringLiteral("POST"), URLString, parameters, constructingBody,
                                                     nullptr),
         std::move(completion));
}

void HttpClient::GET(const QString& URLString, const Dictionary& parameters, Completion completion) const {
    send(serializer_->requestWithMethod(QStringLiteral("GET"), URLString, parameters, nullptr), std::move(completion));
}

void HttpClient::send(const URLRequest& request, Completion completion) const {
    start(request, acceptable_, true, std::move(completion));
}

std::shared_ptr<DownloadTask> HttpClient::download(const URLRequest& request, const QString& destination,
                                                   Progress progress, Completion completion) const {
    auto d = std::make_shared<Download>();
    if (completion) {
        d->completion = [completion = std::move(completion)](const HttpResponse& r, std::unique_ptr<FileWriter>) {
            completion(r);
        };
    }
    d->dest = destination;
    describe(*d, request, std::move(progress), acceptable_, bodyCheck_);
    trackDownload(d);
    if (const std::optional<HttpError> refusal = refused(request)) return failLater(d, refusal->kind, refusal->text);
    const QFileInfo target(destination);
    if (destination.isEmpty() || target.isDir() || !target.absoluteDir().exists()) {
        return failLater(d, HttpError::Kind::File, QStringLiteral("No folder for the download: ") + destination);
    }
    // What an earlier download of the same file left when the process ended goes first.
    FileWriter::removeLeftovers(target.absoluteFilePath());
    return startDownload(d, request, std::make_unique<FileWriter>(target.absoluteFilePath()));
}

std::shared_ptr<DownloadTask> HttpClient::download(const URLRequest& request, std::unique_ptr<FileWriter> into,
                                                   Progress progress, WrittenCompletion completion) const {
    auto d = std::make_shared<Download>();
    d->completion = std::move(completion);
    d->commitFile = false;
    d->dest = into ? into->destination() : QString();
    describe(*d, request, std::move(progress), acceptable_, bodyCheck_);
    trackDownload(d);
    if (const std::optional<HttpError> refusal = refused(request)) return failLater(d, refusal->kind, refusal->text);
    if (!into) return failLater(d, HttpError::Kind::File, QStringLiteral("No file for the download."));
    return startDownload(d, request, std::move(into));
}

void HttpClient::sendAsynchronousRequest(const URLRequest& request, Completion completion) {
    start(request, std::nullopt, false, std::move(completion));
}

void HttpClient::start(const URLRequest& request, std::optional<QSet<QString>> acceptable, bool checkStatus,
                       Completion completion) {
    auto transfer = std::make_shared<Transfer>();
    transfer->completion = std::move(completion);
    transfer->acceptable = std::move(acceptable);
    transfer->checkStatus = checkStatus;
    transfer->url = request.url;
    transfer->method = request.httpMethod.toUtf8().toUpper();
    transfer->limit = request.maximumBodyBytes.value_or(URLRequest::defaultMaximumBodyBytes);
    track(transfer);

    if (const std::optional<HttpError> refusal = refused(request)) {
        runloop::postMain([transfer, error = *refusal] {
            HttpResponse r;
            r.url = transfer->url;
            r.error = error;
            transfer->finish(r);
        });
        return;
    }

    const QNetworkRequest qr = networkRequest(request);
    QNetworkReply* reply = reply_checks::send(manager(), qr, request.httpMethod.toUtf8(), request.httpBody);
    transfer->reply = reply;
    // The body is taken piece by piece as it comes; one over the limit ends the transfer as soon
    // as it is announced or has arrived.
    // (The reader's callbacks hold the transfer weakly: the transfer holds its reader.)
    const std::weak_ptr<Transfer> weak = transfer;
    transfer->reader = BodyReader::start(
        reply, transfer->limit,
        [weak](const QByteArray& piece) {
            const std::shared_ptr<Transfer> t = weak.lock();
            if (!t || t->done) return false;
            t->body.append(piece);
            return true;
        },
        [weak] {
            const std::shared_ptr<Transfer> t = weak.lock();
            if (!t || t->done || !t->reply) return;
            HttpResponse r;
            r.url = t->url;
            const QVariant status = t->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            r.statusCode = status.isValid() ? status.toInt() : 0;
            r.error = tooLarge(t->limit);
            t->finish(r);
        });
    QObject::connect(reply, &QNetworkReply::finished, reply, [transfer] {
        if (transfer->done || !transfer->reply || !transfer->reader->readAvailable() || transfer->done) return;
        transfer->finish(transfer->responseFromReply());
    });
    if (request.timeoutInterval > 0) {
        transfer->timeout.start(request.timeoutInterval, [transfer] {
            HttpResponse r;
            r.url = transfer->url;
            r.error = {HttpError::Kind::TimedOut, QStringLiteral("The request timed out.")};
            transfer->finish(r);
        });
    }
}

}  // namespace pf
