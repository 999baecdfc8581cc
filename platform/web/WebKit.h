#pragma once
// The web kit: real web pages behind every pf::WebView, on QtWebEngine. The engine lives in a
// module of its own (platform/web/engine) that the kit loads with the first page that loads, so
// start-up does not pay for it; headless (and as root) it runs without its sandbox, and always
// without the GPU, since the views show pictures of the pages.
//
// When the engine cannot be loaded (module missing, no widget application object, or
// `prepareApplication` not called), a page load fails with a message in the log.

#include <QCoreApplication>

namespace pf::web {

// Call before the application object is made (the engine needs OpenGL contexts that can be
// shared, which Qt sets up only then); costs nothing until a page loads.
inline void prepareApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

// Web views made from now on get a page of the web engine.
void install();

// Whether the engine module has been loaded.
bool isEngineLoaded();

}  // namespace pf::web
