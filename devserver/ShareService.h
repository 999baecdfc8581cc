#pragma once
// The social platforms' share service on "/share/{platform}/share" ("weibo", "tweibo", "qzone",
// "wechat", "qq"): a multipart POST of one share, recorded in memory.
//
//   POST share {client_id, client_secret, text, title, url, description, media_type,
//               [media_type_code], [scene], [comment], [summary]} with the file parts "image" and
//               "thumb" (optional) -> {"id", "platform"}; 400 {"error"} without client_id or
//               client_secret, or with an image part that is not a JPEG or PNG picture.
//
// The secret is checked for presence only and is not kept. Thread-safe: the server calls it on
// its own threads.

#include "devserver/DevServer.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

class ShareService {
public:
    static constexpr const char* pathPrefix = "/share/";

    struct Share {
        std::string id;
        std::string platform;  // the folder: "weibo", "tweibo", "qzone", "wechat", "qq"
        std::string clientId;
        std::string scene;     // WeChat: "session" or "timeline"
        std::string text, title, url, description, mediaType, mediaTypeCode, comment, summary;
        std::string imageType;  // the image part's content type, "" without one
        size_t imageBytes = 0;
        size_t thumbBytes = 0;
    };

    // The answer to a share request, or no value for any other request.
    std::optional<Answer> answer(const Request& request);
    // The shares received, oldest first.
    std::vector<Share> shares() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Share> shares_;
    unsigned long long counter_ = 0;
};

}  // namespace devserver
