#pragma once
// The pictures of an attraction on the ".action" interface, read from the store when it has them.

#include "platform/foundation/Value.h"

#include <functional>

class ImgListService {
public:
    using Completion = std::function<void(const pf::Value& records)>;

    // The ImgList records whose "objId" is the id: those in the store, else the "imgList" of
    // "hotspot!newView.action" with "hotId" and "appId", stored. Calls back with the array of records.
    static void requestWithId(int ID, Completion success);
};
