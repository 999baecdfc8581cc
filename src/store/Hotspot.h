#pragma once
// An attraction or hotel in its older, long form.

#include "src/store/Domain.h"

class Hotspot : public Domain<Hotspot> {
public:
    // The entity: 91 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
