#include "src/gallery/BeautyService.h"

#include "src/config/NSObject+NotNull.h"
#include "src/net/ServiceRequest.h"

namespace {

// An object without its list of items is a page of no items; what an answer empty as a whole means
// is the screen's to say.
ServiceRequest pictures(const pf::Value& page, const pf::Value& ID) {
    pf::Dictionary parameters{{QStringLiteral("page"), page}};
    if (isNotEmpty(ID)) parameters.set(QStringLiteral("qid"), ID);
    return {QStringLiteral("member/meidu.jspx"), std::move(parameters), ServiceRequest::Expect::list()};
}

}  // namespace

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success) {
    pictures(page, ID).send(std::move(success));
}

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success,
                                     RequestFailed failed) {
    pictures(page, ID).send(std::move(success), std::move(failed));
}
