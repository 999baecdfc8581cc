#pragma once
// A destination and its distance (a number, or nothing). A plain value; nothing in the app makes one.

#include "platform/foundation/Value.h"
#include "platform/location/Location.h"

class GotoThere {
public:
    pf::LocationCoordinate2D coordinate;
    pf::Value distance;
};
