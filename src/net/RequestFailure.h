#pragma once
// How a request that a caller waits on says that it ended without an answer the caller can use:
// no network (nothing was sent), a time-out, an HTTP error, an answer that does not decode, or one
// that lacks what the caller reads. The caller's `RequestFailed` then runs exactly once, on the
// main run loop, and never inside the call that started the request, so an indicator that the
// caller starts right after its call is still stopped by it. A request runs either its success
// callback or its failure callback, never both.
//
// What the user is told is the app's own words (`kRequestFailedText`, or a screen's own failure
// text); "暂无数据" stays for a real empty answer.

#include "platform/net/HttpResponse.h"

#include <QString>

#include <functional>

using RequestFailed = std::function<void(const pf::HttpError& error)>;

namespace requestfailure {

// The words a screen shows when a request it waits on failed.
inline const char* const kRequestFailedText = "网络异常，请稍后再试";
QString text();

// No network: the request was not sent.
pf::HttpError noNetwork();
// The answer decoded but lacks what the caller reads (`what` names it, for the log).
pf::HttpError lacking(const QString& what);
// The answer came whole with an empty body: the server said nothing.
pf::HttpError emptyAnswer();
// Whether a failure is that empty answer (a caller for whom nothing said means nothing to say).
[[nodiscard]] bool isEmptyAnswer(const pf::HttpError& error);

// Calls `failed` with `error` after the current work, on the main run loop; nothing when empty.
void later(RequestFailed failed, pf::HttpError error);

}  // namespace requestfailure
