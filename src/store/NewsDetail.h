#pragma once
// A news article.

#include "src/store/Domain.h"

class NewsDetail : public Domain<NewsDetail> {
public:
    // The entity: 8 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
