#pragma once
// A test with the development server running on a free loopback port.

#include "devserver/DevServer.h"
#include "tests/support/Fixture.h"

namespace lqtest {

class ServerFixture : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ASSERT_GT(server.start(), 0);
    }
    void TearDown() override {
        server.stop();
        Fixture::TearDown();
    }

    devserver::DevServer server;
};

}  // namespace lqtest
