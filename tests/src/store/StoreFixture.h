#pragma once
// The app's store over a fresh file: the configuration names "Test.sqlite" as the data file.

#include "platform/foundation/AppHome.h"
#include "src/store/BaseDao.h"
#include "tests/support/AppConfigFixture.h"

#include <QDir>

class StoreFixture : public lqtest::AppConfigFixture {
protected:
    void SetUp() override {
        AppConfigFixture::SetUp();
        configure({{"Data File", "Test.sqlite"}});
        BaseDao::reset();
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
