#pragma once
// A tour line of the signed tour-line list.

#include "src/store/Domain.h"

class TravelLineList : public Domain<TravelLineList> {
public:
    // The entity: 45 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
