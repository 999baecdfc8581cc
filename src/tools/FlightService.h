#pragma once
// The one-way flight plans on the public travel data service (no screen sends the look-up): a GET
// of the whole address with the parameters as query (HttpTool, 20-second time-out, local cache
// ignored); the completion runs on the main run loop with the answer's "result" (the null object
// in the service's error answer, nothing when the answer has none); with no network nothing is
// sent and nothing is called back; a failed request or an answer that does not decode calls
// nothing. The service's address and the API key come from the configuration ("Travel Data
// Service", "Flight Key").

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

class FlightService {
public:
    using Completion = std::function<void(const pf::Value& result)>;

    // "/plan/s2s" with "start" the departure, "end" the arrival, "date" and "key".
    static void requestWithDepart(const QString& depart, const QString& arrive, const QString& date,
                                  Completion success);
};
