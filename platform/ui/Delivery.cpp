#include "platform/ui/Delivery.h"

#include "platform/ui/Responder.h"

namespace pf {

std::shared_ptr<const void> holdForCall(const Trackable& object) {
    // Kept by its holder alone: a pointer to it that owns nothing.
    const std::shared_ptr<const void> unowned(std::shared_ptr<const void>(), &object);
    const auto* responder = dynamic_cast<const Responder*>(&object);
    if (!responder) return unowned;
    const std::weak_ptr<const Responder> owners = responder->weak_from_this();
    if (std::shared_ptr<const Responder> kept = owners.lock()) return kept;
    // Never shared (a member or on the stack): its holder keeps it. Once shared, an expired share
    // means the last owner has let it go and it is being taken apart.
    const std::weak_ptr<const Responder> none;
    if (!owners.owner_before(none) && !none.owner_before(owners)) return unowned;
    return nullptr;
}

}  // namespace pf
