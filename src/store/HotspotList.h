#pragma once
// An attraction or hotel in its older list form.

#include "src/store/Domain.h"

class HotspotList : public Domain<HotspotList> {
public:
    // The entity: 9 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
