#pragma once
// The store file: one SQLite database with one table per entity of the model ("_pk" is the row's
// key, then one column per attribute). Opening brings the file up to the model (missing tables,
// columns and indexes are added) with the rollback journal in DELETE mode; a file that is not a
// database, or is damaged, is set aside as "<file>.damaged" and a new one is made.
//
// Text and numbers are stored as such, dates as ISO 8601 text in UTC with milliseconds.

#include "platform/data/FetchRequest.h"
#include "platform/data/ObjectModel.h"
#include "platform/foundation/Value.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pf {

class ObjectStore {
public:
    // The opened store, or none when no database can be had at the path.
    static std::shared_ptr<ObjectStore> open(const QString& path, std::shared_ptr<const ObjectModel> model);
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    const QString& path() const { return path_; }
    const std::shared_ptr<const ObjectModel>& model() const { return model_; }

    // The write transaction: rows written since `begin` reach the file on `commit`, and are lost
    // when the store closes before. A commit that fails (the disk is full, say) rolls the
    // transaction back: the file keeps what the last commit left in it. Writes go to the disk
    // through `pf::disk` (DiskVfs.h), so a test can make them fail.
    bool inTransaction() const;
    bool begin();
    [[nodiscard]] bool commit();
    // Drops the rows written since `begin`.
    void rollback();

    struct Row {
        int64_t id = 0;
        std::vector<Value> values;  // one per attribute, in declaration order
    };
    // The new row's key, or none on failure.
    [[nodiscard]] std::optional<int64_t> insertRow(const Entity& entity, const std::vector<Value>& values);
    [[nodiscard]] bool updateRow(const Entity& entity, int64_t id, const std::vector<Value>& values);
    bool deleteRow(const Entity& entity, int64_t id);
    // Deletes every row of the entity: the number deleted, or -1 on failure.
    int deleteAllRows(const Entity& entity);
    // The rows the request asks for, or none when the query fails.
    std::optional<std::vector<Row>> selectRows(const Entity& entity, const FetchRequest& request);
    // The rows whose attribute (by its place in the entity) holds one of the values, compared as a
    // query's "==" compares them: each row's key with that attribute's value as its one value, in
    // no set order; none when a query fails. Up to 512 values take one query. An empty value
    // (nothing or null) matches no row.
    std::optional<std::vector<Row>> selectByValues(const Entity& entity, int attribute,
                                                   const std::vector<Value>& values);

private:
    ObjectStore(QString path, std::shared_ptr<const ObjectModel> model);
    int connect();  // SQLITE_OK or the error that stopped it
    int migrate();
    int exec(const QString& sql);
    sqlite3_stmt* prepare(const QString& sql);
    bool bindAll(sqlite3_stmt* statement, const std::vector<Value>& values, int first = 1);

    // The SQL of one entity, made once; its statements are prepared on first use.
    struct EntitySql {
        QString table, columns, insert, update, remove, removeAll;
        sqlite3_stmt* inserting = nullptr;
        sqlite3_stmt* updating = nullptr;
        sqlite3_stmt* removing = nullptr;
        sqlite3_stmt* removingAll = nullptr;
        // By attribute: the look-ups of several values (selectByValues), one per length of list.
        std::vector<std::array<sqlite3_stmt*, 4>> matching;
    };
    EntitySql& sqlFor(const Entity& entity);
    // The statement in `slot`, reset for another run, prepared from `sql` the first time.
    sqlite3_stmt* statement(sqlite3_stmt*& slot, const QString& sql);

    QString path_;
    std::shared_ptr<const ObjectModel> model_;
    sqlite3* db_ = nullptr;
    QHash<QString, sqlite3_stmt*> statements_;  // by SQL text
    QHash<QString, sqlite3_stmt*> queries_;     // by entity, condition, order and limit
    QHash<QString, EntitySql> entitySql_;
};

}  // namespace pf
