// The configured map centre is read by the one coordinate reader: a centre that is not a
// coordinate (NaN, infinite, out of range, words, one number, extra words, not text) gives the city
// centre and a message that names the setting and its value (the app refuses such a configuration
// at start with that message).
#include "src/map/MapSettings.h"
#include "tests/support/AppConfigFixture.h"

namespace {

class MapSettingsTest : public lqtest::AppConfigFixture {};

TEST_F(MapSettingsTest, ABadCentreIsRefusedWithAMessageAndTheCityCentreIsUsed) {
    const pf::LocationCoordinate2D city{30.25, 120.16};
    struct Case {
        const char* centre;
        pf::LocationCoordinate2D want;
        bool refused;
    };
    const Case cases[] = {
        {"30.3 120.2", {30.3, 120.2}, false},
        {"", city, false},
        {"nan nan", city, true},
        {"inf 120", city, true},
        {"30 -inf", city, true},
        {"95 120", city, true},
        {"30 200", city, true},
        {"市中心 附近", city, true},
        {"30.3", city, true},
        {"30.3 120.2 北", city, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.centre);
        configure({{"Map Centre", c.centre}});
        EXPECT_EQ(MapSettings::defaultCentre(), c.want);
        const QString problem = MapSettings::centreProblem();
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.contains("Map Centre") && problem.contains(QString::fromUtf8(c.centre)));
        }
    }
}

}  // namespace
