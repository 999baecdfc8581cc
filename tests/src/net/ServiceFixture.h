#pragma once
// The content server on loopback with every request base of the configuration pointed at it:
// "WebAPI" = origin + "/api/", "Web API" = origin + "/kavrent/api/v1/", "Web TempAPI" = origin +
// "/kavrent/temp/", "Admin Server" = origin; and test values of the ".action" signatures.

#include "platform/data/Predicate.h"
#include "src/store/BaseDao.h"
#include "tests/support/NetFixture.h"

#include <QStringList>

class ServiceFixture : public NetFixture {
protected:
    static constexpr const char* kSignature = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kTimestamp = "1400000123";
    static constexpr const char* kFavouriteSignature = "fedcba9876543210fedcba987654";
    static constexpr const char* kFavouriteTimestamp = "1400000456";

    void SetUp() override {
        NetFixture::SetUp();
        configure({{"WebAPI", api()},
                   {"Web API", origin() + "/kavrent/api/v1/"},
                   {"Web TempAPI", origin() + "/kavrent/temp/"},
                   {"Admin Server", origin()},
                   {"Reachability Host", "127.0.0.1"},
                   {"Data File", "Net.sqlite"},
                   {"CFBundleVersion", "2.3"},
                   {"App Id", "133"},
                   {"Signature Timestamp", kTimestamp},
                   {"Signature", kSignature},
                   {"Favourite Signature Timestamp", kFavouriteTimestamp},
                   {"Favourite Signature", kFavouriteSignature}});
    }

    std::string actionPath(const std::string& path) const { return "/kavrent/api/v1/" + path; }

    // As a new process would see the store: only what was saved.
    static BaseDao::Records saved(const QString& entity, const pf::Predicate& predicate = pf::Predicate()) {
        BaseDao::reset();
        return BaseDao::selectByNameAndPredicate(entity, predicate);
    }

    static QStringList texts(const BaseDao::Records& records, const QString& key) {
        QStringList out;
        for (const auto& r : records) out << r->value(key).toString();
        return out;
    }
    static QStringList texts(const pf::Value& records, const QString& key) {
        QStringList out;
        for (const pf::Value& r : records.toArray()) out << r.as<BaseDomain>()->value(key).toString();
        return out;
    }
};
