/*
 * Creates the member, sign-in, record and share services, fills the member store from the demo
 * data when present, and registers a handler for each with the server; the handlers and the
 * caller's copy share the same instances.
 */
#include "devserver/MemberServices.h"

#include <filesystem>

namespace devserver {

bool installMemberServices(DevServer& server, const std::string& dataDir, MemberServices* out, std::string* error) {
    MemberServices services{std::make_shared<MemberService>(), std::make_shared<OAuthService>(),
                            std::make_shared<ParseService>(), std::make_shared<ShareService>()};
    bool loaded = true;
    // Without a members.json file the demo is skipped and loaded stays true, so an empty store is
    // not an error.
    if (!dataDir.empty() && std::filesystem::exists(std::filesystem::path(dataDir) / "member" / "members.json")) {
        loaded = services.members->loadDemo(dataDir, error);
    }
    server.hideInLog("password");
    server.hideInLog("client_secret");
    server.hideInLog("origPwd");
    server.hideInLog("newPwd");
    server.addService([members = services.members](const Request& r) { return members->answer(r); });
    server.addService(MemberService::feedbackPath,
                      [members = services.members](const Request& r) { return members->feedback(r); });
    server.addService([oauth = services.oauth](const Request& r) { return oauth->answer(r); });
    server.addService([parse = services.parse](const Request& r) { return parse->answer(r); });
    server.addService([shares = services.shares](const Request& r) { return shares->answer(r); });
    // The copy holds the same pointers, so seeding it seeds the installed services.
    if (out) *out = services;
    return loaded;
}

}  // namespace devserver
