/*
 * Wraps the member favourite requests: adding or removing a favourite, listing a channel's
 * favourites, and two signed ".action" variants. The listing turns each dictionary in "list" into
 * a stored hotspot record through ContentItem::storeHotspot, typed by the channel. It then hands
 * the records to the callback and saves the store. Most callbacks receive one field of the answer;
 * requestCollectionWithMemberId passes the whole answer.
 */
#include "src/member/UserCollectionService.h"

#include "src/attractions/ContentItem.h"
#include "src/attractions/HotspotService.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/net/ActionSignature.h"
#include "src/net/BaseService.h"
#include "src/net/RequestCore.h"
#include "src/net/WebHttpService.h"
#include "src/store/BaseDao.h"

#include "platform/foundation/RunLoop.h"

namespace {

// The top-level fields of a favourite copied over its "attr".
const QStringList& favouriteFields() {
    // This key list is passed to storeHotspot with every listed item; the function-local static
    // builds it once, on first use.
    static const QStringList fields{"id", "title", "desc", "releaseDate", "contentImg", "link", "titleImg"};
    return fields;
}

}  // namespace

void UserCollectionService::requestAddCollectionWithTargetId(const pf::Value& targetId, const pf::Value& isAdd,
                                                             const pf::Value& memberID, Completion success) {
    // The null value posted here makes succeeded() return false. The callback runs on a later
    // main-loop turn rather than inside this call.
    if (!RequestCore::networkReachable()) {
        // Nothing is sent; the caller still hears that nothing was done.
        pf::runloop::postMain([success] {
            if (success) success(pf::Value());
        });
        return;
    }
    const pf::Dictionary parameters{
        {QStringLiteral("cId"), targetId}, {QStringLiteral("operate"), isAdd}, {QStringLiteral("memberId"), memberID}};
    WebHttpService::postWithUrl(QStringLiteral("member/favDone.jspx"), parameters, [success](const pf::Value& answer) {
        // Only the answer's "result" reaches the callback; succeeded() then tests it for being
        // non-null.
        if (success) success(answer["result"]);
    });
}

// Any non-null result counts as success, whatever its value.
bool UserCollectionService::succeeded(const pf::Value& result) { return isNotNull(result); }

int UserCollectionService::hotspotTypeOfChannel(int channelId) {
    // Only kHotelChannelId maps to the hotel type; every other channel id, known or not, maps to
    // kAttractionType.
    return channelId == kHotelChannelId ? HotspotService::kHotelType : HotspotService::kAttractionType;
}

void UserCollectionService::requestListCollectionWithChannelId(int channelId, const pf::Value& memberId,
                                                               Completion success) {
    // Only the first page of favourites is requested.
    const pf::Dictionary parameters{{QStringLiteral("channelId"), channelId},
                                    {QStringLiteral("pageNo"), 1},
                                    {QStringLiteral("memberId"), memberId}};
    const int type = hotspotTypeOfChannel(channelId);
    auto parse = [type, success](const pf::Value& answer) {
        const pf::Value kind(type);
        pf::Array records;
        for (const pf::Value& item : answer["list"].toArray()) {
            // Entries that are not dictionaries are skipped, so the record array can be shorter
            // than "list".
            if (!item.isDictionary()) continue;
            std::shared_ptr<pf::Object> record = ContentItem::storeHotspot(item, kind, favouriteFields());
            records.emplace_back(std::move(record));
        }
        // The records are handed to the callback before BaseDao::save() writes the store.
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    };
    WebHttpService::postWithUrl(QStringLiteral("member/favList.jspx"), parameters, parse);
}

void UserCollectionService::requestListCollectionWithChannelId(int channelId, const pf::Value& memberId,
                                                               Completion success, RequestFailed failed) {
    const pf::Dictionary parameters{{QStringLiteral("channelId"), channelId},
                                    {QStringLiteral("pageNo"), 1},
                                    {QStringLiteral("memberId"), memberId}};
    const int type = hotspotTypeOfChannel(channelId);
    auto parse = [type, success, failed](const pf::Value& answer) {
        // In this overload, a missing or non-array "list" goes to failed, and nothing is stored or
        // saved.
        if (!answer["list"].isArray()) {
            if (failed) failed(requestfailure::lacking(QStringLiteral("\"list\"")));
            return;
        }
        const pf::Value kind(type);
        pf::Array records;
        for (const pf::Value& item : answer["list"].toArray()) {
            if (!item.isDictionary()) continue;
            records.emplace_back(ContentItem::storeHotspot(item, kind, favouriteFields()));
        }
        if (success) success(pf::Value(std::move(records)));
        BaseDao::save();
    };
    // failed is also passed to post, alongside the parser.
    WebHttpService::post(QStringLiteral("member/favList.jspx"), parameters, parse, failed);
}

void UserCollectionService::requestCollectionWithMemberId(const pf::Value& memberId, const pf::Value& targetId,
                                                          const pf::Value& type, const pf::Value&, const pf::Value&,
                                                          const pf::Value&, Completion success) {
    // The timestamp and signature are read from configuration rather than computed by
    // ActionSignature::sign. The three trailing arguments do not go into the parameters.
    const pf::Dictionary parameters{
        {QStringLiteral("memberId"), memberId},
        {QStringLiteral("targetId"), targetId},
        {QStringLiteral("type"), type},
        {QStringLiteral("appId"), pf::Value(ActionSignature::appId().toString())},
        {QStringLiteral("timestamp"), SysConfig::getValue(QStringLiteral("Favourite Signature Timestamp"))},
        {QStringLiteral("signature"), SysConfig::getValue(QStringLiteral("Favourite Signature"))}};
    BaseService::postWithUrl(QStringLiteral("member!newSaveFav.action"), parameters,
                             [success](const pf::Value& answer) {
                                 // The whole answer is passed on, not one field of it.
                                 if (success) success(answer);
                             });
}

void UserCollectionService::requestAddCollectionWithMemberId(const pf::Value& memberId, const pf::Value& typeId,
                                                             const pf::Value&, const pf::Value&, const pf::Value&,
                                                             Completion success) {
    pf::Dictionary parameters =
        ActionSignature::sign({{QStringLiteral("memberId"), memberId}, {QStringLiteral("type"), typeId}});
    // Here appId is added as a number after signing.
    parameters.set(QStringLiteral("appId"), pf::Value(ActionSignature::appId().toInt()));
    BaseService::postWithUrl(QStringLiteral("member!newFav.action"), parameters, [success](const pf::Value& answer) {
        if (success) success(answer["data"]);
    });
}
