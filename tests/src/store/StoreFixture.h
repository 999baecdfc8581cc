#pragma once
// The app's store over a fresh file: the configuration names "Test.sqlite" as the data file.

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "src/config/SysConfig.h"
#include "src/store/BaseDao.h"
#include "tests/support/Fixture.h"

#include <QDir>

class StoreFixture : public lqtest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        configure({{"Data File", "Test.sqlite"}});
        BaseDao::reset();
    }
    void TearDown() override {
        BaseDao::reset();
        pf::bundle::setInfoPlistPath(QString());
        SysConfig::reset();
        Fixture::TearDown();
    }

    void configure(const pf::Dictionary& config) {
        const QString plist = QDir(pf::home::path()).filePath("Info.plist");
        ASSERT_TRUE(pf::plist::writeFile(pf::Value(config), plist));
        pf::bundle::setInfoPlistPath(plist);
        SysConfig::reset();
    }

    // As a new process would: the store is opened anew and what was not saved is gone.
    static void restart() { BaseDao::reset(); }

    static QString storePath() { return QDir(pf::home::caches()).filePath("Test.sqlite"); }

    static QStringList texts(const BaseDao::Records& records, const QString& key) {
        QStringList out;
        for (const auto& r : records) out << r->value(key).toString();
        return out;
    }
};
