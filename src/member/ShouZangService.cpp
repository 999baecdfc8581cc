/*
 * Posts a signed favourite request to a full address built from the "Admin Server" setting plus a
 * fixed path, and passes only the answer's "data" field to the callback.
 */
#include "src/member/ShouZangService.h"

#include "src/config/SysConfig.h"
#include "src/net/ActionSignature.h"
#include "src/net/BaseService.h"

void ShouZangService::requestShouZangWithMemberId(int memberId, int typeId, Completion success) {
    const QString address = SysConfig::getValue(QStringLiteral("Admin Server")).toString() +
                            QStringLiteral("/kavrent/api/v1/member!newFav.action");
    pf::Dictionary parameters =
        ActionSignature::sign({{QStringLiteral("memberId"), memberId}, {QStringLiteral("type"), typeId}});
    // appId is set as text after ActionSignature::sign returns, replacing any appId already in the
    // dictionary.
    parameters.set(QStringLiteral("appId"), pf::Value(ActionSignature::appId().toString()));
    BaseService::postWithWholeUrl(address, parameters, [success](const pf::Value& answer) {
        // A null callback is skipped.
        if (success) success(answer["data"]);
    });
}
