/*
 * Asks Middle4BaseService for the ImgList records whose objId is the id, giving it the action
 * "hotspot!newView.action", parameters hotId and appId, and reply key "imgList".
 */
#include "src/attractions/ImgListService.h"

#include "src/net/ActionSignature.h"
#include "src/net/Middle4BaseService.h"

void ImgListService::requestWithId(int ID, Completion success) {
    Middle4BaseService::fetchedWithPredicate(
        pf::Predicate::withFormat(QStringLiteral("objId == %d"), {ID}), QStringLiteral("ImgList"),
        QStringLiteral("hotspot!newView.action"),
        {{QStringLiteral("hotId"), ID}, {QStringLiteral("appId"), ActionSignature::appId()}}, QStringLiteral("imgList"),
        std::move(success));
}
