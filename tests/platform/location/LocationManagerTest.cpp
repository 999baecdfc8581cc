// The location manager: permission, fixes and failures from each kind of source, on the clock.
#include "platform/location/LocationManager.h"
#include "tests/support/Fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace pf;

namespace {

// Records every delegate callback as one short word in calls, so a test can compare the whole
// sequence at once. A position delivery is "fix". An error with the Denied code is "denied" and
// any other code is "unknown". A status change is "status N", where N is the status's integer
// value.
struct Recorder : LocationManagerDelegate {
    // Callbacks in the order they arrived; status changes sit here beside positions and failures.
    QStringList calls;
    std::vector<LocationCoordinate2D> fixes;
    // When set, the recorder stops the manager from inside its own position callback, which shows
    // that no later position follows.
    bool stopOnFix = false;
    void locationManagerDidUpdateLocations(LocationManager& m, const std::vector<Location>& locations) override {
        calls << "fix";
        // Only the newest location of each delivery is kept, so a batch of several counts as one
        // entry.
        fixes.push_back(locations.back().coordinate());
        if (stopOnFix) m.stopUpdatingLocation();
    }
    void locationManagerDidFailWithError(LocationManager&, const LocationError& error) override {
        calls << (error.code == LocationError::Code::Denied ? "denied" : "unknown");
    }
    void locationManagerDidChangeAuthorizationStatus(LocationManager&, AuthorizationStatus status) override {
        calls << QStringLiteral("status %1").arg(static_cast<int>(status));
    }
};

// Builds the same text the recorder writes for a status change, so expected lists need not spell
// out the enum's integer values.
QString statusCall(AuthorizationStatus s) { return QStringLiteral("status %1").arg(static_cast<int>(s)); }

class LocationManagerTest : public lqtest::Fixture {
protected:
    // The location source is one shared object for the whole process, so it is reset before the
    // manager exists; otherwise a log or denial left by an earlier test would shape this one.
    void SetUp() override {
        lqtest::Fixture::SetUp();
        LocationSource::shared().reset();
        manager = std::make_unique<LocationManager>();
        manager->setDelegate(&recorder);
    }
    void TearDown() override {
        // The manager is destroyed before the shared source is reset, the reverse of the order
        // SetUp built them in.
        manager.reset();
        LocationSource::shared().reset();
        lqtest::Fixture::TearDown();
    }
    Recorder recorder;
    std::unique_ptr<LocationManager> manager;
};

TEST_F(LocationManagerTest, FixedSourceDeliversTheCityCentreAtOnceAfterStart) {
    // Before any request the status is NotDetermined and services are on, which is the state
    // reset() leaves.
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
    manager->startUpdatingLocation();
    // The permission answer goes through the run loop, so processEvents is needed to see it, while
    // the position waits for the clock.
    runloop::processEvents();
    // Starting asks the user, who allows it; the fix comes on the clock, not inside the call.
    EXPECT_EQ(recorder.calls, QStringList{statusCall(AuthorizationStatus::AuthorizedWhenInUse)});
    EXPECT_TRUE(recorder.fixes.empty());
    // Advancing by zero runs only what is due now: the city centre is scheduled at time zero after
    // start, not handed over inside startUpdatingLocation.
    advance(0);
    ASSERT_EQ(recorder.fixes.size(), 1u);
    EXPECT_EQ(recorder.fixes[0], (LocationCoordinate2D{30.25, 120.16}));
    ASSERT_NE(manager->location(), nullptr);
    EXPECT_EQ(manager->location()->horizontalAccuracy(), LocationSource::defaultAccuracy);
    EXPECT_TRUE(manager->location()->timestamp().isValid());
    // Ten more virtual seconds bring no second delivery.
    advance(10);
    EXPECT_EQ(recorder.fixes.size(), 1u);  // a fixed position does not move
}

TEST_F(LocationManagerTest, SourcesThatKnowTheirAnswerGiveItAtOnceALogKeepsItsTiming) {
    struct Case {
        const char* name;
        std::function<void()> source;
        QString first;  // the first fix or failure
        double at;      // when it arrives after starting, in seconds
    };
    const std::vector<Case> cases = {
        {"city centre", [] { LocationSource::shared().reset(); }, "fix", 0},
        {"fixed position", [] { LocationSource::shared().useFixed({31.5, 121.5}); }, "fix", 0},
        {"denied", [] { LocationSource::shared().useDenied(); }, "denied", 0},
        {"services off", [] { LocationSource::shared().useServicesOff(); }, "denied", 0},
        {"log", [] { ASSERT_TRUE(LocationSource::shared().useLogLines({"30.1 120.1"})); }, "fix",
         LocationSource::firstFixDelay},
        {"log starting with a failure", [] { ASSERT_TRUE(LocationSource::shared().useLogLines({"fail"})); }, "unknown",
         LocationSource::firstFixDelay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case switches to the virtual clock again before it installs its source and builds
        // its own recorder and manager.
        pf::Clock::useVirtual();
        c.source();
        Recorder r;
        LocationManager m;
        m.setDelegate(&r);
        m.startUpdatingLocation();
        auto answers = [&r] {
            QStringList out = r.calls;
            // Status entries appear for some sources and not for others, so they are dropped and
            // only positions and failures are compared.
            out.removeIf([](const QString& call) { return call.startsWith(QLatin1String("status")); });
            return out;
        };
        EXPECT_TRUE(answers().isEmpty());  // never inside the call
        // For a log the check at the midpoint shows that the first entry waits the whole
        // firstFixDelay; sources that answer at once need only advance(0).
        if (c.at > 0) {
            advance(c.at / 2);
            EXPECT_TRUE(answers().isEmpty());
            advance(c.at / 2);
        } else {
            advance(0);
        }
        EXPECT_EQ(answers(), QStringList{c.first});
    }
}

TEST_F(LocationManagerTest, StopPreventsLaterFixesAndStartResumes) {
    ASSERT_TRUE(LocationSource::shared().useLogLines({"30.1 120.1", "30.2 120.2"}));
    manager->startUpdatingLocation();
    // A stop straight after start cancels the pending first entry: five seconds later nothing has
    // arrived and the manager reports it is not updating.
    manager->stopUpdatingLocation();
    advance(5);
    EXPECT_TRUE(recorder.fixes.empty());
    EXPECT_FALSE(manager->isUpdatingLocation());

    // A delegate that stops on its first fix gets only that one.
    recorder.stopOnFix = true;
    // Restarting plays the log from its first entry again, which is why the one position received
    // is 30.1, 120.1.
    manager->startUpdatingLocation();
    advance(5);
    ASSERT_EQ(recorder.fixes.size(), 1u);
    EXPECT_EQ(recorder.fixes[0], (LocationCoordinate2D{30.1, 120.1}));
}

TEST_F(LocationManagerTest, PositionLogPlaysInOrderWithFailuresAndThenEnds) {
    // The line starting with # and the blank line give no callback, "fail" gives an "unknown"
    // failure, and the comma form reads like the space form.
    ASSERT_TRUE(LocationSource::shared().useLogLines({"# a walk", "30.25 120.16", "", "fail", "30.26,120.17"}));
    manager->startUpdatingLocation();
    // The first entry is due after firstFixDelay and each later one a logInterval after the one
    // before.
    advance(LocationSource::firstFixDelay);
    EXPECT_EQ(recorder.fixes.size(), 1u);
    advance(LocationSource::logInterval);
    EXPECT_EQ(recorder.calls.back(), "unknown");
    advance(LocationSource::logInterval);
    // The extra sixty seconds add nothing, so the log ends after its last entry instead of
    // starting over.
    advance(60);
    EXPECT_EQ(recorder.calls,
              (QStringList{statusCall(AuthorizationStatus::AuthorizedWhenInUse), "fix", "unknown", "fix"}));
    EXPECT_EQ(recorder.fixes[1], (LocationCoordinate2D{30.26, 120.17}));
}

TEST_F(LocationManagerTest, DeniedSourceGivesDeniedStatusAndAFailure) {
    LocationSource::shared().useDenied();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::Denied);
    EXPECT_TRUE(LocationManager::locationServicesEnabled());
    // The source has already given Denied, so no status callback follows and calls holds only the
    // failure.
    manager->requestAlwaysAuthorization();  // already answered: nothing changes
    manager->startUpdatingLocation();
    advance(5);
    EXPECT_EQ(recorder.calls, QStringList{"denied"});
    // A run that only failed leaves no location behind.
    EXPECT_EQ(manager->location(), nullptr);
}

TEST_F(LocationManagerTest, ServicesOffAskNothingAndFail) {
    // With services off the manager asks nothing: the status stays NotDetermined and the only
    // callback is a Denied failure.
    LocationSource::shared().useServicesOff();
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    manager->requestAlwaysAuthorization();
    manager->startUpdatingLocation();
    advance(5);
    EXPECT_EQ(recorder.calls, QStringList{"denied"});
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::NotDetermined);
}

TEST_F(LocationManagerTest, PermissionRequestsAreAnsweredOnceAndReachEveryManager) {
    LocationManager other;
    Recorder otherRecorder;
    other.setDelegate(&otherRecorder);
    manager->requestAlwaysAuthorization();
    // Only the first request decides the status, so exactly one status entry appears for the two
    // calls.
    manager->requestWhenInUseAuthorization();  // already determined
    EXPECT_TRUE(recorder.calls.isEmpty());     // delivered on the main run loop
    runloop::processEvents();
    EXPECT_EQ(LocationManager::authorizationStatus(), AuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(recorder.calls, QStringList{statusCall(AuthorizationStatus::AuthorizedAlways)});
    // The other manager gets the same status change through its own delegate.
    EXPECT_EQ(otherRecorder.calls, recorder.calls);

    // The user resets the permission in the settings.
    LocationManager::changeAuthorizationStatus(AuthorizationStatus::NotDetermined);
    // Like a request, the change from the settings is delivered through the run loop, and the
    // status can go back to NotDetermined.
    runloop::processEvents();
    EXPECT_EQ(recorder.calls.back(), statusCall(AuthorizationStatus::NotDetermined));
}

TEST_F(LocationManagerTest, DelegateGoneOrManagerGoneDeliversNothing) {
    {
        // The recorder is destroyed at the closing brace while its start is still pending, and the
        // later advance must hand it nothing.
        Recorder shortLived;
        manager->setDelegate(&shortLived);
        manager->startUpdatingLocation();
    }
    advance(5);
    manager->setDelegate(&recorder);
    // Stop and start schedule a fresh delivery for recorder; destroying the manager straight after
    // must keep it from arriving.
    manager->stopUpdatingLocation();
    manager->startUpdatingLocation();
    manager.reset();
    advance(5);
    EXPECT_TRUE(recorder.fixes.empty());
}

// ---- the source's setting --------------------------------------------------------------------

class LocationSourceTest : public lqtest::Fixture {
protected:
    void TearDown() override {
        LocationSource::shared().reset();
        lqtest::Fixture::TearDown();
    }
};

TEST_F(LocationSourceTest, SettingsChooseTheSource) {
    LocationSource& s = LocationSource::shared();
    struct Case {
        QString setting;
        LocationSource::Kind kind;
        LocationCoordinate2D fixed;
    };
    const Case cases[] = {
        {"", LocationSource::Kind::Fixed, {30.25, 120.16}},
        {"denied", LocationSource::Kind::Denied, {30.25, 120.16}},
        {"Off", LocationSource::Kind::Off, {30.25, 120.16}},
        {" 31.5  121.25 ", LocationSource::Kind::Fixed, {31.5, 121.25}},
        {"-33.9,151.2", LocationSource::Kind::Fixed, {-33.9, 151.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        // The empty setting gives back the city centre 30.25, 120.16; the words select the Denied
        // and Off kinds; coordinates may be split by spaces or a comma and carry extra spaces.
        EXPECT_TRUE(s.configure(c.setting));
        EXPECT_EQ(s.kind(), c.kind);
        if (c.kind == LocationSource::Kind::Fixed) {
            EXPECT_EQ(s.fixedCoordinate(), c.fixed);
        }
    }
}

TEST_F(LocationSourceTest, LogFileIsReadAndBadSettingsKeepTheSource) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("walk.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("30.1 120.1\nfail\n\n30.2 120.2\n");
    file.close();
    LocationSource& s = LocationSource::shared();
    // A path to a file that exists selects the Log kind.
    ASSERT_TRUE(s.configure(path));
    EXPECT_EQ(s.kind(), LocationSource::Kind::Log);
    // Each Entry is a failure flag and a coordinate. "fail" becomes a failure with an empty
    // coordinate and the blank line is dropped, so the four lines give three entries.
    EXPECT_EQ(s.log(),
              (std::vector<LocationSource::Entry>{{false, {30.1, 120.1}}, {true, {}}, {false, {30.2, 120.2}}}));

    // A known fixed source, so each refusal below can be seen to leave it untouched.
    s.configure("40 116");
    // A missing file and a latitude above 90 are both refused, and neither changes the kind or the
    // coordinate.
    for (const QString& bad : {QStringLiteral("/no/such/log.txt"), QStringLiteral("91 120")}) {
        EXPECT_FALSE(s.configure(bad)) << bad.toStdString();
        EXPECT_EQ(s.kind(), LocationSource::Kind::Fixed);
        EXPECT_EQ(s.fixedCoordinate(), (LocationCoordinate2D{40, 116}));
    }
    // The same file rewritten with one line that is not a coordinate is refused as a whole rather
    // than read in part, and the Fixed source stays.
    file.open(QIODevice::WriteOnly);
    file.write("30.1 120.1\nsomewhere\n");
    file.close();
    EXPECT_FALSE(s.configure(path));
    EXPECT_EQ(s.kind(), LocationSource::Kind::Fixed);
}

}  // namespace
