#pragma once
// The device: the system version the app sees (a setting, "7.1" by default) and the physical
// orientation (portrait unless the shell or a test turns the device).

#include <QString>

namespace pf {

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

// Interface orientation masks, as the application delegate answers them.
enum InterfaceOrientationMask : unsigned {
    OrientationMaskPortrait = 1u << 1,
    OrientationMaskPortraitUpsideDown = 1u << 2,
    OrientationMaskLandscapeLeft = 1u << 4,
    OrientationMaskLandscapeRight = 1u << 3,
    OrientationMaskLandscape = (1u << 4) | (1u << 3),
    OrientationMaskAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),
    OrientationMaskAllButUpsideDown = (1u << 1) | (1u << 3) | (1u << 4),
};

// How the interface is turned (the status bar's side). A device turned to landscape left shows the
// interface landscape right, and the other way round.
enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
inline bool isLandscape(InterfaceOrientation o) {
    return o == InterfaceOrientation::LandscapeLeft || o == InterfaceOrientation::LandscapeRight;
}

class Device {
public:
    static Device& current();

    QString systemVersion() const { return systemVersion_; }
    void setSystemVersion(const QString& version) { systemVersion_ = version; }
    QString model() const { return QStringLiteral("iPhone"); }

    DeviceOrientation orientation() const { return orientation_; }
    // Turns the device; posts "UIDeviceOrientationDidChangeNotification" when it changes.
    void setOrientation(DeviceOrientation orientation);
    static bool isLandscape(DeviceOrientation o) {
        return o == DeviceOrientation::LandscapeLeft || o == DeviceOrientation::LandscapeRight;
    }

    // Back to the defaults (tests).
    void reset();

private:
    QString systemVersion_ = QStringLiteral("7.1");
    DeviceOrientation orientation_ = DeviceOrientation::Portrait;
};

}  // namespace pf
