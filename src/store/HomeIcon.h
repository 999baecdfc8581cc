#pragma once
// An icon of the home page.

#include "src/store/Domain.h"

class HomeIcon : public Domain<HomeIcon> {
public:
    // The entity: 15 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
