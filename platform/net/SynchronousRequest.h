#pragma once
// A blocking transfer for work that runs on the background queue: the calling thread sends the
// request with its own network access and waits for the answer; the main run loop is not needed
// for the transfer itself. The request's time-out runs on pf::Clock (armed through the main run
// loop), so a stalled server ends in a time-out once main time passes it.

#include "platform/net/HttpResponse.h"
#include "platform/net/URLRequest.h"

namespace pf {

// Sends the request and answers what came back. Any status is an answer (the caller judges it);
// `error` tells of transport failures, time-outs, addresses that are invalid or not http(s),
// bodies cut short (an error ended the transfer, or the body is not as long as Content-Length
// said: Incomplete) and bodies over the request's limit (TooLarge).
HttpResponse sendSynchronousRequest(const URLRequest& request);

}  // namespace pf
