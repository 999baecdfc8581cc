#pragma once
// The social platforms' sign-in on "/share/{platform}/" ("qq", "weibo"): an OAuth 2
// authorisation-code flow with a consent page, and the user-information call.
//
//   GET  authorize?response_type=code&client_id&redirect_uri&state  the consent page (HTML): the
//        platform user who signs in, a link "授权并登录" (id "allow") and a link "取消" (id "deny")
//   GET  authorize/allow?ticket   302 to redirect_uri with "code" and "state"
//   GET  authorize/deny?ticket    302 to redirect_uri with "error=access_denied" and "state"
//   POST token {grant_type=authorization_code, code, client_id, client_secret, redirect_uri}
//        -> {"access_token", "token_type", "expires_in", "uid"}; 400 {"error"} otherwise
//   GET  userinfo with "Authorization: Bearer TOKEN" -> {"uid", "nickname"}; 401 otherwise
//
// Each platform has one user, who signs in on its consent page. A code is good for one token,
// only for the client and redirect address it was issued to. Any client id is accepted. Nothing
// is written to disk. Thread-safe: the server calls it on its own threads.

#include "devserver/DevServer.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace devserver {

class OAuthService {
public:
    static constexpr const char* pathPrefix = "/share/";

    struct User {
        std::string uid;
        std::string nickname;
    };

    OAuthService();

    // The user of a platform ("qq", "weibo"); other platform names are ignored.
    void setUser(const std::string& platform, User user);
    User user(const std::string& platform) const;

    // The answer to a request of the sign-in service, or no value for any other request.
    std::optional<Answer> answer(const Request& request);

private:
    struct Grant {
        std::string platform, clientId, redirectUri, state;
    };

    Answer consentPage(const std::string& platform, const Request& r);
    Answer decision(const std::string& platform, const Request& r, bool allowed);
    Answer token(const std::string& platform, const Request& r);
    Answer userInfo(const std::string& platform, const Request& r);
    std::string newSecret();

    mutable std::mutex mutex_;
    std::map<std::string, User> users_;
    std::map<std::string, Grant> tickets_;  // consent pages shown, not yet answered
    std::map<std::string, Grant> codes_;    // codes issued, not yet exchanged
    std::map<std::string, std::string> tokens_;  // access token -> platform
    unsigned long long counter_ = 0;
};

}  // namespace devserver
