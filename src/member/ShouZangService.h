#pragma once
// The older signed favourite request on a whole address of the content server ("Admin Server"
// followed by "/kavrent/api/v1/member!newFav.action"). No screen sends it.

#include "platform/foundation/Value.h"

#include <functional>

class ShouZangService {
public:
    using Completion = std::function<void(const pf::Value& data)>;

    // Posts {"memberId", "type" (numbers), "appId" (text), "timestamp", "signature"}, signed as
    // every ".action" request; the callback gets the answer's "data".
    static void requestShouZangWithMemberId(int memberId, int typeId, Completion success);
};
