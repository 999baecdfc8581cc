/*
 * Implements the process-wide store: a singleton made lazily under a lock, whose model, store file
 * and contexts are each made on first use. Static queries and writers all go through the main
 * context. Queries build a FetchRequest from a predicate, from conditions or from an example
 * record, and fetch keeps only BaseDomain results. Writers stage records with insertOrReplace
 * keyed by `sid`, and save writes them out.
 */
#include "src/store/BaseDao.h"

#include "platform/foundation/AppHome.h"
#include "src/config/NSObject+NotNull.h"
#include "src/config/SysConfig.h"
#include "src/store/DomainClass.h"

#include <QDir>

#include <atomic>
#include <mutex>

namespace {

// Read without the lock on the fast path; written only while instanceLock is held.
std::atomic<BaseDao*> instance{nullptr};
std::mutex instanceLock;

// Example: {"pid == %@": 3, "isPub == %@": 1} gives pid == 3 AND isPub == 1.
pf::Predicate conditionsPredicate(const pf::Dictionary& conditions) {
    std::vector<pf::Predicate> parts;
    for (const auto& [format, argument] : conditions) parts.push_back(pf::Predicate::withFormat(format, {argument}));
    return pf::Predicate::andPredicates(parts);
}

// The first record of the entity whose sid equals the id.
pf::FetchRequest sidRequest(const QString& entityName, const pf::Value& id) {
    // No sort keys and a limit of 1, so when ids repeat only one record of that id comes back.
    return pf::FetchRequest(entityName, pf::Predicate::withFormat(QStringLiteral("sid == %@"), {id}), {}, 1);
}

}  // namespace

BaseDao& BaseDao::sharedInstance() {
    // The acquire load pairs with the release store below, so a thread that sees the pointer also
    // sees the fully built object.
    BaseDao* dao = instance.load(std::memory_order_acquire);
    if (dao) return *dao;
    std::lock_guard<std::mutex> lock(instanceLock);
    // Checked again under the lock, because another thread may have made the object between the
    // first load and taking the lock.
    dao = instance.load(std::memory_order_relaxed);
    if (!dao) {
        dao = new BaseDao();
        instance.store(dao, std::memory_order_release);
    }
    return *dao;
}

void BaseDao::reset() {
    std::lock_guard<std::mutex> lock(instanceLock);
    // Clears the pointer and deletes the old object in one step under the lock; the next
    // sharedInstance builds a fresh one.
    delete instance.exchange(nullptr);
}

std::shared_ptr<const pf::ObjectModel> BaseDao::managedObjectModel() {
    // Built once from DomainClass::all(), one entity per record class, in list order.
    if (!model_) {
        std::vector<std::shared_ptr<const pf::Entity>> entities;
        for (const DomainClass& c : DomainClass::all()) entities.push_back(c.entity());
        model_ = std::make_shared<const pf::ObjectModel>(std::move(entities));
    }
    return model_;
}

std::shared_ptr<pf::ObjectStore> BaseDao::persistentStroreCoordinator() {
    // Opening is tried only once: with an empty "Data File" value, or when open gives none, store_
    // stays null on every later call.
    if (!storeTried_) {
        storeTried_ = true;
        const QString name = SysConfig::getValue(QStringLiteral("Data File")).toString();
        if (!name.isEmpty()) {
            store_ = pf::ObjectStore::open(QDir(applicationCachesDirectory()).filePath(name), managedObjectModel());
        }
    }
    return store_;
}

std::shared_ptr<pf::ObjectContext> BaseDao::managedObjectContext() {
    // Made once, over the store from persistentStroreCoordinator, which may be null.
    if (!context_) context_ = pf::ObjectContext::makeMain(persistentStroreCoordinator());
    return context_;
}

std::shared_ptr<pf::ObjectContext> BaseDao::tempContext() {
    // Made without the store file; records made by init live here until they are copied into the
    // main context.
    if (!tempContext_) tempContext_ = pf::ObjectContext::makeScratch();
    return tempContext_;
}

QString BaseDao::applicationCachesDirectory() { return pf::home::caches(); }

BaseDao::Records BaseDao::fetch(const pf::FetchRequest& request) {
    Records out;
    auto records = sharedInstance().managedObjectContext()->executeFetch(request);
    // A failed fetch gives no records rather than an error.
    if (!records) return out;
    out.reserve(records->size());
    for (auto& r : *records) {
        // Results that are not BaseDomain objects are dropped.
        if (auto domain = std::dynamic_pointer_cast<BaseDomain>(r)) out.push_back(std::move(domain));
    }
    return out;
}

void BaseDao::addOrUpdateEntity(const std::shared_ptr<BaseDomain>& record) { addOrUpdateEntities({record}); }

void BaseDao::addOrUpdateEntities(const Records& records) {
    // A stored record of the same id takes every value of the given one; its old values are never
    // needed, so they are not read. A record without an id is added anew.
    static const QString sid = QStringLiteral("sid");
    std::vector<pf::ObjectContext::Incoming> incoming;
    incoming.reserve(records.size());
    for (const auto& record : records) {
        // Null records are skipped; the flag says whether the record has a `sid` to match on.
        if (record) incoming.push_back({record, isNotEmpty(record->value(sid))});
    }
    sharedInstance().managedObjectContext()->insertOrReplace(sid, incoming);
}

std::shared_ptr<BaseDomain> BaseDao::selectEntity(const QString& entityName, const pf::Value& id) {
    // An empty id returns null before any fetch is made.
    if (!isNotEmpty(id)) return nullptr;
    const Records found = fetch(sidRequest(entityName, id));
    return found.empty() ? nullptr : found.front();
}

BaseDao::Records BaseDao::selectByName(const QString& entityName) {
    return selectByNameAndConditionsSortLimited(entityName, {}, {}, 0);
}

BaseDao::Records BaseDao::selectByNameAndPredicate(const QString& entityName, const pf::Predicate& predicate) {
    return selectByNameAndPredicateSortLimited(entityName, predicate, {}, 0);
}

BaseDao::Records BaseDao::selectByNameAndPredicateSortLimited(const QString& entityName,
                                                              const pf::Predicate& predicate,
                                                              const pf::Dictionary& sort, int limit) {
    pf::FetchRequest request;
    request.entityName = entityName;
    request.predicate = predicate;
    request.sortKeys = sortDescriptorsByDic(sort);
    // Limits below 1 become 0, meaning no limit: -3 gives 0, while 20 stays 20.
    request.limit = limit > 0 ? limit : 0;
    return fetch(request);
}

BaseDao::Records BaseDao::selectByNameAndConditions(const QString& entityName, const pf::Dictionary& conditions) {
    return selectByNameAndConditionsSortLimited(entityName, conditions, {}, 0);
}

BaseDao::Records BaseDao::selectByNameAndConditionsSortLimited(const QString& entityName,
                                                               const pf::Dictionary& conditions,
                                                               const pf::Dictionary& sort, int limit) {
    return selectByNameAndPredicateSortLimited(entityName, conditionsPredicate(conditions), sort, limit);
}

BaseDao::Records BaseDao::selectByEntity(const std::shared_ptr<BaseDomain>& example) {
    return selectByEntity(example, {}, 0);
}

BaseDao::Records BaseDao::selectByEntity(const std::shared_ptr<BaseDomain>& example, const pf::Dictionary& sort,
                                         int limit) {
    if (!example) return {};
    std::vector<pf::Predicate> parts;
    const auto& attributes = example->entity().attributes();
    for (int i = 0; i < example->entity().count(); ++i) {
        const pf::Attribute& a = attributes[static_cast<size_t>(i)];
        const pf::Value& v = example->valueAt(i);
        // Null attributes of the example add no condition, and Date attributes never do, whatever
        // their value.
        if (!isNotNull(v)) continue;
        if (a.type == pf::AttributeType::Number) {
            // Example: an Area with sid 5 and name "park" gives sid = 5 AND name CONTAINS[cd]
            // "park".
            parts.push_back(pf::Predicate::withFormat(QStringLiteral("%1 = %@").arg(a.name), {v}));
        } else if (a.type == pf::AttributeType::Text) {
            parts.push_back(pf::Predicate::withFormat(QStringLiteral("%1 CONTAINS[cd] %@").arg(a.name), {v}));
        }
    }
    // The search runs on the example's own entity name.
    return selectByNameAndPredicateSortLimited(example->entity().name(), pf::Predicate::andPredicates(parts), sort,
                                               limit);
}

std::vector<pf::SortKey> BaseDao::sortDescriptorsByDic(const pf::Dictionary& dic) {
    std::vector<pf::SortKey> keys;
    // Each value is read with toBool: true means ascending, false means descending.
    for (const auto& [key, ascending] : dic) keys.push_back({key, ascending.toBool()});
    return keys;
}

// Save errors are dropped: callers are told nothing.
void BaseDao::save() { static_cast<void>(sharedInstance().managedObjectContext()->save()); }

void BaseDao::deleteEntityByName(const QString& entityName) {
    // The deleted count decides: when 0 records are deleted there is no save, and anything unsaved
    // elsewhere in the main context stays unsaved as well.
    if (sharedInstance().managedObjectContext()->deleteAll(entityName) > 0) save();
}
