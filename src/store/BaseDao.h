#pragma once
// The local store: one process-wide object over the store file in the caches folder (named by the
// "Data File" configuration value). Every operation acts on the main context; records are made
// from JSON in the scratch context and copied in by addOrUpdateEntity. Writers save once per
// answer. Errors of the store are dropped: a failed query reads as no records.

#include "platform/data/FetchRequest.h"
#include "platform/data/ObjectContext.h"
#include "platform/data/ObjectModel.h"
#include "platform/data/ObjectStore.h"
#include "platform/data/Predicate.h"
#include "platform/foundation/Value.h"
#include "src/store/BaseDomain.h"

#include <QString>

#include <memory>
#include <vector>

class BaseDao {
public:
    using Records = std::vector<std::shared_ptr<BaseDomain>>;

    // The one store object, made on first call.
    static BaseDao& sharedInstance();
    // Closes the store and forgets the object, dropping what was not saved, as the end of the
    // process does (tests).
    static void reset();

    // Adds the record to the main context, or, when a record of its entity with the same `sid` is
    // there, gives that record every attribute of this one (empty ones included). A record with
    // an empty `sid` is always added anew. Not saved.
    static void addOrUpdateEntity(const std::shared_ptr<BaseDomain>& record);
    // addOrUpdateEntity of each record in turn, with the ids of all of them looked up at once: how
    // a writer adds the records of one answer. Not saved.
    static void addOrUpdateEntities(const Records& records);
    // The first record of the entity whose `sid` equals the id (a number or its text alike), or
    // none; an empty id finds none.
    static std::shared_ptr<BaseDomain> selectEntity(const QString& entityName, const pf::Value& id);
    static Records selectByName(const QString& entityName);
    static Records selectByNameAndPredicate(const QString& entityName, const pf::Predicate& predicate);
    // Sorted by the sort dictionary (sortDescriptorsByDic), at most `limit` records when it is 1 or
    // more. A default predicate matches every record.
    static Records selectByNameAndPredicateSortLimited(const QString& entityName, const pf::Predicate& predicate,
                                                       const pf::Dictionary& sort, int limit);
    // Each entry is a predicate format (key) with its one argument (value); all must hold.
    static Records selectByNameAndConditions(const QString& entityName, const pf::Dictionary& conditions);
    static Records selectByNameAndConditionsSortLimited(const QString& entityName, const pf::Dictionary& conditions,
                                                        const pf::Dictionary& sort, int limit);
    // Records like the example: each number attribute it has must be equal, each text attribute it
    // has must be contained (ignoring case and diacritics).
    static Records selectByEntity(const std::shared_ptr<BaseDomain>& example);
    static Records selectByEntity(const std::shared_ptr<BaseDomain>& example, const pf::Dictionary& sort, int limit);
    // Attribute name -> a value whose truth means ascending; one key after another in order.
    static std::vector<pf::SortKey> sortDescriptorsByDic(const pf::Dictionary& dic);
    // Writes the main context to the file.
    static void save();
    // Deletes every record of the entity and saves; does nothing (no save) when there is none.
    static void deleteEntityByName(const QString& entityName);

    std::shared_ptr<const pf::ObjectModel> managedObjectModel();
    // The opened store file; none when it could not be had.
    std::shared_ptr<pf::ObjectStore> persistentStroreCoordinator();
    std::shared_ptr<pf::ObjectContext> managedObjectContext();
    std::shared_ptr<pf::ObjectContext> tempContext();
    QString applicationCachesDirectory();

    BaseDao(const BaseDao&) = delete;
    BaseDao& operator=(const BaseDao&) = delete;

private:
    BaseDao() = default;
    static Records fetch(const pf::FetchRequest& request);

    std::shared_ptr<const pf::ObjectModel> model_;
    std::shared_ptr<pf::ObjectStore> store_;
    bool storeTried_ = false;
    std::shared_ptr<pf::ObjectContext> context_;
    std::shared_ptr<pf::ObjectContext> tempContext_;
};
