#pragma once
// The tour line of a name, asked of the tourism authority's administration server (its address is
// the configuration's "Admin Server").

#include "platform/foundation/Value.h"
#include "platform/foundation/Weak.h"
#include "src/tours/AhotspotDayDetailsServiceDelegate.h"

#include <QString>

class AhotspotDayDetailsService {
public:
    // The path of the tour-line request on the administration server.
    static const QString kPath;

    // Posts {"name": name} to the administration server's tour-line address and gives the first
    // element of the answer's "travelLineList" to the delegate that was set when the request went out.
    void requestWithToursLineList(const pf::Value& name);

    AhotspotDayDetailsServiceDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(AhotspotDayDetailsServiceDelegate* delegate) {
        delegate_ = pf::Weak<AhotspotDayDetailsServiceDelegate>(delegate);
    }

private:
    pf::Weak<AhotspotDayDetailsServiceDelegate> delegate_;
};
