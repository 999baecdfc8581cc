/*
 * Turns a method, an address and a parameter dictionary into a URLRequest: a query string is
 * appended to the URL for GET, HEAD and DELETE, or sent as a form-encoded body otherwise. The
 * multipart builder reuses requestWithMethod with no parameters, then replaces the body and
 * Content-Type with the multipart form.
 */
#include "platform/net/HTTPRequestSerializer.h"

namespace pf {

URLRequest HTTPRequestSerializer::requestWithMethod(const QString& method, const QString& URLString,
                                                    const Dictionary& parameters, QString* error) const {
    URLRequest request;
    request.httpMethod = method;
    QUrl url(URLString, QUrl::StrictMode);
    // A strictly parsed address with no scheme or host returns early, with the url left empty.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        if (error) *error = QStringLiteral("Invalid address: ") + URLString;
        return request;
    }
    const QByteArray query = queryString(parameters);
    const QString upper = method.toUpper();
    // The method is matched case-insensitively, but httpMethod keeps the caller's spelling.
    if (upper == QLatin1String("GET") || upper == QLatin1String("HEAD") || upper == QLatin1String("DELETE")) {
        if (!query.isEmpty()) {
            QByteArray encoded = url.toEncoded();
            encoded += (url.hasQuery() ? "&" : "?") + query;
            url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
        }
    } else {
        request.setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
        request.httpBody = query;
    }
    request.url = url;
    return request;
}

URLRequest HTTPRequestSerializer::multipartFormRequestWithMethod(
    const QString& method, const QString& URLString, const Dictionary& parameters,
    const std::function<void(MultipartFormData&)>& constructingBody, QString* error) const {
    // An empty dictionary keeps the parameters out of the query and body; they become form parts
    // below.
    URLRequest request = requestWithMethod(method, URLString, Dictionary(), error);
    MultipartFormData form;
    for (const auto& [key, value] : parameters) {
        form.appendPartWithFormData(value.isBytes() ? value.toBytes() : value.description().toUtf8(), key);
    }
    if (constructingBody) constructingBody(form);
    request.setValue(form.contentType(), "Content-Type");
    request.httpBody = form.body();
    return request;
}

QByteArray HTTPRequestSerializer::queryString(const Dictionary& parameters) {
    QByteArray out;
    for (const auto& [key, value] : parameters) {
        // The separator goes before every pair but the first, so one pair yields "k=v".
        if (!out.isEmpty()) out += '&';
        out += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value.description());
    }
    return out;
}

}  // namespace pf
