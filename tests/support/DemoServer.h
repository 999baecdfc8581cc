#pragma once
// The development server as `scripts/run` serves it: the demo data set and the member services
// (login, favourites, the social sign-in and the backend records). Header-only.

#include "devserver/DevServer.h"
#include "devserver/MemberServices.h"
#include "platform/net/HttpClient.h"
#include "tests/support/Fixture.h"

#include <string>

namespace lqtest {

// Sets the server up (not started); answers whether it could, with the reason in `error`.
inline bool serveDemoData(devserver::DevServer& server, std::string* error) {
    const std::string data = sourcePath("resources/demo").toStdString();
    server.setDataDir(data);
    return devserver::installMemberServices(server, data, nullptr, error);
}

// Asks the started server for its offline city list once, so that its map service has packed the
// city's package (seconds of drawing tiles, far more on a loaded machine) before an app asks for
// the list and taps the city row; answers whether the list came.
inline bool packOfflineMap(const devserver::DevServer& server) {
    pf::URLRequest request;
    request.url = QUrl(QString::fromStdString(server.origin()) + QStringLiteral("/map/offline/cities.json"));
    bool listed = false, answered = false;
    pf::HttpClient::sendAsynchronousRequest(request, [&](const pf::HttpResponse& r) {
        listed = !r.failed() && r.statusCode == 200;
        answered = true;
    });
    return pf::runloop::runUntil([&] { return answered; }, 240000) && listed;
}

}  // namespace lqtest
