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
