#pragma once
// An area of the city. The server's "description" is kept as `descript`.

#include "src/store/Domain.h"

class Area : public Domain<Area> {
public:
    // The entity: 15 attributes in declaration order.
    static const std::shared_ptr<const pf::Entity>& entityDescription();

    // The base rule, then `descript` takes the object's "description" value.
    void readDictionary(const pf::Value& json) override;
};
