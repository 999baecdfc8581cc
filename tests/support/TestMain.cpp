// Test main: an offscreen Qt application (a widget one, which web pages need), quiet logs, then
// every test.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/web/WebKit.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::web::prepareApplication();
    QApplication app(argc, argv);
    pf::logging::setQuiet(qEnvironmentVariableIsEmpty("LQ_TEST_LOG"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
