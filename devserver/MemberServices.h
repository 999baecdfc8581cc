#pragma once
// The member area's stand-ins on one server: the member interface of the content server, the
// social platforms' sign-in and share services, and the backend records. The program installs
// them at start-up; tests install them on their own server and seed them.

#include "devserver/DevServer.h"
#include "devserver/MemberService.h"
#include "devserver/OAuthService.h"
#include "devserver/ParseService.h"
#include "devserver/ShareService.h"

#include <memory>
#include <string>

namespace devserver {

struct MemberServices {
    std::shared_ptr<MemberService> members;
    std::shared_ptr<OAuthService> oauth;
    std::shared_ptr<ParseService> parse;
    std::shared_ptr<ShareService> shares;
};

// Adds the four services (the social platforms' share service too) to the server and hides passwords and client secrets in its request
// log. With a data folder, the demo members are read from it (see resources/demo/README.md); a
// folder without them leaves the store empty. Answers false, with the reason, when the demo
// members cannot be read; the services are installed either way.
bool installMemberServices(DevServer& server, const std::string& dataDir, MemberServices* out = nullptr,
                           std::string* error = nullptr);

}  // namespace devserver
