/*
 * Keeps one value per attribute in a vector indexed by the entity's attribute order, found by name
 * through indexOf; setValueAt and copyValues are the only writes, and both end in changed(), which
 * tells the owning context.
 */
#include "platform/data/Record.h"

#include "platform/data/ObjectContext.h"

namespace pf {

namespace {
const Value& nothing() {
    static const Value v;
    return v;
}
}  // namespace

// values_ is declared after entity_, so entity_ is already set when its count sizes the vector.
Record::Record(std::shared_ptr<const Entity> entity)
    : entity_(std::move(entity)), values_(static_cast<size_t>(entity_->count())) {}

const Value& Record::value(const QString& key) const {
    const int i = entity_->indexOf(key);
    return i < 0 ? nothing() : values_[static_cast<size_t>(i)];
}

bool Record::setValue(const QString& key, const Value& value) {
    const int i = entity_->indexOf(key);
    if (i < 0) return false;
    setValueAt(i, value);
    return true;
}

void Record::setValueAt(int index, const Value& value) {
    values_[static_cast<size_t>(index)] = entity_->attributes()[static_cast<size_t>(index)].convert(value);
    changed();
}

bool Record::copyValues(const Record& other) {
    // The same entity object, not merely equal content.
    if (other.entity_ != entity_) return false;
    if (&other == this) return true;
    values_ = other.values_;
    changed();
    return true;
}

void Record::changed() {
    if (!tracked_ || pending_ || deleted_) return;
    if (auto context = context_.lock()) context->recordChanged(*this);
}

}  // namespace pf
