#pragma once
// Deliveries on a later turn (a page that finished or failed, a picture, an answer, a player,
// audio, location or timer event) reach their receiver through here, and only through here.
//
// `hold(weak)` is the receiver for the length of one call: nothing when it is gone or on its way
// out (its last owner has let it go), and otherwise kept alive until the answer is dropped, so a
// call that lets other work run (a nested wait for a script's answer, say) cannot lose its
// receiver half-way. Every call of a delivery to a receiver or to its delegate goes through it.
//
// `deliveryTo(receiver, fn)` binds a call to its receiver: when the call comes, it runs only if
// the receiver is held as above, for the whole call. `fn` gets the receiver first, then the call's
// own arguments; it captures no pointer to the receiver. `deliverLater(receiver, fn)` posts such a
// call to the main run loop; background hand-backs, timers, engine callbacks and completions take
// a `deliveryTo` as their function.

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Weak.h"

#include <concepts>
#include <memory>
#include <utility>

namespace pf {

// What keeps `object` for the length of a call: a share of its owners when it is shared (a view,
// a screen), a token that keeps nothing when it is owned by one holder alone; empty once its
// owners have let it go (the object's own `keepForCall`).
std::shared_ptr<const void> holdForCall(const Trackable& object);

// An object held for the length of a call.
template <class T>
class Held {
public:
    Held() = default;
    Held(T* object, std::shared_ptr<const void> keep) : ptr_(object), keep_(std::move(keep)) {}

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<const void> keep_;
};

template <class T>
Held<T> hold(const Weak<T>& weak) {
    T* object = weak.get();
    if (!object) return {};
    std::shared_ptr<const void> keep = holdForCall(*object);
    if (!keep) return {};
    return Held<T>(object, std::move(keep));
}

// The delivery is callable with exactly the arguments that `fn` takes after its receiver, so it
// passes straight to an operation overloaded by its callback's arguments (a failure callback with
// the error or without).
template <class T, class Fn>
auto deliveryTo(T* receiver, Fn fn) {
    return [weak = Weak<T>(receiver), fn = std::move(fn)]<class... Args>(Args&&... args) mutable
        requires std::invocable<Fn&, T&, Args...>
    {
        if (Held<T> held = hold(weak)) fn(*held, std::forward<Args>(args)...);
    };
}

template <class T, class Fn>
void deliverLater(T* receiver, Fn fn) {
    runloop::postMain(deliveryTo(receiver, std::move(fn)));
}

}  // namespace pf
