/*
 * Reads a record field by field with no fallbacks, while a dictionary falls back field by field
 * from its top level to attr, except for the id, kind and coordinate, which follow their own
 * rules.
 */
#include "src/nearby/NearbyItem.h"

#include "src/config/NSObject+NotNull.h"
#include "src/store/BaseDomain.h"

NearbyItem NearbyItem::of(const pf::Value& item) {
    NearbyItem f;
    if (auto record = item.as<BaseDomain>()) {
        auto field = [&](const char* key) { return record->value(QString::fromLatin1(key)); };
        f.title = field("title").toString();
        f.sid = field("sid");
        f.lat = field("lat");
        f.lng = field("lng");
        f.hotspotType = field("hotspotType");
        f.audio = field("audio").toString();
        f.addr = field("addr").toString();
        f.hotline = field("hotline").toString();
        f.orderPhone = field("orderPhone").toString();
        return f;
    }
    if (!item.isDictionary()) return f;
    const pf::Value& attr = item["attr"];
    auto field = [&](const char* key) -> pf::Value {
        const QString k = QString::fromLatin1(key);
        // isNotEmpty decides the fallback, so a key that is present but empty at the top level
        // still yields attr's value.
        return isNotEmpty(item[k]) ? item[k] : attr[k];
    };
    f.title = field("title").toString();
    f.sid = item["id"];
    // Both halves come from one level: a top-level lat without a top-level lng takes both from
    // attr, so a point never mixes the two levels.
    const bool topLevel = isNotEmpty(item["lat"]) && isNotEmpty(item["lng"]);
    f.lat = topLevel ? item["lat"] : attr["lat"];
    f.lng = topLevel ? item["lng"] : attr["lng"];
    f.hotspotType = isNotEmpty(item["hotspotType"]) ? item["hotspotType"] : pf::Value(2);
    f.audio = field("audio").toString();
    f.addr = field("addr").toString();
    f.hotline = field("hotline").toString();
    f.orderPhone = field("orderPhone").toString();
    return f;
}
