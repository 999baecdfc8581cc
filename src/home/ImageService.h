#pragma once
// The slideshow requests of the home page.

#include "platform/foundation/Value.h"

#include <functional>

class ImageService {
public:
    using Completion = std::function<void(const pf::Value& answer)>;

    // "raiders/ad/list.jspx" with "type" 2: calls back with the answer's "list" of slides (nothing
    // when it has none).
    static void requestWithAdvertisingAndsuccess(Completion success);
    // "home/slideshow.jspx" with no parameters (the image is not sent): calls back with the whole answer.
    static void requestByImage(const pf::Value& image, Completion success);
};
