#pragma once
// A picture of an attraction or hotel; it belongs to the attraction whose title equals its own.

#include "src/store/Domain.h"

class HotspotPic : public Domain<HotspotPic> {
public:
    // The entity: 5 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
