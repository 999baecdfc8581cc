#include "src/gallery/BeautyService.h"

#include "src/config/NSObject+NotNull.h"
#include "src/net/WebHttpService.h"

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success) {
    pf::Dictionary parameters{{QStringLiteral("page"), page}};
    if (isNotEmpty(ID)) parameters.set(QStringLiteral("qid"), ID);
    WebHttpService::postWithUrl(QStringLiteral("member/meidu.jspx"), parameters, [success](const pf::Value& answer) {
        if (success) success(answer);
    });
}

void BeautyService::requestBeautyPic(const pf::Value& page, const pf::Value& ID, Completion success,
                                     RequestFailed failed) {
    pf::Dictionary parameters{{QStringLiteral("page"), page}};
    if (isNotEmpty(ID)) parameters.set(QStringLiteral("qid"), ID);
    WebHttpService::post(QStringLiteral("member/meidu.jspx"), parameters, [success, failed](const pf::Value& answer) {
        // An answer without its list of items is no page at all, not an empty one; an answer empty
        // as a whole is the server's "nothing here".
        if (isNotEmpty(answer) && !answer["list"].isArray()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        if (success) success(answer);
    }, failed);
}
