#pragma once
// A special topic.

#include "src/store/Domain.h"

class SpecialTopic : public Domain<SpecialTopic> {
public:
    // The entity: 5 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
