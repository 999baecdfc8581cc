#pragma once
// The description of one kind of record: its name and its typed attributes, in declaration order.

#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace pf {

class Record;

enum class AttributeType { Text, Number, Date };

struct Attribute {
    QString name;
    AttributeType type = AttributeType::Text;
    bool indexed = false;  // looked up often: the file keeps an index on it

    // The value as this attribute holds it. Text takes text, and a number as its decimal digits;
    // a number takes a number (a whole double becomes an integer, as the file keeps it) and
    // numeric text as that number; a date takes a date. Anything else is empty (nothing).
    Value convert(const Value& value) const;
};

class Entity : public std::enable_shared_from_this<Entity> {
public:
    // Makes a new, empty record of the entity's own class.
    using Factory = std::function<std::shared_ptr<Record>()>;

    static std::shared_ptr<const Entity> make(QString name, std::vector<Attribute> attributes, Factory factory = {});

    const QString& name() const { return name_; }
    const std::vector<Attribute>& attributes() const { return attributes_; }
    int count() const { return static_cast<int>(attributes_.size()); }
    // The attribute's place in declaration order, or -1 when the entity declares no such attribute.
    int indexOf(const QString& key) const { return index_.value(key, -1); }
    bool hasAttribute(const QString& key) const { return index_.contains(key); }

    // A new record of the entity, in no context.
    std::shared_ptr<Record> makeRecord() const;

    Entity(QString name, std::vector<Attribute> attributes, Factory factory);

private:
    QString name_;
    std::vector<Attribute> attributes_;
    QHash<QString, int> index_;
    Factory factory_;
};

}  // namespace pf
