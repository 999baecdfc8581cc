#pragma once
// A working set of records over the store.
//
// The main context is where records are inserted, changed, deleted, queried and saved. Changes are
// written into the store's open transaction before each query, so a query sees every record added
// or changed since the last save; `save` commits them to the file. A query hands back the same
// record object for a row as long as someone holds it.
//
// The scratch context only marks the records made in it: it keeps none of them, never writes and
// never saves. Its records are ordinary objects, freed when their last holder lets go.

#include "platform/data/FetchRequest.h"
#include "platform/data/ObjectStore.h"
#include "platform/data/Record.h"

#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace pf {

class ObjectContext : public std::enable_shared_from_this<ObjectContext> {
public:
    enum class Kind { Main, Scratch };
    using Records = std::vector<std::shared_ptr<Record>>;

    // A main context over the store; without a store its queries fail and its saves change nothing.
    static std::shared_ptr<ObjectContext> makeMain(std::shared_ptr<ObjectStore> store);
    static std::shared_ptr<ObjectContext> makeScratch();

    Kind kind() const { return kind_; }
    const std::shared_ptr<ObjectStore>& store() const { return store_; }

    // Takes the record into this context (a main context writes it with the next query or save).
    void insertObject(const std::shared_ptr<Record>& record);
    // Removes the record; its row leaves the file with the next save.
    void deleteObject(const std::shared_ptr<Record>& record);
    // The records the request asks for, or none when the query fails.
    [[nodiscard]] std::optional<Records> executeFetch(const FetchRequest& request);
    // One record to add or update by a key attribute: `source` (a record of any context, or none)
    // gives its values; without `byKey` it is always added anew.
    struct Incoming {
        std::shared_ptr<const Record> source;
        bool byKey = true;
    };
    // For each in turn: the first record of the source's entity whose `key` attribute equals the
    // source's (as a query's "==" compares them) takes every value of the source, without the
    // values it replaces being read; where there is none, the key is empty, or `byKey` is false, a
    // new record of the entity takes them. A key that comes again finds the record the earlier one
    // went to. The keys are looked up in one query per entity (a few for hundreds of keys), after
    // the changes so far are written into the store's transaction; where they cannot be (a full
    // disk), a key the file does not hold also finds a record that waits to be added with the next
    // save. Not saved.
    void insertOrReplace(const QString& key, const std::vector<Incoming>& incoming);
    // Deletes every record of the entity (records held elsewhere become deleted): the number
    // deleted, or -1 on failure. Not saved.
    [[nodiscard]] int deleteAll(const QString& entityName);
    bool hasChanges() const;
    // Writes every change to the file, all of them or none; false when that failed or there is no
    // store. After a failed save the file holds what the last save left in it, and the changes
    // since then are written with the next save (records deleted with `deleteAll` stay deleted
    // here, though their rows are back in the file).
    [[nodiscard]] bool save();

    explicit ObjectContext(Kind kind, std::shared_ptr<ObjectStore> store);

private:
    friend class Record;
    void recordChanged(Record& record);
    bool flush();
    void remember(const std::shared_ptr<Record>& record);
    // The record of the row that someone holds, or a new one of the row with its values empty.
    std::shared_ptr<Record> recordOfRow(const std::shared_ptr<const Entity>& entity, int64_t row, bool* made);
    // A new record of the source's entity (its values empty), inserted.
    std::shared_ptr<Record> insertNew(const Record& source);
    void forget(const Record& record);
    void requeue(const std::shared_ptr<Record>& record);
    void restoreUnsaved();

    Kind kind_;
    std::shared_ptr<ObjectStore> store_;
    Records pending_;  // inserted or changed since the last write
    struct Deletion {
        std::shared_ptr<const Entity> entity;
        int64_t row = 0;
        bool ofUnsavedRow = false;  // the row was inserted since the last save
    };
    std::vector<Deletion> deletions_;
    // Live records by entity and row: a query hands back the record that someone already holds.
    std::unordered_map<const Entity*, std::unordered_map<int64_t, std::weak_ptr<Record>>> live_;
    size_t rememberedSinceSweep_ = 0;
    // What the store's open transaction holds since the last save, to write again after a rollback.
    struct Unsaved {
        Records inserted, updated;
        std::vector<Deletion> deletions;
        std::set<const Record*> insertedRecords;  // those that got their row since the last save
        bool holdsAny() const { return !inserted.empty() || !updated.empty() || !deletions.empty(); }
    };
    Unsaved unsaved_;
};

}  // namespace pf
