#pragma once
// The train look-ups on the public travel data service (no screen sends them): trains between two
// stations and the timetable of one train number. GETs of whole addresses with the parameters as
// query (HttpTool, 20-second time-out, local cache ignored); the completion runs on the main run
// loop with the answer's "result" (the null object in the service's error answer, nothing when the
// answer has none); with no network nothing is sent and nothing is called back; a failed request
// or an answer that does not decode calls nothing. The service's address and the API key come from
// the configuration ("Travel Data Service", "Train Key").

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

class TrainService {
public:
    using Completion = std::function<void(const pf::Value& result)>;

    // "/train/s2s" with "start", "end" and "key".
    static void requestWithWithStartstation(const QString& startStation, const QString& endStation, Completion success);
    // "/train/s" with "name" and "key".
    static void requestWithTrainNumber(const QString& trainNumber, Completion success);
};
