/*
 * Serves an OAuth 2 authorisation-code flow for each platform. answer splits the path into
 * platform and action and, holding one lock, passes the request to a step. consentPage stores a
 * ticket with the client, redirect address and state; decision consumes that ticket and redirects
 * with a new code or a refusal; token consumes the code and issues an access token bound to the
 * platform; userInfo reads that token back. Each ticket and code is removed when first used.
 */
#include "devserver/OAuthService.h"

#include "devserver/Html.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <random>

namespace devserver {

namespace {

// Only these keys count as platforms; answer and setUser ignore any other name.
const std::map<std::string, std::string>& platformNames() {
    static const std::map<std::string, std::string> names{{"qq", "QQ"}, {"weibo", "新浪微博"}};
    return names;
}

// Percent-encodes every byte except letters, digits and '-', '_', '.', '~': a space becomes "%20",
// and each byte of a multi-byte character gets its own escape.
std::string encodeComponent(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

Answer jsonAnswer(const nlohmann::json& body, int status = 200) { return Answer::json(body.dump(), status); }

Answer errorPage(const std::string& message, int status = 400) {
    return Answer::text("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>授权失败</title></head><body><p>" +
                            escapeHtml(message) + "</p></body></html>",
                        "text/html; charset=utf-8", status);
}

Answer redirect(const std::string& redirectUri, const std::string& query) {
    Answer a = Answer::text("", "text/plain", 302);
    a.headers.emplace_back("Location", redirectUri + (redirectUri.find('?') == std::string::npos ? "?" : "&") + query);
    return a;
}

}  // namespace

OAuthService::OAuthService() {
    users_["qq"] = {"qq-5f2a91c4", "渠畔游客"};
    users_["weibo"] = {"2718281828", "岚渠小鹿"};
}

void OAuthService::setUser(const std::string& platform, User user) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (platformNames().count(platform)) users_[platform] = std::move(user);
}

OAuthService::User OAuthService::user(const std::string& platform) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = users_.find(platform);
    return it == users_.end() ? User{} : it->second;
}

std::optional<Answer> OAuthService::answer(const Request& r) {
    const std::string prefix = pathPrefix;
    // A path outside the prefix, one without a second segment, or one naming an unknown platform
    // gets no value, so another service can answer it.
    if (r.path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = r.path.substr(prefix.size());
    const size_t slash = rest.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string platform = rest.substr(0, slash);
    // The action is everything after the first slash, so "/share/qq/authorize/allow" gives
    // platform "qq" and action "authorize/allow".
    const std::string action = rest.substr(slash + 1);
    if (!platformNames().count(platform)) return std::nullopt;
    // The lock is held for the whole step; the private steps and newSecret touch the maps and the
    // counter only under it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (r.method == "GET" && action == "authorize") return consentPage(platform, r);
    if (r.method == "GET" && action == "authorize/allow") return decision(platform, r, true);
    if (r.method == "GET" && action == "authorize/deny") return decision(platform, r, false);
    if (r.method == "POST" && action == "token") return token(platform, r);
    if (r.method == "GET" && action == "userinfo") return userInfo(platform, r);
    return std::nullopt;
}

std::string OAuthService::newSecret() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char text[40];
    // Sixteen hex digits of randomness, then at least eight of the counter; the rising counter
    // keeps each secret distinct even if the random parts repeat.
    std::snprintf(text, sizeof text, "%016llx%08llx", static_cast<unsigned long long>(random()), ++counter_);
    return text;
}

Answer OAuthService::consentPage(const std::string& platform, const Request& r) {
    const Grant grant{platform, r.queryValue("client_id"), r.queryValue("redirect_uri"), r.queryValue("state")};
    // These checks run before a ticket is stored, so a refused request leaves no ticket behind.
    if (r.queryValue("response_type") != "code") return errorPage("不支持的授权方式");
    if (grant.clientId.empty() || grant.redirectUri.empty()) return errorPage("缺少应用标识或回调地址");
    const std::string ticket = newSecret();
    tickets_[ticket] = grant;
    const std::string base = std::string(pathPrefix) + platform + "/authorize/";
    const std::string name = platformNames().at(platform);
    const User& u = users_[platform];
    const std::string html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" + name + "授权登录</title>"
        "<style>body{font-family:sans-serif;margin:0;padding:24px;background:#f4f4f0;color:#333;text-align:center}"
        "h1{font-size:20px}p{font-size:15px;line-height:1.6}"
        "a.button{display:block;margin:16px 0;padding:12px;border-radius:6px;text-decoration:none;font-size:17px}"
        "#allow{background:#59a73a;color:#fff}#deny{background:#fff;color:#59a73a;border:1px solid #59a73a}</style>"
        "</head><body><h1>" + name + "帐号授权</h1>"
        "<p>应用 " + escapeHtml(grant.clientId) + " 请求使用你的" + name + "帐号登录。</p>"
        "<p>当前帐号：<b id=\"nickname\">" + escapeHtml(u.nickname) + "</b></p>"
        "<p>授权后，该应用将获得你的昵称和帐号标识。</p>"
        "<a class=\"button\" id=\"allow\" href=\"" + base + "allow?ticket=" + ticket + "\">授权并登录</a>"
        "<a class=\"button\" id=\"deny\" href=\"" + base + "deny?ticket=" + ticket + "\">取消</a>"
        "</body></html>";
    return Answer::text(html, "text/html; charset=utf-8");
}

Answer OAuthService::decision(const std::string& platform, const Request& r, bool allowed) {
    auto it = tickets_.find(r.queryValue("ticket"));
    if (it == tickets_.end() || it->second.platform != platform) return errorPage("授权页面已失效，请重新登录");
    const Grant grant = it->second;
    // The ticket is erased before either redirect, so reloading the allow or deny link shows the
    // expired page.
    tickets_.erase(it);
    // The state comes back encoded with both outcomes, so the client can match the answer to its
    // request.
    const std::string state = "state=" + encodeComponent(grant.state);
    if (!allowed) return redirect(grant.redirectUri, "error=access_denied&" + state);
    const std::string code = newSecret();
    codes_[code] = grant;
    return redirect(grant.redirectUri, "code=" + code + "&" + state);
}

Answer OAuthService::token(const std::string& platform, const Request& r) {
    // Checks run in order: grant type, known code, matching platform, client and redirect address,
    // and then only that some client secret is given.
    if (r.formValue("grant_type") != "authorization_code") return jsonAnswer({{"error", "unsupported_grant_type"}}, 400);
    auto it = codes_.find(r.formValue("code"));
    if (it == codes_.end()) return jsonAnswer({{"error", "invalid_grant"}}, 400);
    const Grant grant = it->second;
    codes_.erase(it);  // a code is good once, even for a refused exchange
    if (grant.platform != platform || grant.clientId != r.formValue("client_id") ||
        grant.redirectUri != r.formValue("redirect_uri")) {
        return jsonAnswer({{"error", "invalid_grant"}}, 400);
    }
    if (r.formValue("client_secret").empty()) return jsonAnswer({{"error", "invalid_client"}}, 401);
    const std::string accessToken = newSecret();
    // The token records only the platform, so userinfo reports whoever is that platform's user
    // when it is called.
    tokens_[accessToken] = platform;
    return jsonAnswer({{"access_token", accessToken},
                       {"token_type", "bearer"},
                       {"expires_in", 7776000},
                       {"uid", users_[platform].uid}});
}

Answer OAuthService::userInfo(const std::string& platform, const Request& r) {
    const std::string header = r.header("Authorization");
    const std::string bearer = "Bearer ";
    // Only a header starting with exactly "Bearer " yields a token; anything else leaves it empty,
    // which matches no issued token, so the answer is 401.
    const std::string accessToken = header.rfind(bearer, 0) == 0 ? header.substr(bearer.size()) : std::string();
    auto it = tokens_.find(accessToken);
    if (it == tokens_.end() || it->second != platform) return jsonAnswer({{"error", "invalid_token"}}, 401);
    const User& u = users_[platform];
    return jsonAnswer({{"uid", u.uid}, {"nickname", u.nickname}});
}

}  // namespace devserver
