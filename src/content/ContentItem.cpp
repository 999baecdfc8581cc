#include "src/content/ContentItem.h"

#include "src/store/BaseDao.h"
#include "src/store/HotspotPic.h"

namespace {

const QString kHotspotType = QStringLiteral("hotspotType");
const QString kTitle = QStringLiteral("title");

}  // namespace

const QStringList& ContentItem::listFields() {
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

std::shared_ptr<HotspotAll> ContentItem::storeHotspot(const pf::Value& item, const pf::Value& hotspotType,
                                                      const QStringList& fields) {
    pf::Dictionary values = item["attr"].toDictionary();
    setValue(values, kHotspotType, hotspotType);
    for (const QString& field : fields) setValue(values, field, item[field]);
    auto record = HotspotAll::initWithDictionary(pf::Value(std::move(values)));
    BaseDao::addOrUpdateEntity(record);
    storePictures(item["pictures"], item[kTitle], hotspotType);
    return record;
}

void ContentItem::storePictures(const pf::Value& pictures, const pf::Value& title, const pf::Value& hotspotType) {
    for (const pf::Value& picture : pictures.toArray()) {
        if (!picture.isDictionary()) continue;
        pf::Dictionary values = picture.toDictionary();
        if (!hotspotType.isNothing()) values.set(kHotspotType, hotspotType);
        setValue(values, kTitle, title);
        BaseDao::addOrUpdateEntity(HotspotPic::initWithDictionary(pf::Value(std::move(values))));
    }
}

void ContentItem::setValue(pf::Dictionary& dictionary, const QString& key, const pf::Value& value) {
    if (value.isNothing()) {
        dictionary.remove(key);
    } else {
        dictionary.set(key, value);
    }
}
