#pragma once
// The interface orientations as a screen sees them: portrait only, unless a screen that shows
// video full screen allows every orientation while it is on. The allowance belongs to the app's
// delegate, which answers the platform's question with it; where the delegate is not the app's kind
// (a screen tested on its own), the calls do nothing. Main run loop only.

namespace apporientation {

// What the application delegate offers the screens; the app's delegate implements it.
class Host {
public:
    virtual ~Host() = default;
    // While set, every interface orientation is allowed (the video screen); else portrait only.
    bool isFullScreen = false;
};

// The application's delegate when it is a host; null when it is not.
Host* host();

// Sets the allowance of the host; nothing without one.
void setFullScreen(bool on);

}  // namespace apporientation
