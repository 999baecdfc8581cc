/*
 * Turns content answers into HotspotAll and HotspotPic records and hands them to BaseDao, one
 * addOrUpdateEntities call per store and never a save, which stays with the caller. hotspotOf
 * builds the item record and appendPictures builds its picture records, so an item and its
 * pictures go into the same batch. setValue is the shared rule by which a nothing value removes a
 * key rather than storing it.
 */
#include "src/content/ContentItem.h"

#include "src/store/BaseDao.h"
#include "src/store/HotspotPic.h"

namespace {

// Used for both item and picture records, so a picture carries the same kind as its item.
const QString kHotspotType = QStringLiteral("hotspotType");
const QString kTitle = QStringLiteral("title");

}  // namespace

const QStringList& ContentItem::listFields() {
    // A function-local static, built once on the first call, so the returned reference stays valid
    // for callers to keep.
    static const QStringList fields{"id",   "title",     "desc",     "releaseDate", "contentImg",
                                    "link", "mediaPath", "titleImg", "ticket"};
    return fields;
}

const QStringList& ContentItem::detailFields() {
    static const QStringList fields{"id",   "title",     "desc", "releaseDate", "contentImg",
                                    "link", "mediaPath", "txt",  "txt1",        "txtex"};
    return fields;
}

const QStringList& ContentItem::lbsFields() {
    static const QStringList fields{"id",   "title",     "desc",    "releaseDate", "contentImg",
                                    "link", "mediaPath", "titleImg"};
    return fields;
}

namespace {

// The item's HotspotAll, not stored.
std::shared_ptr<HotspotAll> hotspotOf(const pf::Value& item, const pf::Value& hotspotType, const QStringList& fields) {
    // Copied fields are set after "attr", so a top-level field overrides an "attr" value of the
    // same name. For example, "attr" {"title":"A"} with an item lacking "title" gives a record
    // with no title.
    pf::Dictionary values = item["attr"].toDictionary();
    ContentItem::setValue(values, kHotspotType, hotspotType);
    for (const QString& field : fields) ContentItem::setValue(values, field, item[field]);
    return HotspotAll::initWithDictionary(pf::Value(std::move(values)));
}

}  // namespace

std::shared_ptr<HotspotAll> ContentItem::storeHotspot(const pf::Value& item, const pf::Value& hotspotType,
                                                      const QStringList& fields) {
    auto record = hotspotOf(item, hotspotType, fields);
    // The item record comes first in the batch, then its pictures, so all of them are added in one
    // call.
    BaseDao::Records records{record};
    appendPictures(records, item["pictures"], item[kTitle], hotspotType);
    BaseDao::addOrUpdateEntities(records);
    return record;
}

pf::Array ContentItem::storeItems(const pf::Value& list, const pf::Value& hotspotType, const QStringList& fields) {
    pf::Array made;
    BaseDao::Records records;
    for (const pf::Value& item : list.toArray()) {
        // A non-object element yields no record and no entry in `made`, so `made` can be shorter
        // than the list.
        if (!item.isDictionary()) continue;
        auto record = hotspotOf(item, hotspotType, fields);
        records.push_back(record);
        appendPictures(records, item["pictures"], item[kTitle], hotspotType);
        // The same record pointers that are stored go into the answer.
        made.emplace_back(std::shared_ptr<pf::Object>(std::move(record)));
    }
    BaseDao::addOrUpdateEntities(records);
    return made;
}

void ContentItem::storePictures(const pf::Value& pictures, const pf::Value& title, const pf::Value& hotspotType) {
    BaseDao::Records records;
    appendPictures(records, pictures, title, hotspotType);
    BaseDao::addOrUpdateEntities(records);
}

void ContentItem::appendPictures(BaseDao::Records& records, const pf::Value& pictures, const pf::Value& title,
                                 const pf::Value& hotspotType) {
    for (const pf::Value& picture : pictures.toArray()) {
        if (!picture.isDictionary()) continue;
        pf::Dictionary values = picture.toDictionary();
        // Unlike the title, a nothing `hotspotType` keeps the picture's own "hotspotType" instead
        // of removing it.
        if (!hotspotType.isNothing()) values.set(kHotspotType, hotspotType);
        setValue(values, kTitle, title);
        records.push_back(HotspotPic::initWithDictionary(pf::Value(std::move(values))));
    }
}

void ContentItem::setValue(pf::Dictionary& dictionary, const QString& key, const pf::Value& value) {
    // Removing rather than storing nothing means a later field can clear an "attr" value.
    if (value.isNothing()) {
        dictionary.remove(key);
    } else {
        dictionary.set(key, value);
    }
}
