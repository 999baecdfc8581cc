#pragma once
// An attraction, hotel or place as the content server describes it.

#include "src/store/Domain.h"

class HotspotAll : public Domain<HotspotAll> {
public:
    // The entity: 54 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
