#pragma once
// A picture of a picture list.

#include "src/store/Domain.h"

class ImgList : public Domain<ImgList> {
public:
    // The entity: 26 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();
};
