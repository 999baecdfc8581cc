#pragma once
// What the nearby map takes from a screen that opens it: a list screen with the records loaded so
// far, a detail screen with its one record and its pictures. The screen of the scene
// "SurroundingViewController" implements it.

#include "platform/foundation/Value.h"

class HotSpotMapInput {
public:
    virtual ~HotSpotMapInput() = default;
    virtual void setArray(const pf::Array& records) = 0;
    virtual void setPhotoIndex(int index) = 0;
    virtual void setDistinguishIndex(int index) = 0;
    // From a detail screen: the record's pictures and the index the detail passes.
    virtual void setImageList(const pf::Array& pictures) {}
    virtual void setIndex(int index) {}
};
