/*
 * Keeps the entities in their given order and looks each up by name; where two share a name, the
 * later one is found.
 */
#include "platform/data/ObjectModel.h"

namespace pf {

ObjectModel::ObjectModel(std::vector<std::shared_ptr<const Entity>> entities) : entities_(std::move(entities)) {
    for (const auto& entity : entities_) byName_.insert(entity->name(), entity);
}

std::shared_ptr<const Entity> ObjectModel::entityNamed(const QString& name) const { return byName_.value(name); }

}  // namespace pf
