/*
 * Keeps the member's login in user defaults. `store` writes the user name and member id and
 * `clear` removes both keys; `isLoggedIn` reads the stored id back and tests it with `isMemberId`.
 * `postLoginSuccess` only posts the notification and writes nothing itself.
 */
#include "src/content/LoginState.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "src/config/NSObject+NotNull.h"

const QString LoginState::kMemberId = QStringLiteral("memberId");
const QString LoginState::kUserName = QStringLiteral("userName");
const QString LoginState::kLoginSuccess = QStringLiteral("loginSuccess");

bool LoginState::isLoggedIn() { return isMemberId(memberId()); }

// Both tests must pass: an empty value fails the first, and a stored id that reads as the integer
// 0 fails the second.
bool LoginState::isMemberId(const pf::Value& memberId) { return isNotEmpty(memberId) && memberId.toInt() != 0; }

pf::Value LoginState::memberId() { return pf::UserDefaults::standard().objectForKey(kMemberId); }

pf::Value LoginState::userName() { return pf::UserDefaults::standard().objectForKey(kUserName); }

void LoginState::store(const pf::Value& userName, const pf::Value& memberId) {
    pf::UserDefaults::standard().setObject(userName, kUserName);
    pf::UserDefaults::standard().setObject(memberId, kMemberId);
}

void LoginState::clear() {
    pf::UserDefaults::standard().removeObjectForKey(kUserName);
    pf::UserDefaults::standard().removeObjectForKey(kMemberId);
}

void LoginState::postLoginSuccess() { pf::NotificationCenter::defaultCenter().post(kLoginSuccess); }
