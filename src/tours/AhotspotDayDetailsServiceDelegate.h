#pragma once
// Hears the answer of an AhotspotDayDetailsService request.

#include "platform/foundation/Value.h"
#include "platform/foundation/Weak.h"

class AhotspotDayDetailsServiceDelegate : public virtual pf::Trackable {
public:
    ~AhotspotDayDetailsServiceDelegate() override = default;
    // The first tour line of the answer (nothing when it has none).
    virtual void responseWithData(const pf::Value& data) = 0;
};
