/*
 * Builds the HttpError values that waiting callers receive and defers their delivery to the main
 * run loop. emptyAnswer and isEmptyAnswer share one text, so the test matches only errors of the
 * Undecodable kind with exactly that text.
 */
#include "src/net/RequestFailure.h"

#include "platform/foundation/RunLoop.h"

namespace requestfailure {

QString text() { return QString::fromUtf8(kRequestFailedText); }

pf::HttpError noNetwork() { return {pf::HttpError::Kind::Network, QStringLiteral("No network: nothing was sent")}; }

pf::HttpError lacking(const QString& what) {
    return {pf::HttpError::Kind::Undecodable, QStringLiteral("The answer lacks %1").arg(what)};
}

namespace {
const QString kEmptyAnswerText = QStringLiteral("The answer is empty");
}  // namespace

pf::HttpError emptyAnswer() { return {pf::HttpError::Kind::Undecodable, kEmptyAnswerText}; }

bool isEmptyAnswer(const pf::HttpError& error) {
    return error.kind == pf::HttpError::Kind::Undecodable && error.text == kEmptyAnswerText;
}

void later(RequestFailed failed, pf::HttpError error) {
    if (!failed) return;
    // Both the callback and the error move into the posted closure, so they outlive this call; an
    // empty callback posts nothing.
    pf::runloop::postMain([failed = std::move(failed), error = std::move(error)] { failed(error); });
}

}  // namespace requestfailure
