#pragma once
// The content server's member interface on "/api/member/": accounts with a user name and a
// password, members who signed in through a social platform, and each member's favourites by
// channel. Registration, login, the favourite toggle and the favourites list work on one store,
// so that they agree with each other for as long as the server runs (nothing is written to disk).
//
//   register.jspx         {username, password}           -> {"result", "memberId", "msg"}
//   loginByUsername.jspx  {username, password}           -> {"result", "memberId", "msg"}
//   login.jspx            {type (1 QQ, 2 Sina Weibo), uid, nickname} -> {"result", "memberId"}
//   favDone.jspx          {cId, operate (1 add, 0 remove), memberId}  -> {"result"}
//   favList.jspx          {channelId, pageNo, memberId}  -> {"list", "pager"}
//   updatePwd.jspx        {memberId, origPwd, newPwd}    -> {"flag", "msg"} (the old password must match)
// and the feedback of "/api/home/feedback.jspx" {content, mail, type} -> {"flag"}, kept in memory.
//
// A success carries "result": "success" (the password change and the feedback: "flag"); a
// refusal carries no "result", only a "msg". Favourite
// items come from a catalogue of content items by channel, given by the tests or read from the
// demo data. Thread-safe: the server calls it on its own threads.

#include "devserver/DevServer.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class MemberService {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* pathPrefix = "/api/member/";
    static constexpr int pageSize = 10;
    static constexpr const char* feedbackPath = "/api/home/feedback.jspx";

    struct Feedback {
        std::string content;
        std::string mail;
        std::string type;
    };

    // An account; answers its member id (ids count up from 10001).
    long long addAccount(const std::string& userName, const std::string& password);
    // A content item (an object with "id") that members can keep as a favourite of the channel.
    void addContent(long long channelId, Json item);
    // Marks the item as a favourite of the member (newest first in the list); false when the
    // member or the item is unknown.
    bool addFavourite(long long memberId, const std::string& contentId);

    // The member's favourites of the channel, newest first (content ids).
    std::vector<std::string> favourites(long long memberId, long long channelId) const;
    // The member id of a social sign-in (platform type and uid), if that member exists.
    std::optional<long long> socialMember(int type, const std::string& uid) const;

    // Reads the demo members (see resources/demo/README.md): the catalogue files by channel, the
    // accounts and their favourites. Answers false, with the reason, when the file cannot be used.
    bool loadDemo(const std::string& dataDir, std::string* error = nullptr);

    // The answer to a request of the member interface, or no value for any other request.
    std::optional<Answer> answer(const Request& request);
    // The answer to a feedback, or no value for any other request.
    std::optional<Answer> feedback(const Request& request);
    // The feedback received so far, oldest first.
    std::vector<Feedback> feedbacks() const;
    // A member's password ("" for an unknown member or one of a social platform).
    std::string password(long long memberId) const;

private:
    struct Member {
        long long id = 0;
        std::string userName;
        std::string password;  // empty for members of a social platform
        std::vector<std::string> favourites;  // content ids, newest first
    };
    struct Content {
        long long channelId = 0;
        Json item;
    };

    Member* memberById(const std::string& text);
    Member& newMember();

    Answer registerAccount(const Request& r);
    Answer loginByUserName(const Request& r);
    Answer socialLogin(const Request& r);
    Answer changePassword(const Request& r);
    Answer favouriteDone(const Request& r);
    Answer favouriteList(const Request& r);

    mutable std::mutex mutex_;
    std::map<long long, Member> members_;
    std::map<std::string, long long> accounts_;                 // user name -> member id
    std::map<std::pair<int, std::string>, long long> social_;   // (type, uid) -> member id
    std::map<std::string, Content> catalogue_;                  // content id -> item
    std::vector<Feedback> feedbacks_;
    long long nextId_ = 10001;
};

}  // namespace devserver
