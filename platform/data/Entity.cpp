/*
 * Coerces values to an attribute's type and describes an entity. The constructor fills a
 * name-to-position hash that `indexOf` and `hasAttribute` read. `makeRecord` uses the entity's
 * factory when there is one and a plain `Record` otherwise.
 */
#include "platform/data/Entity.h"

#include "platform/data/Record.h"

#include <cmath>

namespace pf {

namespace {

// Whole doubles within the exact range of a double are kept as integers.
Value normalNumber(double d) {
    if (!std::isfinite(d)) return Value();
    // 2^53 is the last whole number a double holds exactly: 3.0 becomes 3, but 1e300 stays a
    // double.
    if (d == std::floor(d) && std::fabs(d) <= 9007199254740992.0) return Value(static_cast<long long>(d));
    return Value(d);
}

Value numberFromText(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    // Integer parsing comes first so "12" stays exact; "1e3" fails it and becomes 1000 through
    // `normalNumber`.
    const qlonglong i = t.toLongLong(&ok);
    if (ok) return Value(i);
    const double d = t.toDouble(&ok);
    return ok ? normalNumber(d) : Value();
}

}  // namespace

Value Attribute::convert(const Value& value) const {
    switch (type) {
    case AttributeType::Text:
        if (value.isString()) return value;
        if (value.isBool()) return Value(QString(value.toBool() ? QStringLiteral("1") : QStringLiteral("0")));
        if (value.isInt() || value.isDouble()) return Value(value.toString());
        return Value();
    case AttributeType::Number:
        if (value.isInt()) return value;
        if (value.isBool()) return Value(value.toBool() ? 1 : 0);
        if (value.isDouble()) return normalNumber(value.toDouble());
        if (value.isString()) return numberFromText(value.toString());
        return Value();
    case AttributeType::Date:
        return value.isDate() && value.toDate().isValid() ? value : Value();
    }
    return Value();
}

std::shared_ptr<const Entity> Entity::make(QString name, std::vector<Attribute> attributes, Factory factory) {
    return std::make_shared<const Entity>(std::move(name), std::move(attributes), std::move(factory));
}

Entity::Entity(QString name, std::vector<Attribute> attributes, Factory factory)
    : name_(std::move(name)), attributes_(std::move(attributes)), factory_(std::move(factory)) {
    // With a repeated attribute name, the hash keeps the later position.
    for (int i = 0; i < count(); ++i) index_.insert(attributes_[static_cast<size_t>(i)].name, i);
}

std::shared_ptr<Record> Entity::makeRecord() const {
    // Whatever the factory returns, null included, is returned unchanged.
    if (factory_) return factory_();
    // `shared_from_this` needs the entity to be held by a `shared_ptr`, as `make` provides.
    return std::make_shared<Record>(shared_from_this());
}

}  // namespace pf
