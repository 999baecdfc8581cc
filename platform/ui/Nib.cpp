/*
 * Keeps named layouts in one static registry and builds them on request. Registering a taken name
 * replaces its layout. instantiate runs the builder with the owner, then wakes each built tree.
 */
#include "platform/ui/Nib.h"

#include <QHash>

namespace pf {

namespace {
QHash<QString, std::shared_ptr<Nib>>& registry() {
    static QHash<QString, std::shared_ptr<Nib>> r;
    return r;
}

void wake(View* view) {
    // The subview list is a local copy, so an awakeFromNib that changes the children leaves the
    // loop intact.
    const auto subs = view->subviews();
    // Children wake before their parent, depth first.
    for (auto& s : subs) wake(s.get());
    view->awakeFromNib();
}
}  // namespace

void Nib::registerNib(const QString& name, Builder builder) {
    registry().insert(name, std::make_shared<Nib>(name, std::move(builder)));
}

void Nib::unregisterNib(const QString& name) { registry().remove(name); }

bool Nib::exists(const QString& name) { return registry().contains(name); }

std::shared_ptr<Nib> Nib::named(const QString& name) { return registry().value(name); }

std::vector<std::shared_ptr<View>> Nib::load(const QString& name, Responder* owner) {
    auto nib = named(name);
    return nib ? nib->instantiate(owner) : std::vector<std::shared_ptr<View>>{};
}

std::vector<std::shared_ptr<View>> Nib::instantiate(Responder* owner) const {
    if (!builder_) return {};
    auto tops = builder_(owner);
    for (auto& v : tops) {
        // Null entries are returned unwoken.
        if (v) wake(v.get());
    }
    return tops;
}

}  // namespace pf
