/*
 * Accepts multipart share posts on "/share/{platform}/share" for a fixed set of platform names,
 * checks credentials and picture parts, and appends a Share record under a mutex. answer() returns
 * no value for anything that is not such a POST, so 400 answers come only after the route matched.
 * shares() copies the list and clear() empties it; clear does not reset the id counter, so ids
 * keep rising.
 */
#include "devserver/ShareService.h"

#include <nlohmann/json.hpp>

#include <set>

namespace devserver {

namespace {

const std::set<std::string>& platforms() {
    static const std::set<std::string> names{"weibo", "tweibo", "qzone", "wechat", "qq"};
    return names;
}

Answer refuse(const std::string& error) { return Answer::json(nlohmann::json{{"error", error}}.dump(), 400); }

// A JPEG or PNG picture by its first bytes.
bool isPicture(const std::string& bytes) {
    static const std::string png("\x89PNG\r\n\x1a\n", 8);
    // rfind at position 0 is a prefix test, so empty or shorter content fails both signatures.
    return bytes.rfind(png, 0) == 0 || bytes.rfind(std::string("\xff\xd8\xff", 3), 0) == 0;
}

}  // namespace

std::optional<Answer> ShareService::answer(const Request& r) {
    const std::string prefix = pathPrefix;
    if (r.method != "POST" || r.path.rfind(prefix, 0) != 0) return std::nullopt;
    const std::string rest = r.path.substr(prefix.size());
    const size_t slash = rest.find('/');
    // Exactly one segment must follow the platform: "weibo/share" matches, while "weibo/x/share"
    // leaves "x/share" and is declined.
    if (slash == std::string::npos || rest.substr(slash + 1) != "share") return std::nullopt;
    const std::string platform = rest.substr(0, slash);
    if (!platforms().count(platform)) return std::nullopt;
    // Credentials are checked before pictures, so a missing client_id answers invalid_client even
    // with a bad image.
    if (r.formValue("client_id").empty() || r.formValue("client_secret").empty()) return refuse("invalid_client");
    const Part* image = r.file("image");
    const Part* thumb = r.file("thumb");
    // Absent parts are allowed; only a part that is sent must begin like a picture.
    if ((image && !isPicture(image->content)) || (thumb && !isPicture(thumb->content))) return refuse("invalid_image");

    Share s;
    s.platform = platform;
    s.clientId = r.formValue("client_id");
    s.scene = r.formValue("scene");
    s.text = r.formValue("text");
    s.title = r.formValue("title");
    s.url = r.formValue("url");
    s.description = r.formValue("description");
    s.mediaType = r.formValue("media_type");
    s.mediaTypeCode = r.formValue("media_type_code");
    s.comment = r.formValue("comment");
    s.summary = r.formValue("summary");
    // Only the image's content type and size are kept, never its bytes.
    if (image) {
        s.imageType = image->contentType;
        s.imageBytes = image->content.size();
    }
    if (thumb) s.thumbBytes = thumb->content.size();
    // The lock covers just the id and the append; everything above reads only the request.
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids run "share-1", "share-2" and so on across all platforms.
    s.id = "share-" + std::to_string(++counter_);
    shares_.push_back(s);
    return Answer::json(nlohmann::json{{"id", s.id}, {"platform", platform}}.dump());
}

std::vector<ShareService::Share> ShareService::shares() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shares_;
}

void ShareService::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    shares_.clear();
}

}  // namespace devserver
