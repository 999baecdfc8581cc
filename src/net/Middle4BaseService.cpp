/*
 * Serves records from the store when any match the predicate. Otherwise it posts through
 * BaseService and turns the answer into stored records. Either way the callback gets the records
 * as a pf::Value array.
 */
#include "src/net/Middle4BaseService.h"

#include "src/net/BaseService.h"
#include "src/store/BaseDao.h"
#include "src/store/DomainClass.h"

namespace {

pf::Value recordArray(const BaseDao::Records& records) {
    pf::Array out;
    // An empty record list gives an empty array.
    out.reserve(records.size());
    for (const auto& record : records) out.emplace_back(std::shared_ptr<pf::Object>(record));
    return pf::Value(std::move(out));
}

}  // namespace

void Middle4BaseService::fetchedWithPredicate(const pf::Predicate& predicate, const QString& entityName,
                                              const QString& urlPath, const pf::Dictionary& parameters,
                                              const QString& dataKey, CallBack callBack) {
    const BaseDao::Records stored = BaseDao::selectByNameAndPredicate(entityName, predicate);
    if (!stored.empty()) {
        if (callBack) callBack(recordArray(stored));
        return;
    }
    BaseService::postWithUrl(urlPath, parameters, [entityName, dataKey, callBack](const pf::Value& answer) {
        // The class is looked up only when the answer arrives. An unknown entity name gives no
        // records, yet the store is still saved and the callback gets an empty array.
        const DomainClass* recordClass = DomainClass::named(entityName);
        BaseDao::Records records;
        for (const pf::Value& element : answer["data"][dataKey].toArray()) {
            if (!recordClass) break;
            std::shared_ptr<BaseDomain> record = recordClass->make();
            // Each element fills a fresh record of the class. The list is then added or updated as
            // a whole, and the store is saved once.
            record->readDictionary(element);
            records.push_back(std::move(record));
        }
        BaseDao::addOrUpdateEntities(records);
        BaseDao::save();
        if (callBack) callBack(recordArray(records));
    });
}
