#pragma once
// A blocking transfer for work that runs on the background queue: the calling thread sends the
// request with its own network access and waits for the answer; the main run loop is not needed
// for the transfer itself. The request's time-out runs on pf::Clock (armed through the main run
// loop), so a stalled server ends in a time-out once main time passes it. The body is read in
// pieces as it arrives and the transfer ends as soon as it passes the request's limit, so the
// calling thread holds no more than the limit and one piece, whatever the server sends.

#include "platform/net/HttpResponse.h"
#include "platform/net/URLRequest.h"

namespace pf {

class FileWriter;

// Sends the request and answers what came back. Any status is an answer (the caller judges it);
// `error` tells of transport failures, time-outs, addresses that are invalid or not http(s),
// bodies cut short (an error ended the transfer, or the body is not as long as Content-Length
// said: Incomplete) and bodies over the request's limit (TooLarge). With `into` (an open
// writer), the body is written there piece by piece as it arrives instead of being kept in the
// answer, whose body stays empty; a write that fails ends the transfer (File). Whatever the
// outcome, the caller commits the writer or lets it go.
HttpResponse sendSynchronousRequest(const URLRequest& request, FileWriter* into = nullptr);

}  // namespace pf
