#pragma once
// One attraction, hotel or other content item as the content answers deliver it, and the one rule
// by which it becomes stored records: a HotspotAll made of its "attr" object with some of its
// top-level fields copied over, and a HotspotPic for each of its "pictures". The list, detail and
// "lbs" answers, the search and the favourites list all store items this way, each with its own
// set of top-level fields and its own content kind.

#include "platform/foundation/Value.h"
#include "src/store/BaseDao.h"
#include "src/store/HotspotAll.h"

#include <QStringList>

#include <memory>

class ContentItem {
public:
    // The top-level fields that each answer copies over "attr".
    static const QStringList& listFields();    // with "titleImg" and "ticket"
    static const QStringList& detailFields();  // with "txt", "txt1" and "txtex"
    static const QStringList& lbsFields();     // with "titleImg"

    // Adds or updates the item as a HotspotAll of the kind `hotspotType`: its "attr" object, then
    // "hotspotType", then each named top-level field, where a field that the item lacks removes
    // the "attr" value of that name. Its pictures are added as HotspotPic records of the same kind,
    // titled with the item's "title". Nothing is saved. Answers the record made.
    static std::shared_ptr<HotspotAll> storeHotspot(const pf::Value& item, const pf::Value& hotspotType,
                                                    const QStringList& fields);
    // storeHotspot for each item of the list (elements that are no object are passed over), all
    // their records added or updated at once. Answers the HotspotAll records made, in order.
    static pf::Array storeItems(const pf::Value& list, const pf::Value& hotspotType, const QStringList& fields);

    // Adds each picture object as a HotspotPic titled `title` (no title when that is nothing); its
    // "hotspotType" is set when `hotspotType` is a value. Nothing is saved.
    static void storePictures(const pf::Value& pictures, const pf::Value& title, const pf::Value& hotspotType);
    // The HotspotPic records that storePictures adds, appended to `records` and not yet stored.
    static void appendPictures(BaseDao::Records& records, const pf::Value& pictures, const pf::Value& title,
                               const pf::Value& hotspotType);

    // Sets the key to the value, or removes it when the value is nothing.
    static void setValue(pf::Dictionary& dictionary, const QString& key, const pf::Value& value);
};
