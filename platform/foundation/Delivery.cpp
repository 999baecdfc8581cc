/*
 * Gives hold() the object's own keepForCall answer, out of line.
 */
#include "platform/foundation/Delivery.h"

namespace pf {

std::shared_ptr<const void> holdForCall(const Trackable& object) { return object.keepForCall(); }

}  // namespace pf
