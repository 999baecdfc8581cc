#pragma once
// A test of the app with a bundle configuration written to its app home (`configure`); at the end
// the configuration and the app's store are reset. Header-only: include it only from test programs
// that link lq_store (and so lq_config).

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDao.h"
#include "tests/support/Fixture.h"

#include <QDir>

namespace lqtest {

class AppConfigFixture : public Fixture {
protected:
    void TearDown() override {
        BaseDao::reset();
        pf::bundle::setInfoPlistPath(QString());
        SysConfig::setServerOrigin(QString());
        SysConfig::reset();
        Fixture::TearDown();
    }

    void configure(const pf::Dictionary& config) {
        const QString plist = QDir(pf::home::path()).filePath("Info.plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(config), plist));
        pf::bundle::setInfoPlistPath(plist);
        SysConfig::reset();
    }
};

}  // namespace lqtest
