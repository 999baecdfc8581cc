#include "src/net/RequestFailure.h"

#include "platform/foundation/RunLoop.h"

namespace requestfailure {

QString text() { return QString::fromUtf8(kRequestFailedText); }

pf::HttpError noNetwork() { return {pf::HttpError::Kind::Network, QStringLiteral("No network: nothing was sent")}; }

pf::HttpError lacking(const QString& what) {
    return {pf::HttpError::Kind::Undecodable, QStringLiteral("The answer lacks %1").arg(what)};
}

void later(RequestFailed failed, pf::HttpError error) {
    if (!failed) return;
    pf::runloop::postMain([failed = std::move(failed), error = std::move(error)] { failed(error); });
}

}  // namespace requestfailure
