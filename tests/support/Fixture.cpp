#include "tests/support/Fixture.h"

#include "platform/foundation/FileWriter.h"

#include <QDir>

#include <algorithm>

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

int realTimeBoundMs(int ms) {
    static const double factor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("LQ_TIME_FACTOR").toDouble(&ok);
        return ok && f > 1.0 ? std::min(f, 100.0) : 1.0;  // at most 100, so a bound stays an int
    }();
    return static_cast<int>(ms * factor);
}

}  // namespace lqtest
