/*
 * One function-local static Device serves the process; changing the orientation posts a
 * notification only when the value differs, and reset restores the defaults.
 */
#include "platform/ui/Device.h"

#include "platform/foundation/NotificationCenter.h"

namespace pf {

Device& Device::current() {
    static Device d;
    return d;
}

void Device::setOrientation(DeviceOrientation orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    NotificationCenter::defaultCenter().post(QStringLiteral("UIDeviceOrientationDidChangeNotification"));
}

void Device::reset() {
    systemVersion_ = QStringLiteral("7.1");
    orientation_ = DeviceOrientation::Portrait;
}

}  // namespace pf
