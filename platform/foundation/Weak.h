#pragma once
// Weak references that work from constructors on: an object that derives from Trackable carries a
// life token, and a Weak<T> answers nothing once the object is gone. Delegates, targets and
// back-pointers are held this way, never owned.

#include <cstddef>
#include <memory>

namespace pf {

class Trackable {
public:
    Trackable() : life_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    std::weak_ptr<void> lifeToken() const { return life_; }

    // What keeps this object for the length of a delivered call (Delivery.h): by default a pointer
    // that owns nothing, since its one holder keeps it; a kind that is shared answers a share of its
    // owners, or nothing once they have let it go.
    virtual std::shared_ptr<const void> keepForCall() const {
        return std::shared_ptr<const void>(std::shared_ptr<const void>(), this);
    }

private:
    std::shared_ptr<char> life_;
};

template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(T* object) : ptr_(object) {
        if (object) token_ = static_cast<const Trackable*>(object)->lifeToken();
    }

    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace pf
