#pragma once
// Builds requests from an address and a parameter dictionary, the way the HTTP client's form
// serializer does: GET, HEAD and DELETE carry the parameters as query; other methods as a
// form-encoded body. A subclass changes every request by overriding the one factory
// `requestWithMethod`; multipart requests are built through it as well.

#include "platform/foundation/Value.h"
#include "platform/net/MultipartFormData.h"
#include "platform/net/URLRequest.h"

#include <functional>

namespace pf {

class HTTPRequestSerializer {
public:
    virtual ~HTTPRequestSerializer() = default;

    // The request, or one with an empty url and `error` set when the address is not valid.
    virtual URLRequest requestWithMethod(const QString& method, const QString& URLString, const Dictionary& parameters,
                                         QString* error) const;

    // A multipart request: every parameter becomes a text field (bytes as they are, other values
    // as their description), then `constructingBody` adds further parts.
    URLRequest multipartFormRequestWithMethod(const QString& method, const QString& URLString,
                                              const Dictionary& parameters,
                                              const std::function<void(MultipartFormData&)>& constructingBody,
                                              QString* error) const;

    // "k1=v1&k2=v2" in the dictionary's order, each key and value (its description) percent-encoded
    // as UTF-8 (only letters, digits and "-._~" stay as they are).
    static QByteArray queryString(const Dictionary& parameters);
};

}  // namespace pf
