#pragma once
// The request for the filter tags of the attraction and hotel lists.
//
// The store library sits below the network layer, so the post is handed in: start-up sets the
// content-server post (WebHttpService::postWithUrl) as the post function. Without one nothing is
// sent and no callback runs, as with no network.

#include "platform/foundation/Value.h"

#include <QString>

#include <functional>

class TagsService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;
    // Posts the parameters to the path (relative to the content server) and hands the answer on.
    using PostFunction = std::function<void(const QString& path, const pf::Dictionary& parameters, Completion success)>;

    // Posts "dandt/list.jspx" with "type" (the home page passes "2" for attractions, "3" for hotels)
    // and passes the whole answer to the completion.
    static void requestTags(const pf::Value& type, Completion success);

    static void setPostFunction(PostFunction post);
};
