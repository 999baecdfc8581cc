#pragma once
// Named notifications posted on the main run loop's thread to every observer, in the order
// they were added.

#include "platform/foundation/Value.h"

#include <QString>
#include <functional>
#include <map>

namespace pf {

class NotificationCenter {
public:
    using ObserverId = uint64_t;
    using Handler = std::function<void(const Value& object)>;

    static NotificationCenter& defaultCenter();

    ObserverId addObserver(const QString& name, Handler handler);
    void removeObserver(ObserverId id);
    void post(const QString& name, const Value& object = Value());
    void reset();

private:
    struct Observer {
        QString name;
        Handler handler;
    };
    std::map<ObserverId, Observer> observers_;
    ObserverId next_ = 1;
};

}  // namespace pf
