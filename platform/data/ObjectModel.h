#pragma once
// The set of entities that a store holds, each under its name.

#include "platform/data/Entity.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace pf {

class ObjectModel {
public:
    explicit ObjectModel(std::vector<std::shared_ptr<const Entity>> entities);

    const std::vector<std::shared_ptr<const Entity>>& entities() const { return entities_; }
    // The entity of that name, or none.
    std::shared_ptr<const Entity> entityNamed(const QString& name) const;

private:
    std::vector<std::shared_ptr<const Entity>> entities_;
    QHash<QString, std::shared_ptr<const Entity>> byName_;
};

}  // namespace pf
