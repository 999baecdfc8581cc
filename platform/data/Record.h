#pragma once
// One record of an entity: a value per declared attribute, kept in the attribute's own type.
//
// A record made on its own belongs to no context. A record of the main context tells the context
// when a value changes, so the next query or save writes it; a record of the scratch context
// never reaches the file.

#include "platform/data/Entity.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pf {

class ObjectContext;

class Record : public Object, public std::enable_shared_from_this<Record> {
public:
    explicit Record(std::shared_ptr<const Entity> entity);

    const Entity& entity() const { return *entity_; }
    const std::shared_ptr<const Entity>& entityPointer() const { return entity_; }

    // The attribute's value: nothing when it is empty or the entity declares no such attribute.
    const Value& value(const QString& key) const;
    // Sets the attribute's value, converted to its type (Attribute::convert); false when the
    // entity declares no such attribute.
    bool setValue(const QString& key, const Value& value);

    const Value& valueAt(int index) const { return values_[static_cast<size_t>(index)]; }
    void setValueAt(int index, const Value& value);
    const std::vector<Value>& values() const { return values_; }
    // Takes every value of another record of the same entity, empty ones included; false (and no
    // change) for a record of another entity.
    bool copyValues(const Record& other);

    // The context the record lives in; none for a record on its own or one that was deleted.
    std::shared_ptr<ObjectContext> context() const { return context_.lock(); }
    bool isDeleted() const { return deleted_; }

private:
    friend class ObjectContext;
    void changed();  // tells the context

    std::shared_ptr<const Entity> entity_;
    std::vector<Value> values_;
    std::weak_ptr<ObjectContext> context_;
    int64_t row_ = 0;       // its row in the file, 0 until written
    bool tracked_ = false;  // in a main context, which hears of changes
    bool pending_ = false;  // changed since the context last wrote it
    bool deleted_ = false;
};

}  // namespace pf
