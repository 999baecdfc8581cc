#pragma once
// A record class as a value: what the answer mapping of the network layer needs to make records of
// a class named at run time.

#include "platform/data/Entity.h"
#include "src/store/BaseDomain.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DomainClass {
public:
    // The class's own "dicTo<Name>:" operation: a record made from one JSON object.
    using Maker = std::function<std::shared_ptr<BaseDomain>(const pf::Value& json)>;
    using Factory = std::function<std::shared_ptr<BaseDomain>()>;

    DomainClass(std::shared_ptr<const pf::Entity> entity, Factory init, Maker dicTo = {});

    template <class T>
    static DomainClass of(Maker dicTo = {}) {
        return DomainClass(T::entityDescription(), [] { return T::init(); }, std::move(dicTo));
    }

    const QString& name() const { return entity_->name(); }
    const std::shared_ptr<const pf::Entity>& entity() const { return entity_; }
    // A new, empty record of the class in the scratch context.
    std::shared_ptr<BaseDomain> make() const { return init_(); }
    bool hasAttribute(const QString& key) const { return entity_->hasAttribute(key); }
    // The class's "dicTo<Name>:" operation; empty when the class has none (no record class has one).
    const Maker& dicToMaker() const { return dicTo_; }

    // The record class of that name, or none.
    static const DomainClass* named(const QString& name);
    // Every record class; the store holds one entity for each.
    static const std::vector<DomainClass>& all();

private:
    std::shared_ptr<const pf::Entity> entity_;
    Factory init_;
    Maker dicTo_;
};
