#pragma once
// Shared modules that the platform loads on first use (the web engine, the media engines), so
// that start-up does not load their libraries. A module is found where the build put it, else
// beside the program.

#include <QString>
#include <QtGlobal>

namespace pf::module {

// Loads the module built at `builtPath` (or its namesake in the program's folder) and answers the
// address of its exported function `entryName`; null, with one line in the log naming `what`,
// when it cannot be loaded or has no such function. The module stays loaded.
QFunctionPointer entryPoint(const QString& builtPath, const char* entryName, const QString& what);

}  // namespace pf::module
