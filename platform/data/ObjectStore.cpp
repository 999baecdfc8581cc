/*
 * Maps the object model onto one SQLite file. `open` connects, registers the text-matching SQL
 * function and brings the schema up to the model in one immediate transaction; when the file is
 * damaged, it sets the file aside and tries once more. Each entity's SQL text is built once by
 * `sqlFor`. Its statements are prepared on first use and kept, then reset and unbound before each
 * reuse. Rows travel as Value vectors in attribute order: `bindValue` turns values into parameters
 * and `columnValue` turns result cells back. Writes run in whatever transaction `begin` opened,
 * and `commit` rolls back when COMMIT fails.
 */
#include "platform/data/ObjectStore.h"

#include "platform/data/DiskVfs.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

#include <sqlite3.h>

namespace pf {

namespace {

// Doubles any embedded double quote and wraps the name in double quotes, so any entity or
// attribute name is a valid SQL identifier: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString n = name;
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Text leaves the switch and takes the shared TEXT return. Under SQLite's affinity rules, both
// NUMERIC and DATETIME give a column numeric affinity.
const char* columnType(AttributeType type) {
    switch (type) {
    case AttributeType::Number: return "NUMERIC";
    case AttributeType::Date: return "DATETIME";
    case AttributeType::Text: break;
    }
    return "TEXT";
}

// Converting to UTC first means dates from different time zones are stored in one form.
// ISODateWithMs keeps the milliseconds, so a stored date reads back to the same instant.
QString dateText(const QDateTime& date) { return date.toUTC().toString(Qt::ISODateWithMs); }

// Nothing and Null both bind SQL NULL, and a Bool binds as whatever integer `toInt` gives.
// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because each QByteArray is local
// and dies when its case ends. Any other kind returns SQLITE_MISMATCH, which makes `bindAll` fail.
int bindValue(sqlite3_stmt* s, int i, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Nothing:
    case Value::Kind::Null: return sqlite3_bind_null(s, i);
    case Value::Kind::Bool:
    case Value::Kind::Int: return sqlite3_bind_int64(s, i, v.toInt());
    case Value::Kind::Double: return sqlite3_bind_double(s, i, v.toDouble());
    case Value::Kind::String: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(s, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Kind::Date: {
        const QByteArray text = dateText(v.toDate()).toUtf8();
        return sqlite3_bind_text(s, i, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Kind::Bytes: {
        const QByteArray b = v.toBytes();
        return sqlite3_bind_blob(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
    default: return SQLITE_MISMATCH;
    }
}

// The Value kind follows the type SQLite stored in the cell, not the attribute's type. Text is the
// one exception: in a Date attribute it is parsed back from the form `dateText` wrote. NULL and
// any other cell type give a default-constructed Value.
Value columnValue(sqlite3_stmt* s, int i, AttributeType type) {
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(s, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
        // The byte count is read after `sqlite3_column_text`, so it measures the UTF-8 form that
        // call produced. Passing the count keeps text that holds NUL characters whole.
        const QString text = QString::fromUtf8(p, sqlite3_column_bytes(s, i));
        if (type == AttributeType::Date) return Value(QDateTime::fromString(text, Qt::ISODateWithMs));
        return Value(text);
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s, i));
        return Value(QByteArray(p, sqlite3_column_bytes(s, i)));
    }
    default: return Value();
    }
}

// SQL "lq_match(op, options, value, argument)": text comparison with the predicate's options.
void matchFunction(sqlite3_context* context, int, sqlite3_value** args) {
    // A NULL value or argument never matches, just as a plain SQL comparison with NULL is never
    // true. The first two arguments are the operator and option bits that `Predicate::toSql`
    // writes into the SQL as integer literals.
    if (sqlite3_value_type(args[2]) == SQLITE_NULL || sqlite3_value_type(args[3]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    auto text = [](sqlite3_value* v) {
        // The function is registered with SQLITE_UTF16, so SQLite hands over text already in
        // UTF-16. `sqlite3_value_bytes16` is called after `text16` and gives bytes, so halving it
        // gives the number of UTF-16 units.
        const auto* p = static_cast<const char16_t*>(sqlite3_value_text16(v));
        return QString::fromUtf16(p, sqlite3_value_bytes16(v) / 2);
    };
    const auto op = static_cast<Predicate::Op>(sqlite3_value_int(args[0]));
    const bool match = Predicate::matchText(op, sqlite3_value_int(args[1]), text(args[2]), text(args[3]));
    sqlite3_result_int(context, match ? 1 : 0);
}

// Only these two primary codes lead `open` to set the file aside and retry. A file that is busy or
// cannot be opened makes `open` give up and leaves the file untouched.
bool isDamaged(int code) { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }

// Moves the database and its rollback journal to names such as "store.db.damaged" and
// "store.db.damaged-journal", first removing older copies with those names. The journal is moved
// too, so it is not taken up by the new file of the same name. A file that cannot be renamed is
// deleted, so the next attempt starts from an empty file.
void setAside(const QString& path) {
    for (const QString& suffix : {QString(), QStringLiteral("-journal")}) {
        const QString from = path + suffix;
        const QString to = path + QStringLiteral(".damaged") + suffix;
        if (!QFile::exists(from)) continue;
        QFile::remove(to);
        if (!QFile::rename(from, to)) QFile::remove(from);
    }
}

}  // namespace

// At most two attempts: the first may find a damaged file and set it aside, and the second then
// creates a new one. Any other failure, or damage found twice, gives none.
std::shared_ptr<ObjectStore> ObjectStore::open(const QString& path, std::shared_ptr<const ObjectModel> model) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::shared_ptr<ObjectStore> store(new ObjectStore(path, model));
        const int code = store->connect();
        if (code == SQLITE_OK) return store;
        // Destroying the store closes its connection before `setAside` renames or deletes the
        // files under it.
        store.reset();
        if (!isDamaged(code)) return nullptr;
        setAside(path);
    }
    return nullptr;
}

ObjectStore::ObjectStore(QString path, std::shared_ptr<const ObjectModel> model)
    : path_(std::move(path)), model_(std::move(model)) {}

ObjectStore::~ObjectStore() {
    // Every statement, including those held in entity slots, `queries_` and `matching`, came from
    // `prepare`, which records it in `statements_`. Finalizing these therefore finalizes each
    // statement exactly once.
    for (sqlite3_stmt* s : std::as_const(statements_)) sqlite3_finalize(s);
    if (db_) sqlite3_close_v2(db_);
}

int ObjectStore::connect() {
    // Stops an empty path from reaching SQLite, which would open a private temporary database.
    // SQLITE_CANTOPEN is not a damage code, so `open` gives none.
    if (path_.isEmpty()) return SQLITE_CANTOPEN;
    const QByteArray file = path_.toUtf8();
    // Even when opening fails, SQLite usually leaves a handle in `db_`; the destructor closes it.
    int code = sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, data::diskVfsName());
    if (code != SQLITE_OK) return code;
    sqlite3_extended_result_codes(db_, 0);
    // In DELETE mode the only file beside the database is the "-journal" file, which is the one
    // `setAside` moves with it.
    code = exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
    if (code != SQLITE_OK) return code;
    // Every query that `Predicate::toSql` builds with a text operator or options calls lq_match.
    // Without this registration, preparing those queries would fail.
    code = sqlite3_create_function_v2(db_, "lq_match", 4, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr,
                                      matchFunction, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) return code;
    // The code of any step, including the NOT-A-DATABASE or CORRUPT codes that `open` checks for,
    // comes back unchanged to decide whether the file is set aside.
    return migrate();
}

int ObjectStore::migrate() {
    // IMMEDIATE takes the write lock at once, so the schema changes for all entities are applied
    // together or rolled back together.
    int code = exec(QStringLiteral("BEGIN IMMEDIATE"));
    if (code != SQLITE_OK) return code;
    for (const auto& entity : model_->entities()) {
        const QString table = quoted(entity->name());
        // An INTEGER PRIMARY KEY column is SQLite's rowid, which lets `insertRow` read the new key
        // with `sqlite3_last_insert_rowid`.
        QStringList columns = {QStringLiteral("\"_pk\" INTEGER PRIMARY KEY")};
        for (const Attribute& a : entity->attributes()) {
            columns << quoted(a.name) + QLatin1Char(' ') + columnType(a.type);
        }
        // IF NOT EXISTS leaves an existing table untouched, which is why the columns it already
        // has are read next.
        code = exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(table, columns.join(QStringLiteral(", "))));
        if (code != SQLITE_OK) break;

        QStringList present;
        sqlite3_stmt* info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        if (!info) {
            code = sqlite3_errcode(db_);
            break;
        }
        while ((code = sqlite3_step(info)) == SQLITE_ROW) {
            present << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 1)));
        }
        sqlite3_reset(info);
        if (code != SQLITE_DONE) break;
        // Cleared because the ALTER loop may add nothing, and a DONE code would otherwise count as
        // a failure.
        code = SQLITE_OK;
        for (const Attribute& a : entity->attributes()) {
            // Only missing columns are added. Columns whose declared type differs, or that the
            // model no longer names, stay in the table as they are.
            if (present.contains(a.name)) continue;
            code = exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, quoted(a.name), columnType(a.type)));
            if (code != SQLITE_OK) break;
        }
        // Each index is named entity_attribute, so attribute "title" of entity "Note" gets index
        // "Note_title". Once an earlier step has failed, the remaining indexes are skipped.
        for (const Attribute& a : entity->attributes()) {
            if (!a.indexed || code != SQLITE_OK) continue;
            code = exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                            .arg(quoted(entity->name() + QLatin1Char('_') + a.name), table, quoted(a.name)));
        }
        if (code != SQLITE_OK) break;
    }
    // One failure rolls back the whole migration, so the file keeps the schema it had.
    if (code != SQLITE_OK) {
        exec(QStringLiteral("ROLLBACK"));
        return code;
    }
    return exec(QStringLiteral("COMMIT"));
}

int ObjectStore::exec(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    return sqlite3_exec(db_, text.constData(), nullptr, nullptr, nullptr);
}

sqlite3_stmt* ObjectStore::prepare(const QString& sql) {
    // A cached statement may have stopped mid-step or still hold old parameters. Resetting it and
    // clearing its bindings makes each caller start clean.
    if (sqlite3_stmt* cached = statements_.value(sql)) {
        sqlite3_reset(cached);
        sqlite3_clear_bindings(cached);
        return cached;
    }
    sqlite3_stmt* s = nullptr;
    const QByteArray text = sql.toUtf8();
    // Marked persistent because the statement lives as long as the store. A failed preparation is
    // not cached and is tried again on the next call; finalizing a null statement does nothing.
    if (sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &s,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    statements_.insert(sql, s);
    return s;
}

// SQLite parameters count from 1, so value i goes to place first + i. Binding stops at the first
// failure, such as more values than places, and the caller then drops the run.
bool ObjectStore::bindAll(sqlite3_stmt* statement, const std::vector<Value>& values, int first) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (bindValue(statement, first + static_cast<int>(i), values[i]) != SQLITE_OK) return false;
    }
    return true;
}

// SQLite leaves autocommit mode while a transaction is open.
bool ObjectStore::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

// When a transaction is already open, `begin` joins it, so writes gather in one transaction until
// `commit`.
bool ObjectStore::begin() { return inTransaction() || exec(QStringLiteral("BEGIN")) == SQLITE_OK; }

bool ObjectStore::commit() {
    // With no open transaction there is nothing to commit, which counts as success.
    if (!inTransaction()) return true;
    if (exec(QStringLiteral("COMMIT")) == SQLITE_OK) return true;
    // A commit that failed (a full disk) leaves the file as the last commit left it.
    rollback();
    return false;
}

void ObjectStore::rollback() {
    if (inTransaction()) exec(QStringLiteral("ROLLBACK"));
}

// The SQL for each entity is built once and kept by entity name. Callers hold the returned
// reference only while no other entity's SQL is added, because an insert can move the hash's
// items.
ObjectStore::EntitySql& ObjectStore::sqlFor(const Entity& entity) {
    auto it = entitySql_.find(entity.name());
    if (it != entitySql_.end()) return *it;
    EntitySql sql;
    sql.table = quoted(entity.name());
    QStringList names, marks, sets;
    for (const Attribute& a : entity.attributes()) {
        names << quoted(a.name);
        marks << QStringLiteral("?");
        sets << quoted(a.name) + QStringLiteral("=?");
    }
    // The key comes first, so `selectRows` reads it from column 0 and the attributes from columns
    // 1 to count. INSERT leaves out "_pk" so that SQLite assigns it. In UPDATE the key's place
    // follows the attributes: with attributes a and b the text is UPDATE "E" SET "a"=?,"b"=? WHERE
    // "_pk"=?, so the key binds at place 3.
    sql.columns = QStringLiteral("\"_pk\",") + names.join(QLatin1Char(','));
    sql.insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(sql.table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    sql.update = QStringLiteral("UPDATE %1 SET %2 WHERE \"_pk\"=?").arg(sql.table, sets.join(QLatin1Char(',')));
    sql.remove = QStringLiteral("DELETE FROM %1 WHERE \"_pk\"=?").arg(sql.table);
    sql.removeAll = QStringLiteral("DELETE FROM %1").arg(sql.table);
    return *entitySql_.insert(entity.name(), sql);
}

sqlite3_stmt* ObjectStore::statement(sqlite3_stmt*& slot, const QString& sql) {
    if (slot) {
        sqlite3_reset(slot);
        sqlite3_clear_bindings(slot);
        return slot;
    }
    slot = prepare(sql);
    return slot;
}

std::optional<int64_t> ObjectStore::insertRow(const Entity& entity, const std::vector<Value>& values) {
    EntitySql& sql = sqlFor(entity);
    sqlite3_stmt* s = statement(sql.inserting, sql.insert);
    // `values` holds one value per attribute in declaration order, matching the INSERT's column
    // list.
    if (!s || !bindAll(s, values)) return std::nullopt;
    const int code = sqlite3_step(s);
    sqlite3_reset(s);
    if (code != SQLITE_DONE) return std::nullopt;
    // The key is read after the reset; this works because the last insert rowid belongs to the
    // connection, not to the statement.
    return sqlite3_last_insert_rowid(db_);
}

bool ObjectStore::updateRow(const Entity& entity, int64_t id, const std::vector<Value>& values) {
    EntitySql& sql = sqlFor(entity);
    sqlite3_stmt* s = statement(sql.updating, sql.update);
    if (!s || !bindAll(s, values)) return false;
    // The key binds at the place after the attribute values, which is where the UPDATE text puts
    // it.
    sqlite3_bind_int64(s, entity.count() + 1, id);
    const int code = sqlite3_step(s);
    sqlite3_reset(s);
    return code == SQLITE_DONE;
}

bool ObjectStore::deleteRow(const Entity& entity, int64_t id) {
    EntitySql& sql = sqlFor(entity);
    sqlite3_stmt* s = statement(sql.removing, sql.remove);
    if (!s) return false;
    sqlite3_bind_int64(s, 1, id);
    const int code = sqlite3_step(s);
    sqlite3_reset(s);
    // Deleting a row that does not exist still ends in DONE, so it counts as success.
    return code == SQLITE_DONE;
}

int ObjectStore::deleteAllRows(const Entity& entity) {
    EntitySql& sql = sqlFor(entity);
    sqlite3_stmt* s = statement(sql.removingAll, sql.removeAll);
    if (!s) return -1;
    const int code = sqlite3_step(s);
    sqlite3_reset(s);
    // The count of changed rows belongs to the connection, so it still holds after the reset:
    // deleting three rows returns 3.
    return code == SQLITE_DONE ? sqlite3_changes(db_) : -1;
}

std::optional<std::vector<ObjectStore::Row>> ObjectStore::selectRows(const Entity& entity, const FetchRequest& request) {
    QString where;
    std::vector<Value> parameters;
    // The predicate supplies the WHERE text and its parameters in the order of their "?" places.
    // It fails when a term names no attribute of the entity or its argument cannot be compared.
    if (!request.predicate.toSql(entity, &where, &parameters)) return std::nullopt;
    QString order;
    for (const SortKey& key : request.sortKeys) {
        // Sort keys go into the SQL text as column names, so any key that is not an attribute
        // fails the query.
        if (!entity.hasAttribute(key.key)) return std::nullopt;
        order += (order.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(", ")) + quoted(key.key)
                 + (key.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    }
    // A limit of zero or less means no limit.
    const QString limit = request.limit > 0 ? QStringLiteral(" LIMIT %1").arg(request.limit) : QString();

    // The query's statement, by its parts: the whole text is put together only the first time.
    const QString key = entity.name() + QLatin1Char('\n') + where + order + limit;
    // The parameter values are not part of the key, so the same query with other values reuses one
    // statement.
    sqlite3_stmt* s = queries_.value(key);
    if (s) {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    } else {
        const EntitySql& sql = sqlFor(entity);
        // An empty predicate gives the condition 1, which matches every row.
        s = prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(sql.columns, sql.table, where) + order + limit);
        if (!s) return std::nullopt;
        queries_.insert(key, s);
    }
    if (!bindAll(s, parameters)) return std::nullopt;
    std::vector<Row> rows;
    int code;
    while ((code = sqlite3_step(s)) == SQLITE_ROW) {
        Row row;
        row.id = sqlite3_column_int64(s, 0);
        row.values.reserve(static_cast<size_t>(entity.count()));
        for (int i = 0; i < entity.count(); ++i) {
            row.values.push_back(columnValue(s, i + 1, entity.attributes()[static_cast<size_t>(i)].type));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_reset(s);
    // An error partway through drops the rows already read.
    if (code != SQLITE_DONE) return std::nullopt;
    return rows;
}

std::optional<std::vector<ObjectStore::Row>> ObjectStore::selectByValues(const Entity& entity, int attribute,
                                                                          const std::vector<Value>& values) {
    if (attribute < 0 || attribute >= entity.count()) return std::nullopt;
    const Attribute& a = entity.attributes()[static_cast<size_t>(attribute)];
    // "x IN (...)" compares as "x = ..." does, so a value matches the rows that a query's "=="
    // finds. The list has one of a few lengths, its places past the values left empty (an empty
    // place matches nothing), so each entity needs few statements.
    constexpr std::array<int, 4> kLengths = {8, 32, 128, 512};
    EntitySql& sql = sqlFor(entity);
    // Made once per entity: one array of four empty slots for each attribute.
    if (sql.matching.empty()) sql.matching.resize(static_cast<size_t>(entity.count()), {});
    std::vector<Row> rows;
    for (size_t first = 0; first < values.size();) {
        const size_t left = values.size() - first;
        size_t kind = 0;
        while (kind + 1 < kLengths.size() && static_cast<size_t>(kLengths[kind]) < left) ++kind;
        const int length = kLengths[kind];
        const size_t count = std::min(left, static_cast<size_t>(length));
        // A reference into the entity's own vector. `prepare` inserts only into `statements_`, so
        // this reference stays valid while the statement is made.
        sqlite3_stmt*& slot = sql.matching[static_cast<size_t>(attribute)][kind];
        if (!slot) {
            QStringList marks;
            for (int i = 0; i < length; ++i) marks << QStringLiteral("?");
            const QString column = quoted(a.name);
            slot = prepare(QStringLiteral("SELECT \"_pk\", %1 FROM %2 WHERE %1 IN (%3)")
                               .arg(column, sql.table, marks.join(QLatin1Char(','))));
            if (!slot) return std::nullopt;
        } else {
            // Clearing the bindings turns every place back into NULL, and "x IN (…)" never matches
            // NULL. So places past `count`, and empty values skipped below, match no row.
            sqlite3_reset(slot);
            sqlite3_clear_bindings(slot);
        }
        sqlite3_stmt* s = slot;
        for (size_t i = 0; i < count; ++i) {
            const Value& v = values[first + i];
            if (v.isNothing() || v.isNull()) continue;
            if (bindValue(s, static_cast<int>(i) + 1, v) != SQLITE_OK) return std::nullopt;
        }
        int code;
        while ((code = sqlite3_step(s)) == SQLITE_ROW) {
            // A value that appears in two different runs returns its rows once for each run.
            rows.push_back({sqlite3_column_int64(s, 0), {columnValue(s, 1, a.type)}});
        }
        sqlite3_reset(s);
        // A failure in any run drops the rows gathered by the earlier runs as well.
        if (code != SQLITE_DONE) return std::nullopt;
        first += count;
    }
    return rows;
}

}  // namespace pf
