#pragma once
// A filter tag.

#include "src/store/Domain.h"

class Tag : public Domain<Tag> {
public:
    // The entity: 8 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
