#pragma once
// A point of a drawn route: the start, the end, or the entrance of a step, with what the route
// screens need to draw it (its kind, the step's heading) and the distance that the distance
// ordering stores.

#include "platform/foundation/Value.h"
#include "platform/map/Annotation.h"

#include <cstdint>

class RouteAnnotation : public pf::PointAnnotation {
public:
    // What the point marks.
    enum Type : int32_t { Start = 0, End = 1, DrivingStep = 2, WalkingStep = 3, TransitStep = 4 };

    int32_t type = 0;
    // The step's heading in degrees (the route step's direction × 30).
    int32_t degree = 0;
    // Metres from the point that the distance ordering measured from (a number, or nothing).
    pf::Value distance;
};
