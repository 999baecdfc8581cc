/*
 * Sends the member's favourite requests and hands each answer to the caller. The toggle posts
 * through WebHttpService and maps both its ends onto one Completion. The list pairs the request
 * built by `favourites` with the `storeFavourites` handler, which turns the answer's list into
 * stored records before saving. The two older calls post their parameters through BaseService.
 */
#include "src/content/UserCollectionService.h"

#include "src/content/ContentItem.h"
#include "src/content/HotspotService.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/ActionSignature.h"
#include "src/net/BaseService.h"
#include "src/net/RequestCore.h"
#include "src/net/ServiceRequest.h"
#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"

namespace {

// The top-level fields of a favourite copied over its "attr".
const QStringList& favouriteFields() {
    // A function-local static, so the list is built once on first use and the returned reference
    // stays valid for every `storeItems` call.
    static const QStringList fields{"id", "title", "desc", "releaseDate", "contentImg", "link", "titleImg"};
    return fields;
}

}  // namespace

void UserCollectionService::requestAddCollectionWithTargetId(const pf::Value& targetId, const pf::Value& isAdd,
                                                             const pf::Value& memberID, Completion success) {
    const pf::Dictionary parameters{
        {QStringLiteral("cId"), targetId}, {QStringLiteral("operate"), isAdd}, {QStringLiteral("memberId"), memberID}};
    // Every end calls back once: an answer with its "result", and anything that is no answer (no
    // network, a failed post, an empty or undecodable body) with nothing.
    WebHttpService::post(
        QStringLiteral("member/favDone.jspx"), parameters,
        [success](const pf::Value& answer) {
            // The "result" value is passed on as it stands; `succeeded` only tests that it is not
            // null, so an answer without "result" reaches the caller as a refusal.
            if (success) success(answer["result"]);
        },
        [success](const pf::HttpError&) {
            // The error itself is dropped: the caller gets the same empty value as for a refusal
            // and cannot tell a failed post from a server's no.
            if (success) success(pf::Value());
        });
}

// Any non-null marker counts, whatever its type or value; the empty value from the failure path
// gives false.
bool UserCollectionService::succeeded(const pf::Value& result) { return isNotNull(result); }

// Every channel other than kHotelChannelId maps to the attraction kind, unknown ids included; e.g.
// 234 gives kHotelType, while 233 or 999 give kAttractionType.
int UserCollectionService::hotspotTypeOfChannel(int channelId) {
    return channelId == kHotelChannelId ? HotspotService::kHotelType : HotspotService::kAttractionType;
}

namespace {

// Both list overloads build their request here, so they send identical parameters; pageNo is fixed
// at 1.
ServiceRequest favourites(int channelId, const pf::Value& memberId) {
    return {QStringLiteral("member/favList.jspx"),
            {{QStringLiteral("channelId"), channelId}, {QStringLiteral("pageNo"), 1}, {QStringLiteral("memberId"), memberId}},
            ServiceRequest::Expect::list()};
}

// Stores each favourite of the answer's "list" as a record of the channel's kind, calls back with
// the records and saves once.
ServiceRequest::Handler storeFavourites(int channelId, UserCollectionService::Completion success) {
    // The kind is worked out once, when the handler is built, and captured by value for the
    // answer.
    const int type = UserCollectionService::hotspotTypeOfChannel(channelId);
    return [type, success = std::move(success)](const pf::Value& answer) {
        const pf::Value kind(type);
        pf::Array records = ContentItem::storeItems(answer["list"], kind, favouriteFields());
        // The callback runs before BaseDao::save, so the records it receives are not yet saved
        // while it runs; the save happens once per answer, not once per record.
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    };
}

}  // namespace

void UserCollectionService::requestListCollectionWithChannelId(int channelId, const pf::Value& memberId,
                                                               Completion success) {
    favourites(channelId, memberId).send(storeFavourites(channelId, std::move(success)));
}

void UserCollectionService::requestListCollectionWithChannelId(int channelId, const pf::Value& memberId,
                                                               Completion success, RequestFailed failed) {
    favourites(channelId, memberId).send(storeFavourites(channelId, std::move(success)), std::move(failed));
}

void UserCollectionService::requestCollectionWithMemberId(const pf::Value& memberId, const pf::Value& targetId,
                                                          const pf::Value& type, const pf::Value&, const pf::Value&,
                                                          const pf::Value&, Completion success) {
    // Here appId goes out in its text form, while requestAddCollectionWithMemberId sends it as an
    // integer.
    const pf::Dictionary parameters{
        {QStringLiteral("memberId"), memberId},
        {QStringLiteral("targetId"), targetId},
        {QStringLiteral("type"), type},
        {QStringLiteral("appId"), pf::Value(ActionSignature::appId().toString())},
        {QStringLiteral("timestamp"), SysConfig::getValue(QStringLiteral("Favourite Signature Timestamp"))},
        {QStringLiteral("signature"), SysConfig::getValue(QStringLiteral("Favourite Signature"))}};
    BaseService::postWithUrl(QStringLiteral("member!newSaveFav.action"), parameters,
                             [success](const pf::Value& answer) {
                                 if (success) success(answer);
                             });
}

void UserCollectionService::requestAddCollectionWithMemberId(const pf::Value& memberId, const pf::Value& typeId,
                                                             const pf::Value&, const pf::Value&, const pf::Value&,
                                                             Completion success) {
    // `ActionSignature::sign` sees only memberId and type; appId is set after signing, so it is
    // not among the fields that `sign` received.
    pf::Dictionary parameters =
        ActionSignature::sign({{QStringLiteral("memberId"), memberId}, {QStringLiteral("type"), typeId}});
    parameters.set(QStringLiteral("appId"), pf::Value(ActionSignature::appId().toInt()));
    BaseService::postWithUrl(QStringLiteral("member!newFav.action"), parameters, [success](const pf::Value& answer) {
        if (success) success(answer["data"]);
    });
}
