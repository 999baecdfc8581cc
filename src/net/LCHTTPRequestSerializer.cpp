/*
 * Takes the request that the base form serializer builds and overrides two of its settings, so
 * every request this serializer makes waits at most kTimeoutInterval seconds and bypasses local
 * cache data.
 */
#include "src/net/LCHTTPRequestSerializer.h"

pf::URLRequest LCHTTPRequestSerializer::requestWithMethod(const QString& method, const QString& URLString,
                                                          const pf::Dictionary& parameters, QString* error) const {
    pf::URLRequest request = pf::HTTPRequestSerializer::requestWithMethod(method, URLString, parameters, error);
    request.timeoutInterval = kTimeoutInterval;
    request.cachePolicy = pf::CachePolicy::ReloadIgnoringLocalCacheData;
    return request;
}
