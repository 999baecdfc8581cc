#pragma once
// The class-level operations that every record class has, for its own type.

#include "platform/data/Entity.h"
#include "src/store/BaseDomain.h"

#include <memory>
#include <vector>

template <class T>
class Domain : public BaseDomain {
public:
    Domain() : BaseDomain(T::entityDescription()) {}

    // A new, empty record in the scratch context.
    static std::shared_ptr<T> init() {
        auto record = std::make_shared<T>();
        insertInScratch(record);
        return record;
    }
    // A new, empty record in the main context: it is written with the next save.
    static std::shared_ptr<T> initPersistence() {
        auto record = std::make_shared<T>();
        insertInMain(record);
        return record;
    }
    // A scratch record filled from a JSON object (readDictionary).
    static std::shared_ptr<T> initWithDictionary(const pf::Value& json) {
        auto record = init();
        record->readDictionary(json);
        return record;
    }

protected:
    // The entity of the class: its name and attributes; `sid` is indexed.
    static std::shared_ptr<const pf::Entity> describe(const char* name, std::vector<pf::Attribute> attributes) {
        for (pf::Attribute& a : attributes) {
            if (a.name == QLatin1String("sid")) a.indexed = true;
        }
        return pf::Entity::make(QString::fromLatin1(name), std::move(attributes), [] { return std::make_shared<T>(); });
    }
};
