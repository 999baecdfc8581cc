// Test main: an offscreen Qt application, quiet logs, then every test.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    pf::logging::setQuiet(qEnvironmentVariableIsEmpty("LQ_TEST_LOG"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
