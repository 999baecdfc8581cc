#pragma once
// One text shared between the video player and its screen: the player writes "fullscreen" when
// its zoom button turns full screen on; the screen reads it on a rotation and writes
// "Nonfullscreen" back.

#include <QString>

class Singleton {
public:
    // The shared instance, made on first use.
    static Singleton& GetInstance();

    QString singleValue;

    // Back to an empty value (tests).
    static void reset() { GetInstance().singleValue.clear(); }
};
