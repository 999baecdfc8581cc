#include "platform/data/ObjectContext.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace pf {

namespace {
constexpr size_t kSweepEvery = 4096;  // drop entries of records nobody holds after this many new ones
}

std::shared_ptr<ObjectContext> ObjectContext::makeMain(std::shared_ptr<ObjectStore> store) {
    return std::make_shared<ObjectContext>(Kind::Main, std::move(store));
}

std::shared_ptr<ObjectContext> ObjectContext::makeScratch() {
    return std::make_shared<ObjectContext>(Kind::Scratch, nullptr);
}

ObjectContext::ObjectContext(Kind kind, std::shared_ptr<ObjectStore> store) : kind_(kind), store_(std::move(store)) {}

void ObjectContext::insertObject(const std::shared_ptr<Record>& record) {
    if (!record || record->context().get() == this) return;
    record->context_ = weak_from_this();
    record->tracked_ = kind_ == Kind::Main;
    record->row_ = 0;
    record->deleted_ = false;
    record->pending_ = false;
    recordChanged(*record);
}

void ObjectContext::deleteObject(const std::shared_ptr<Record>& record) {
    if (!record || record->context().get() != this) return;
    if (kind_ == Kind::Main) {
        if (record->pending_) pending_.erase(std::remove(pending_.begin(), pending_.end(), record), pending_.end());
        if (record->row_ != 0) {
            deletions_.push_back({record->entityPointer(), record->row_, unsaved_.insertedRecords.count(record.get()) > 0});
            forget(*record);
        }
    }
    record->context_.reset();
    record->tracked_ = false;
    record->row_ = 0;
    record->pending_ = false;
    record->deleted_ = true;
}

void ObjectContext::recordChanged(Record& record) {
    if (kind_ != Kind::Main || record.pending_) return;
    if (auto self = record.weak_from_this().lock()) {
        record.pending_ = true;
        pending_.push_back(std::move(self));
    }
}

void ObjectContext::remember(const std::shared_ptr<Record>& record) {
    live_[record->entityPointer().get()][record->row_] = record;
    if (++rememberedSinceSweep_ < kSweepEvery) return;
    rememberedSinceSweep_ = 0;
    for (auto& [entity, rows] : live_) {
        for (auto it = rows.begin(); it != rows.end();) it = it->second.expired() ? rows.erase(it) : std::next(it);
    }
}

void ObjectContext::forget(const Record& record) {
    auto it = live_.find(record.entityPointer().get());
    if (it != live_.end()) it->second.erase(record.row_);
}

bool ObjectContext::flush() {
    if (!store_) return false;
    // A transaction that SQLite ended by itself took what was written into it along.
    if (!store_->inTransaction() && unsaved_.holdsAny()) restoreUnsaved();
    if (pending_.empty() && deletions_.empty()) return true;
    // Nothing is written outside a transaction: a save is whole or not at all. Once a write fails
    // (SQLite may have rolled the transaction back by itself), nothing more is written, the
    // transaction is rolled back, and everything written since the last save waits for the next.
    if (!store_->begin()) return false;
    bool ok = true;
    auto writable = [&] { return ok && store_->inTransaction(); };
    for (const auto& deletion : deletions_) {
        if (writable()) ok = store_->deleteRow(*deletion.entity, deletion.row);
        unsaved_.deletions.push_back(deletion);
    }
    deletions_.clear();
    Records pending;
    pending.swap(pending_);
    for (const auto& record : pending) {
        record->pending_ = false;
        if (record->deleted_ || record->context().get() != this) continue;
        if (record->row_ != 0) {
            if (writable()) ok = store_->updateRow(record->entity(), record->row_, record->values_);
            unsaved_.updated.push_back(record);
            continue;
        }
        if (writable()) {
            if (auto row = store_->insertRow(record->entity(), record->values_)) {
                record->row_ = *row;
                remember(record);
                unsaved_.insertedRecords.insert(record.get());
            } else {
                ok = false;
            }
        }
        unsaved_.inserted.push_back(record);
    }
    if (writable()) return true;
    store_->rollback();
    restoreUnsaved();
    return false;
}

void ObjectContext::requeue(const std::shared_ptr<Record>& record) {
    if (record->deleted_ || record->pending_ || record->context().get() != this) return;
    record->pending_ = true;
    pending_.push_back(record);
}

// After a rollback: the rows written since the last save are gone from the file, so their records
// are written again with the next save, as new rows where they were new.
void ObjectContext::restoreUnsaved() {
    Unsaved unsaved = std::move(unsaved_);
    unsaved_ = Unsaved();
    for (const auto& record : unsaved.inserted) {
        if (record->row_ == 0) continue;
        forget(*record);
        record->row_ = 0;
    }
    // A deletion of a row that the rollback took away would hit whatever row takes its number next.
    std::erase_if(deletions_, [](const Deletion& d) { return d.ofUnsavedRow; });
    for (const auto& deletion : unsaved.deletions) {
        if (!deletion.ofUnsavedRow) deletions_.push_back(deletion);
    }
    for (const auto& record : unsaved.inserted) requeue(record);
    for (const auto& record : unsaved.updated) requeue(record);
}

std::shared_ptr<Record> ObjectContext::recordOfRow(const std::shared_ptr<const Entity>& entity, int64_t row,
                                                  bool* made) {
    auto& live = live_[entity.get()];
    auto found = live.find(row);
    if (found != live.end()) {
        if (auto record = found->second.lock()) {
            *made = false;
            return record;
        }
    }
    std::shared_ptr<Record> record = entity->makeRecord();
    if (!record || record->entityPointer() != entity) record = std::make_shared<Record>(entity);
    record->row_ = row;
    record->context_ = weak_from_this();
    record->tracked_ = true;
    remember(record);
    *made = true;
    return record;
}

std::optional<ObjectContext::Records> ObjectContext::executeFetch(const FetchRequest& request) {
    if (kind_ != Kind::Main || !store_) return std::nullopt;
    const auto entity = store_->model()->entityNamed(request.entityName);
    if (!entity) return std::nullopt;
    flush();
    auto rows = store_->selectRows(*entity, request);
    if (!rows) return std::nullopt;

    Records records;
    records.reserve(rows->size());
    for (auto& row : *rows) {
        bool made = false;
        auto record = recordOfRow(entity, row.id, &made);
        if (made) record->values_ = std::move(row.values);
        records.push_back(std::move(record));
    }
    return records;
}

namespace {

// A value as the file's "==" tells it from others: text by its UTF-8 bytes, a number by its value
// (a whole one as the integer it is), a date by the text it is stored as. Empty for a value that
// equals nothing.
QByteArray matchKey(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::String: return QByteArrayLiteral("s") + v.toString().toUtf8();
    case Value::Kind::Bool:
    case Value::Kind::Int: return QByteArrayLiteral("n") + QByteArray::number(static_cast<qlonglong>(v.toInt()));
    case Value::Kind::Double: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return QByteArray();
        if (d == std::floor(d) && std::fabs(d) < 9.2e18) {
            return QByteArrayLiteral("n") + QByteArray::number(static_cast<qlonglong>(d));
        }
        return QByteArrayLiteral("r") + QByteArray::number(d, 'g', 17);
    }
    case Value::Kind::Date:
        return v.toDate().isValid() ? QByteArrayLiteral("t") + v.toDate().toUTC().toString(Qt::ISODateWithMs).toUtf8()
                                    : QByteArray();
    default: return QByteArray();
    }
}

}  // namespace

std::shared_ptr<Record> ObjectContext::insertNew(const Record& source) {
    auto made = source.entity().makeRecord();
    if (made) insertObject(made);
    return made;
}

void ObjectContext::insertOrReplace(const QString& key, const std::vector<Incoming>& incoming) {
    // By entity: the keys to look up, each once, as the file compares them; the first row found
    // for each (0 until one is); the record that each key went to.
    struct Lookup {
        std::shared_ptr<const Entity> entity;
        int attribute = -1;
        std::vector<Value> values;
        QHash<QByteArray, int64_t> firstRow;
        QHash<QByteArray, std::shared_ptr<Record>> records;
    };
    std::vector<Lookup> lookups;
    // Each incoming record's look-up and key; none where it is added anew.
    struct Keyed {
        Lookup* lookup = nullptr;
        QByteArray match;
    };
    std::vector<Keyed> keyed(incoming.size());
    if (kind_ == Kind::Main && store_) {
        lookups.reserve(store_->model()->entities().size());  // the pointers to them stay good
        for (size_t i = 0; i < incoming.size(); ++i) {
            const auto& source = incoming[i].source;
            if (!source || !incoming[i].byKey) continue;
            const auto entity = store_->model()->entityNamed(source->entity().name());
            if (!entity || source->entityPointer() != entity) continue;
            const int attribute = entity->indexOf(key);
            if (attribute < 0) continue;
            const Value value = entity->attributes()[static_cast<size_t>(attribute)].convert(source->valueAt(attribute));
            QByteArray match = matchKey(value);
            if (match.isEmpty()) continue;
            auto lookup = std::find_if(lookups.begin(), lookups.end(), [&](const Lookup& l) { return l.entity == entity; });
            if (lookup == lookups.end()) lookup = lookups.insert(lookups.end(), Lookup{entity, attribute, {}, {}, {}});
            if (!lookup->firstRow.contains(match)) {
                lookup->firstRow.insert(match, 0);
                lookup->values.push_back(value);
            }
            keyed[i] = {&*lookup, std::move(match)};
        }
    }
    if (!lookups.empty()) {
        // The query sees every change made so far, unless they could not be written (a full disk):
        // then the records that wait to be added with the next save are not in the file, and a key
        // that the file does not hold finds the first of them that has it, as it would once written.
        const bool written = flush();
        for (Lookup& lookup : lookups) {
            const auto rows = store_->selectByValues(*lookup.entity, lookup.attribute, lookup.values);
            if (!rows) continue;  // a failed query finds nothing
            for (const auto& row : *rows) {
                auto first = lookup.firstRow.find(matchKey(row.values.front()));
                if (first != lookup.firstRow.end() && (first.value() == 0 || row.id < first.value())) {
                    first.value() = row.id;
                }
            }
        }
        if (!written) {
            for (const auto& waiting : pending_) {
                if (waiting->row_ != 0 || waiting->deleted_) continue;
                auto lookup = std::find_if(lookups.begin(), lookups.end(),
                                           [&](const Lookup& l) { return l.entity == waiting->entityPointer(); });
                if (lookup == lookups.end()) continue;
                const Value value = lookup->entity->attributes()[static_cast<size_t>(lookup->attribute)].convert(
                    waiting->valueAt(lookup->attribute));
                const QByteArray match = matchKey(value);
                if (match.isEmpty() || lookup->firstRow.value(match, -1) != 0 || lookup->records.contains(match)) continue;
                lookup->records.insert(match, waiting);
            }
        }
    }

    for (size_t i = 0; i < incoming.size(); ++i) {
        const auto& source = incoming[i].source;
        if (!source) continue;
        std::shared_ptr<Record> record;
        if (Lookup* lookup = keyed[i].lookup) {
            std::shared_ptr<Record>& went = lookup->records[keyed[i].match];
            if (!went) {
                bool made = false;
                const int64_t row = lookup->firstRow.value(keyed[i].match);
                went = row != 0 ? recordOfRow(lookup->entity, row, &made) : insertNew(*source);
            }
            record = went;
        } else {
            record = insertNew(*source);
        }
        if (record) record->copyValues(*source);
    }
}

int ObjectContext::deleteAll(const QString& entityName) {
    if (kind_ != Kind::Main || !store_) return -1;
    const auto entity = store_->model()->entityNamed(entityName);
    if (!entity) return -1;
    flush();
    if (!store_->begin()) return -1;
    const int deleted = store_->deleteAllRows(*entity);
    if (deleted < 0) return -1;
    auto it = live_.find(entity.get());
    if (it != live_.end()) {
        for (auto& [row, weak] : it->second) {
            if (auto record = weak.lock()) {
                record->context_.reset();
                record->tracked_ = false;
                record->row_ = 0;
                record->deleted_ = true;
            }
        }
        live_.erase(it);
    }
    return deleted;
}

bool ObjectContext::hasChanges() const {
    return !pending_.empty() || !deletions_.empty() || (store_ && store_->inTransaction());
}

bool ObjectContext::save() {
    if (kind_ != Kind::Main || !store_) return false;
    if (!flush()) return false;
    if (store_->commit()) {
        unsaved_ = Unsaved();
        return true;
    }
    // A save that cannot be written whole (a full disk) leaves the file as the last save left it;
    // its changes wait for the next save.
    store_->rollback();
    restoreUnsaved();
    return false;
}

}  // namespace pf
