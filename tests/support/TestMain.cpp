// Test main: an offscreen Qt application (a widget one, which web pages need), quiet logs, then
// every test.
#include <QApplication>

#include <gtest/gtest.h>

#include "platform/foundation/Log.h"
#include "platform/web/WebKit.h"
#include "platform/foundation/RunLoop.h"

namespace {

// Background work of a test that does not use the common fixture ends with the test as well.
class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { pf::runloop::drain(); }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    pf::web::prepareApplication();
    QApplication app(argc, argv);
    pf::logging::setQuiet(qEnvironmentVariableIsEmpty("LQ_TEST_LOG"));
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest);
    return RUN_ALL_TESTS();
}
