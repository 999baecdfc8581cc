#include "src/tools/ToolScreens.h"

#include "src/screens/ScreenRegistry.h"
#include "src/tools/ScanfViewController.h"

// The tools' layouts are not registered here: each screen registers its own, and its rows', when
// it is made, and each row class its own before it loads it.
void registerToolScreens() {
    screens::registerScreen(screens::Target::Scan, [] { return std::make_shared<ScanfViewController>(); });
}
