#pragma once
// A member account.

#include "src/store/Domain.h"

class User : public Domain<User> {
public:
    // The entity: 31 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
