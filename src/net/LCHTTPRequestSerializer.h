#pragma once
// The form serializer of the content-server client: every request it builds, multipart ones
// included, waits 20 seconds at most and always asks the server (local caches are ignored).

#include "platform/net/HTTPRequestSerializer.h"

class LCHTTPRequestSerializer : public pf::HTTPRequestSerializer {
public:
    static constexpr double kTimeoutInterval = 20.0;

    pf::URLRequest requestWithMethod(const QString& method, const QString& URLString, const pf::Dictionary& parameters,
                                     QString* error) const override;
};
