#pragma once
// A content server on loopback and a bundle configuration pointing the app at it: "WebAPI" is the
// server's origin + "/api/", the probe host is 127.0.0.1, and the store file is "Net.sqlite".

#include "devserver/DevServer.h"
#include "platform/net/Reachability.h"
#include "src/config/SysConfig.h"
#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"
#include "tests/support/AppConfigFixture.h"

class NetFixture : public lqtest::AppConfigFixture {
protected:
    void SetUp() override {
        AppConfigFixture::SetUp();
        ASSERT_GT(server.start(), 0);
        configure({{"WebAPI", api()}, {"Reachability Host", "127.0.0.1"}, {"Data File", "Net.sqlite"}});
        BaseDao::reset();
    }
    void TearDown() override {
        server.stop();
        pf::runloop::processEvents();
        pf::Reachability::setForcedStatus(std::nullopt);
        AppConfigFixture::TearDown();
    }

    QString origin() const { return QString::fromStdString(server.origin()); }
    QString api() const { return origin() + "/api/"; }

    // Waits until the server has seen `count` requests and no transfer is in flight any more, so
    // that every callback that was going to run has run.
    bool settle(size_t count = 1) {
        return waitFor([&] { return server.requests().size() >= count && pf::runloop::busyCount() == 0; });
    }

    // Every answer a success callback received.
    struct Answers {
        std::vector<pf::Value> values;
        WebHttpService::Success success() {
            return [this](const pf::Value& v) { values.push_back(v); };
        }
    };

    devserver::DevServer server;
};
