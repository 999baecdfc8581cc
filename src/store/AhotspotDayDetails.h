#pragma once
// A stop of one day of a tour line.

#include "src/store/Domain.h"

class AhotspotDayDetails : public Domain<AhotspotDayDetails> {
public:
    // The entity: 24 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
