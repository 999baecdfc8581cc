/*
 * Lists every record class once and finds one by its entity name; BaseDao builds its store model
 * from this list, one entity per class in list order.
 */
#include "src/store/DomainClass.h"

#include "src/store/AhotspotDayDetails.h"
#include "src/store/Area.h"
#include "src/store/AudioMode.h"
#include "src/store/HomeIcon.h"
#include "src/store/Hotspot.h"
#include "src/store/HotspotAll.h"
#include "src/store/HotspotList.h"
#include "src/store/HotspotPic.h"
#include "src/store/ImgList.h"
#include "src/store/News.h"
#include "src/store/NewsDetail.h"
#include "src/store/SpecialTopic.h"
#include "src/store/Tag.h"
#include "src/store/TravelLineList.h"
#include "src/store/User.h"

DomainClass::DomainClass(std::shared_ptr<const pf::Entity> entity, Factory init, Maker dicTo)
    : entity_(std::move(entity)), init_(std::move(init)), dicTo_(std::move(dicTo)) {}

const std::vector<DomainClass>& DomainClass::all() {
    // Built once on the first call; each entry comes from of<T>() with no maker, so every
    // dicToMaker is empty.
    static const std::vector<DomainClass> classes = {
        of<HotspotAll>(), of<HotspotPic>(), of<News>(), of<NewsDetail>(), of<SpecialTopic>(),
        of<User>(), of<TravelLineList>(), of<Area>(), of<Tag>(), of<HomeIcon>(),
        of<ImgList>(), of<Hotspot>(), of<HotspotList>(), of<AhotspotDayDetails>(), of<AudioMode>(),
    };
    return classes;
}

const DomainClass* DomainClass::named(const QString& name) {
    // A linear search: the first class whose entity name matches wins, and an unknown name gives
    // null.
    for (const DomainClass& c : all()) {
        if (c.name() == name) return &c;
    }
    return nullptr;
}
