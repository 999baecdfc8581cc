/*
 * Keeps one first responder for the whole program in a function-local static and passes each
 * unhandled touch phase to nextResponder, so a touch climbs the chain until an override stops it.
 * becomeFirstResponder asks the current holder to resign before taking its place.
 */
#include "platform/ui/Responder.h"

namespace pf {

namespace {
Weak<Responder>& firstResponder() {
    static Weak<Responder> r;
    return r;
}
}  // namespace

Responder::~Responder() = default;

std::shared_ptr<const void> Responder::keepForCall() const {
    const std::weak_ptr<const Responder> owners = weak_from_this();
    if (std::shared_ptr<const Responder> kept = owners.lock()) return kept;
    // Never shared: its holder keeps it. Once shared, an expired share means the last owner has
    // let it go and it is being taken apart.
    const std::weak_ptr<const Responder> none;
    // Two weak pointers that neither orders before the other share ownership. Matching a
    // default-constructed one means no shared_ptr ever owned this object, so Trackable's version
    // is used.
    if (!owners.owner_before(none) && !none.owner_before(owners)) return Trackable::keepForCall();
    return nullptr;
}

void Responder::touchesBegan(const Touch& touch) {
    if (Responder* next = nextResponder()) next->touchesBegan(touch);
}

void Responder::touchesMoved(const Touch& touch) {
    if (Responder* next = nextResponder()) next->touchesMoved(touch);
}

void Responder::touchesEnded(const Touch& touch) {
    if (Responder* next = nextResponder()) next->touchesEnded(touch);
}

void Responder::touchesCancelled(const Touch& touch) {
    if (Responder* next = nextResponder()) next->touchesCancelled(touch);
}

Responder* Responder::currentFirstResponder() { return firstResponder().get(); }

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    Responder* current = currentFirstResponder();
    if (current == this) return true;
    // A holder that refuses to resign stays first responder, and this call fails.
    if (current && !current->resignFirstResponder()) return false;
    firstResponder() = Weak<Responder>(this);
    return true;
}

bool Responder::resignFirstResponder() {
    if (currentFirstResponder() != this) return true;
    if (!canResignFirstResponder()) return false;
    firstResponder().reset();
    return true;
}

bool Responder::hasAssociated(const QString& key) const {
    auto it = associated_.find(key);
    // A key made only through associated() holds an empty std::any and counts as absent here.
    return it != associated_.end() && it->second.has_value();
}

}  // namespace pf
