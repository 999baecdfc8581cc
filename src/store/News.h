#pragma once
// An item of the news list.

#include "src/store/Domain.h"

class News : public Domain<News> {
public:
    // The entity: 6 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
