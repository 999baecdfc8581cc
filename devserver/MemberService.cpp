/*
 * Holds demo members, accounts, social logins, favourites and a content catalogue in memory, and
 * answers the member form POSTs: register, log in, favourites and password change, plus feedback.
 * Each public method takes the one mutex; `answer` takes it once and the private handlers run
 * under it, touching the maps directly. `loadDemo` fills the catalogue from each channel's file
 * first, then creates accounts whose favourites must name catalogued content. Each new member,
 * from an account or a social login, takes the next id from one counter in `newMember`.
 */
#include "devserver/MemberService.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace devserver {

namespace {

const char* kSuccess = "success";

Answer json(const MemberService::Json& body) {
    // Invalid UTF-8 in a string is replaced rather than making the dump throw.
    return Answer::json(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// A refusal carries only "msg", without "result" or "flag".
Answer refusal(const std::string& message) { return json({{"msg", message}}); }

// A whole number written as text, or no value ("", "12a", "1.5" are not).
std::optional<long long> number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    // strtoll skips leading spaces, so " 12" counts as 12.
    const long long n = std::strtoll(text.c_str(), &end, 10);
    // The parse must consume the whole text, so trailing characters refuse it.
    if (*end != '\0') return std::nullopt;
    return n;
}

// The text of an id in a JSON file ("2001" or 2001).
std::string idText(const MemberService::Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    // Floats, nulls and other types give an empty text, which callers treat as no id.
    return {};
}

bool readJson(const std::filesystem::path& path, MemberService::Json& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parsing without exceptions marks bad text as discarded instead of throwing.
    out = MemberService::Json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        if (error) *error = path.string() + " is not JSON";
        return false;
    }
    return true;
}

}  // namespace

long long MemberService::addAccount(const std::string& userName, const std::string& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = accounts_.find(userName);
    // An existing user name returns its id unchanged; the password is not replaced.
    if (it != accounts_.end()) return it->second;
    Member& m = newMember();
    m.userName = userName;
    m.password = password;
    accounts_[userName] = m.id;
    return m.id;
}

void MemberService::addContent(long long channelId, Json item) {
    const std::string id = idText(item.value("id", Json()));
    // Items whose id is neither a string nor an integer are skipped silently.
    if (id.empty()) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // A repeated id replaces the earlier entry, channel included.
    catalogue_[id] = Content{channelId, std::move(item)};
}

bool MemberService::addFavourite(long long memberId, const std::string& contentId) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto member = members_.find(memberId);
    if (member == members_.end() || !catalogue_.count(contentId)) return false;
    auto& favourites = member->second.favourites;
    // Removing before inserting at the front keeps each id once and moves a repeat to newest.
    favourites.erase(std::remove(favourites.begin(), favourites.end(), contentId), favourites.end());
    favourites.insert(favourites.begin(), contentId);
    return true;
}

std::vector<std::string> MemberService::favourites(long long memberId, long long channelId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    auto member = members_.find(memberId);
    if (member == members_.end()) return out;
    for (const std::string& id : member->second.favourites) {
        auto content = catalogue_.find(id);
        // Favourites keep their stored order; ids missing from the catalogue or in other channels
        // are left out.
        if (content != catalogue_.end() && content->second.channelId == channelId) out.push_back(id);
    }
    return out;
}

std::optional<long long> MemberService::socialMember(int type, const std::string& uid) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = social_.find({type, uid});
    if (it == social_.end()) return std::nullopt;
    return it->second;
}

// members.json: {"channels": [{"channelId", "file", "attrCopies": {to: from}}],
//                "accounts": [{"username", "password", "favourites": [content ids, newest first]}]}
bool MemberService::loadDemo(const std::string& dataDir, std::string* error) {
    namespace fs = std::filesystem;
    const fs::path root(dataDir);
    Json demo;
    if (!readJson(root / "member" / "members.json", demo, error)) return false;
    // A channel without "channelId" files its content under 0.
    for (const Json& channel : demo.value("channels", Json::array())) {
        const long long channelId = channel.value("channelId", 0LL);
        const std::string file = channel.value("file", std::string());
        // A channel's file must be named and may not contain "..".
        if (file.empty() || file.find("..") != std::string::npos) {
            if (error) *error = "a channel without a usable file";
            return false;
        }
        Json list;
        if (!readJson(root / file, list, error)) return false;
        // A filter list ({"items": [{"record"}]}) or a page ({"list": [...]}).
        std::vector<Json> items;
        // Entries of "items" give their "record"; entries of "list" are taken whole.
        for (const Json& entry : list.value("items", Json::array())) items.push_back(entry.value("record", Json()));
        for (const Json& entry : list.value("list", Json::array())) items.push_back(entry);
        const Json copies = channel.value("attrCopies", Json::object());
        for (Json& item : items) {
            if (!item.is_object()) continue;
            // Each {to: from} pair copies attr[from] into attr[to] only when "to" is absent and
            // "from" present; {"title": "name"} fills a missing title from the name.
            for (const auto& [to, from] : copies.items()) {
                Json& attr = item["attr"];
                if (from.is_string() && attr.is_object() && !attr.contains(to) && attr.contains(from.get<std::string>())) {
                    attr[to] = attr[from.get<std::string>()];
                }
            }
            addContent(channelId, std::move(item));
        }
    }
    for (const Json& account : demo.value("accounts", Json::array())) {
        // Missing fields become empty strings; an account with an empty password cannot log in by
        // user name.
        const long long id = addAccount(account.value("username", std::string()), account.value("password", std::string()));
        const Json favourites = account.value("favourites", Json::array());
        // Listed newest first: added oldest first.
        for (auto it = favourites.rbegin(); it != favourites.rend(); ++it) {
            // An unknown favourite stops the load, keeping whatever was added before it.
            if (!addFavourite(id, idText(*it))) {
                if (error) *error = "an unknown favourite " + it->dump();
                return false;
            }
        }
    }
    return true;
}

std::optional<Answer> MemberService::answer(const Request& r) {
    const std::string prefix = pathPrefix;
    // Only POSTs under the prefix are handled; anything else gives no value so other services can
    // answer.
    if (r.method != "POST" || r.path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string name = r.path.substr(prefix.size());
    // The lock is held through the handler, which is why the handlers below do not lock.
    std::lock_guard<std::mutex> lock(mutex_);
    if (name == "register.jspx") return registerAccount(r);
    if (name == "loginByUsername.jspx") return loginByUserName(r);
    if (name == "login.jspx") return socialLogin(r);
    if (name == "favDone.jspx") return favouriteDone(r);
    if (name == "favList.jspx") return favouriteList(r);
    if (name == "updatePwd.jspx") return changePassword(r);
    return std::nullopt;
}

std::optional<Answer> MemberService::feedback(const Request& r) {
    if (r.method != "POST" || r.path != feedbackPath) return std::nullopt;
    const std::string content = r.formValue("content");
    const std::string mail = r.formValue("mail");
    // Content is checked before mail, so a request missing both reports the content.
    if (content.empty()) return refusal("意见不能为空");
    if (mail.empty()) return refusal("邮箱不能为空");
    // The lock is taken only for the push, after the checks.
    std::lock_guard<std::mutex> lock(mutex_);
    feedbacks_.push_back({content, mail, r.formValue("type")});
    return json({{"flag", 1}, {"msg", "提交成功"}});
}

std::vector<MemberService::Feedback> MemberService::feedbacks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy is returned so callers read it without the lock.
    return feedbacks_;
}

std::string MemberService::password(long long memberId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = members_.find(memberId);
    return it == members_.end() ? std::string() : it->second.password;
}

MemberService::Member* MemberService::memberById(const std::string& text) {
    // The id text must be a whole number; anything else means no member.
    const std::optional<long long> id = number(text);
    if (!id) return nullptr;
    auto it = members_.find(*id);
    return it == members_.end() ? nullptr : &it->second;
}

MemberService::Member& MemberService::newMember() {
    // Indexing creates the entry, which then takes the counter's value as its id.
    Member& m = members_[nextId_];
    m.id = nextId_++;
    return m;
}

Answer MemberService::registerAccount(const Request& r) {
    const std::string userName = r.formValue("username");
    const std::string password = r.formValue("password");
    if (userName.empty() || password.empty()) return refusal("用户名和密码不能为空");
    // A taken user name is refused; unlike `addAccount`, no existing id is returned.
    if (accounts_.count(userName)) return refusal("该用户名已被注册");
    Member& m = newMember();
    m.userName = userName;
    m.password = password;
    accounts_[userName] = m.id;
    return json({{"result", kSuccess}, {"memberId", m.id}, {"msg", "注册成功"}});
}

Answer MemberService::loginByUserName(const Request& r) {
    auto it = accounts_.find(r.formValue("username"));
    if (it == accounts_.end()) return refusal("用户名或密码错误");
    const Member& m = members_.at(it->second);
    // Members with an empty stored password are always refused here.
    if (m.password.empty() || m.password != r.formValue("password")) return refusal("用户名或密码错误");
    return json({{"result", kSuccess}, {"memberId", m.id}, {"msg", "登录成功"}});
}

Answer MemberService::socialLogin(const Request& r) {
    const std::optional<long long> type = number(r.formValue("type"));
    const std::string uid = r.formValue("uid");
    // Only types 1 and 2 with a non-empty uid are accepted.
    if (!type || (*type != 1 && *type != 2) || uid.empty()) return refusal("登录失败");
    const std::pair<int, std::string> key{static_cast<int>(*type), uid};
    auto it = social_.find(key);
    Member* m = it == social_.end() ? nullptr : &members_.at(it->second);
    // The first login for a (type, uid) pair creates a member with no password and binds the pair
    // to it.
    if (!m) {
        m = &newMember();
        social_[key] = m->id;
    }
    // Every login overwrites the user name with the nickname, even an empty one.
    m->userName = r.formValue("nickname");
    return json({{"result", kSuccess}, {"memberId", m->id}});
}

// A success carries "flag"; a refusal only the message.
Answer MemberService::changePassword(const Request& r) {
    Member* m = memberById(r.formValue("memberId"));
    if (!m) return refusal("请先登录");
    // Members with no password, such as social ones, are refused before the old password is
    // compared.
    if (m->password.empty()) return refusal("第三方账号不能修改密码");
    if (m->password != r.formValue("origPwd")) return refusal("原密码错误");
    const std::string newPwd = r.formValue("newPwd");
    if (newPwd.empty()) return refusal("新密码不能为空");
    m->password = newPwd;
    return json({{"flag", 1}, {"msg", "密码修改成功"}});
}

Answer MemberService::favouriteDone(const Request& r) {
    Member* m = memberById(r.formValue("memberId"));
    if (!m) return refusal("请先登录");
    const std::string contentId = r.formValue("cId");
    if (!catalogue_.count(contentId)) return refusal("收藏的内容不存在");
    const std::string operate = r.formValue("operate");
    // "1" adds the content as newest and "0" removes it; both remove first, so a repeated add
    // moves the content to the front.
    if (operate != "1" && operate != "0") return refusal("操作无效");
    auto& favourites = m->favourites;
    favourites.erase(std::remove(favourites.begin(), favourites.end(), contentId), favourites.end());
    if (operate == "1") favourites.insert(favourites.begin(), contentId);
    return json({{"result", kSuccess}});
}

Answer MemberService::favouriteList(const Request& r) {
    Member* m = memberById(r.formValue("memberId"));
    if (!m) return refusal("请先登录");
    // A missing or non-numeric channel matches nothing, giving an empty list.
    const std::optional<long long> channel = number(r.formValue("channelId"));
    std::vector<const Json*> items;
    for (const std::string& id : m->favourites) {
        auto content = catalogue_.find(id);
        if (channel && content != catalogue_.end() && content->second.channelId == *channel) {
            items.push_back(&content->second.item);
        }
    }
    const long long count = static_cast<long long>(items.size());
    // Total pages round up and never fall below 1: 25 items with a page size of 10 give 3.
    const long long total = std::max(1LL, (count + pageSize - 1) / pageSize);
    // Pages below 1 or not numeric become 1; a page past the end gives an empty list.
    const long long page = std::max(1LL, number(r.formValue("pageNo")).value_or(1));
    Json list = Json::array();
    // Page p covers items (p−1)·pageSize up to the smaller of count and p·pageSize; with 25 items
    // and size 10, page 3 gives items 20 to 24.
    for (long long i = (page - 1) * pageSize; i < std::min(count, page * pageSize); ++i) list.push_back(*items[i]);
    return json({{"list", list},
                 {"pager", {{"pageNo", page}, {"totalPage", total}, {"totalCount", count}, {"pageSize", pageSize}}}});
}

}  // namespace devserver
