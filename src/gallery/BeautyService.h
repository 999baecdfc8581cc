#pragma once
// The request of the photo gallery: a page of pictures, of the whole gallery or of one scenic spot.
// The answer goes to the callback as it came; nothing is stored. With no network nothing is sent
// and nothing is called back.

#include "platform/foundation/Value.h"
#include "src/net/RequestFailure.h"

#include <functional>

class BeautyService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "member/meidu.jspx" with "page", and "qid" only when `ID` is not empty.
    static void requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success);
    // The same for a screen that waits on it: an answer that is not an object goes to `failed`;
    // an object without its list (or whose "list" is no list) is a page of no pictures.
    static void requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success, RequestFailed failed);
};
