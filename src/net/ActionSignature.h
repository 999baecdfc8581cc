#pragma once
// The signature of the content server's ".action" requests: "appId", "timestamp" and "signature".
// The three values are deployment values of the configuration ("App Id", "Signature Timestamp",
// "Signature"); they are sent as they stand there and never logged.

#include "platform/foundation/Value.h"

class ActionSignature {
public:
    // The configuration's "App Id" (the requests that send the app id alone).
    static pf::Value appId();
    // The parameters followed by "appId", "timestamp" and "signature".
    static pf::Dictionary sign(pf::Dictionary parameters);
};
