#include "tests/support/Fixture.h"

#include "platform/foundation/FileWriter.h"

#include <QDir>

namespace lqtest {

void Fixture::SetUp() {
    pf::disk::reset();
    pf::Clock::useVirtual(true);
    pf::home::useTemporary();
    pf::UserDefaults::standard().reload();
    pf::NotificationCenter::defaultCenter().reset();
    pf::urls::setRecording(true);
    pf::urls::clearOpened();
    pf::urls::setInstalledAppSchemes({});
    pf::logging::setCapture(true);
    pf::logging::clearCaptured();
}

void Fixture::TearDown() {
    pf::runloop::processEvents();
    // Background work and transfers of this test end here; their hand-backs are dropped.
    pf::runloop::drain();
    pf::Clock::reset();
    pf::disk::reset();
}

QString sourcePath(const QString& relative) { return QDir(QStringLiteral(LQ_SOURCE_DIR)).filePath(relative); }

}  // namespace lqtest
