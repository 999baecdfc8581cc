/*
 * Keeps observers in a map keyed by ids that start at 1 and only increase, so a post visits them
 * in the order they were added.
 */
#include "platform/foundation/NotificationCenter.h"

#include <vector>

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const QString& name, Handler handler) {
    const ObserverId id = next_++;
    observers_.emplace(id, Observer{name, std::move(handler)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) { observers_.erase(id); }

void NotificationCenter::post(const QString& name, const Value& object) {
    // Observers may add or remove observers while being told: work on a snapshot of ids.
    std::vector<ObserverId> ids;
    for (const auto& [id, o] : observers_) {
        if (o.name == name) ids.push_back(id);
    }
    for (ObserverId id : ids) {
        auto it = observers_.find(id);
        // Skips an observer that an earlier handler of this post removed.
        if (it == observers_.end()) continue;
        // The handler is copied so that an observer removing itself while it runs does not destroy
        // the function being called.
        Handler h = it->second.handler;
        h(object);
    }
}

void NotificationCenter::reset() { observers_.clear(); }

}  // namespace pf
