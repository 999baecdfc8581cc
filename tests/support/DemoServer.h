#pragma once
// The development server as `scripts/run` serves it: the demo data set and the member services
// (login, favourites, the social sign-in and the backend records). Header-only.

#include "devserver/DevServer.h"
#include "devserver/MemberServices.h"
#include "tests/support/Fixture.h"

#include <string>

namespace lqtest {

// Sets the server up (not started); answers whether it could, with the reason in `error`.
inline bool serveDemoData(devserver::DevServer& server, std::string* error) {
    const std::string data = sourcePath("resources/demo").toStdString();
    server.setDataDir(data);
    return devserver::installMemberServices(server, data, nullptr, error);
}

}  // namespace lqtest
