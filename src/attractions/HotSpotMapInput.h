#pragma once
// What the nearby map takes from a list screen that opens it with the records loaded so far: the
// screen of the scene "SurroundingViewController" implements it.

#include "platform/foundation/Value.h"

class HotSpotMapInput {
public:
    virtual ~HotSpotMapInput() = default;
    virtual void setArray(const pf::Array& records) = 0;
    virtual void setPhotoIndex(int index) = 0;
    virtual void setDistinguishIndex(int index) = 0;
};
