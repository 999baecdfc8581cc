#pragma once
// The base of views and view controllers: the responder chain that unhandled touches travel up,
// the one first responder (the text input that has the keyboard), and values that other code
// attaches to an object by key (as extensions of the platform's classes keep their state).

#include "platform/foundation/Value.h"
#include "platform/ui/Touch.h"
#include "platform/foundation/Weak.h"

#include <QString>

#include <any>
#include <map>
#include <memory>

namespace pf {

class Responder : public Object, public virtual Trackable, public std::enable_shared_from_this<Responder> {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    ~Responder() override;

    // A share of this object's owners; a pointer that owns nothing when it was never shared (a
    // member or on the stack: its holder keeps it); nothing once its last owner has let it go.
    std::shared_ptr<const void> keepForCall() const override;

    virtual Responder* nextResponder() const { return nullptr; }

    // Touches not handled here go to the next responder.
    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    virtual void touchesCancelled(const Touch& touch);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const { return currentFirstResponder() == this; }
    static Responder* currentFirstResponder();

    // This object as a shared pointer of a derived type (empty when it is not shared yet).
    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T>
    std::shared_ptr<const T> sharedAs() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

    // Values attached by key; `associated` makes an empty one on first use.
    std::any& associated(const QString& key) { return associated_[key]; }
    bool hasAssociated(const QString& key) const;
    void removeAssociated(const QString& key) { associated_.erase(key); }

private:
    std::map<QString, std::any> associated_;
};

}  // namespace pf
