/*
 * Holds the behaviour shared by every record: filling a record from a JSON object, and putting a
 * new record into the store's scratch or main context for Domain's init and initPersistence.
 */
#include "src/store/BaseDomain.h"

#include "platform/data/ObjectContext.h"
#include "src/config/NSObject+NotNull.h"
#include "src/store/BaseDao.h"

BaseDomain::BaseDomain(std::shared_ptr<const pf::Entity> entity) : pf::Record(std::move(entity)) {}

void BaseDomain::valueFrom(const BaseDomain& other) { copyValues(other); }

void BaseDomain::readDictionary(const pf::Value& json) {
    const auto& attributes = entity().attributes();
    for (int i = 0; i < entity().count(); ++i) {
        const pf::Value& v = json[attributes[static_cast<size_t>(i)].name];
        if (isNotEmpty(v)) setValueAt(i, v);
    }
    static const QString sid = QStringLiteral("sid");
    // Entities without `sid`, such as AudioMode, stop here. For the rest, a JSON "sid" read above
    // is always replaced: {"id": 7, "sid": 3} gives sid 7, and {"sid": 3} alone gives an empty
    // sid.
    if (!entity().hasAttribute(sid)) return;
    const pf::Value& id = json["id"];
    setValue(sid, isNotEmpty(id) ? id : pf::Value());
}

std::shared_ptr<BaseDomain> BaseDomain::dicToDomain(const pf::Value&) { return nullptr; }

void BaseDomain::insertInScratch(const std::shared_ptr<BaseDomain>& record) {
    BaseDao::sharedInstance().tempContext()->insertObject(record);
}

void BaseDomain::insertInMain(const std::shared_ptr<BaseDomain>& record) {
    BaseDao::sharedInstance().managedObjectContext()->insertObject(record);
}
