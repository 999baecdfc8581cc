#include "src/gallery/BeautyService.h"

#include "src/config/NSObject+NotNull.h"
#include "src/net/ServiceRequest.h"

namespace {

// An answer without its list of items is no page at all, not an empty one; an answer empty as a
// whole is the server's "nothing here".
ServiceRequest pictures(const pf::Value& page, const pf::Value& ID) {
    pf::Dictionary parameters{{QStringLiteral("page"), page}};
    if (isNotEmpty(ID)) parameters.set(QStringLiteral("qid"), ID);
    return {QStringLiteral("member/meidu.jspx"), std::move(parameters), ServiceRequest::Expect::listOrEmpty()};
}

}  // namespace

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success) {
    pictures(page, ID).send(std::move(success));
}

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success,
                                     RequestFailed failed) {
    pictures(page, ID).send(std::move(success), std::move(failed));
}
