#include "src/media/Singleton.h"

Singleton& Singleton::GetInstance() {
    // Made once, on first use; everything runs on the main run loop.
    static Singleton instance;
    return instance;
}
