#pragma once
// The member's login state, for every screen: the user defaults "memberId" (the member's id as
// the server returned it, stored unchanged) and "userName" (the typed user name, or the social
// nickname), and the notification "loginSuccess". Nothing else is kept: no password, no token.
//
// A member is logged in exactly when "memberId" holds a member's id: present, not the null object,
// not empty, and not 0 (read as an integer, as the password change reads it; no member has the id
// 0). Every screen asks `isLoggedIn`, whatever "userName" holds.

#include "platform/foundation/Value.h"

#include <QString>

class LoginState {
public:
    static const QString kMemberId;       // "memberId"
    static const QString kUserName;       // "userName"
    static const QString kLoginSuccess;   // "loginSuccess"

    static bool isLoggedIn();
    // Whether the value is a member's id by that rule.
    [[nodiscard]] static bool isMemberId(const pf::Value& memberId);
    // The stored values (nothing when absent).
    static pf::Value memberId();
    static pf::Value userName();

    // Stores both values of a login.
    static void store(const pf::Value& userName, const pf::Value& memberId);
    // Removes exactly the two keys.
    static void clear();
    // Posts "loginSuccess" (no object).
    static void postLoginSuccess();
};
