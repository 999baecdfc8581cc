/*
 * Builds hostile offline-map packages as raw bytes. Each shape is SQL that sqliteFile runs on a
 * fresh SQLite database in a temporary folder, and the file is then read back whole. packages()
 * makes the damaged and cut shapes by editing the sound package's bytes rather than through
 * SQLite.
 */
#include "devserver/HostilePackages.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace devserver::hostile {

namespace {

// Joined with other SQL, so a shape can leave out or replace one of the two tables.
const char* const kMetadata = "CREATE TABLE metadata (name TEXT, value TEXT);"
                              "INSERT INTO metadata VALUES ('name', '岚渠'), ('center', '120.15,30.25,12');";
const char* const kTiles = "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, tile_data BLOB);";

// A view of tiles that counts up for ever.
const char* const kEndlessTiles =
    "CREATE VIEW tiles AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n) "
    "SELECT 12 AS zoom_level, i AS tile_column, 0 AS tile_row, x'89504e47' AS tile_data FROM n;";

}  // namespace

// The temporary folder and its file are removed when `dir` goes out of scope, which is after the
// file has been read. The return codes of both exec calls go unchecked, so a statement that fails
// leaves whatever ran before it. A file that cannot be opened for reading gives an empty string.
std::string sqliteFile(const std::string& sql) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("package.mbtiles"));
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) {
        // The page size only takes effect if it is set before the first table is made, so it runs
        // before `sql`. With the journal off, no side file is written.
        sqlite3_exec(db, "PRAGMA page_size = 1024; PRAGMA journal_mode = OFF;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

std::string soundPackage(int tileBytes) {
    std::string sql = std::string(kMetadata) + kTiles;
    // Ten columns, 3400 to 3409, all in one row, each holding `tileBytes` random bytes.
    for (int x = 3400; x < 3410; ++x) {
        // MBTiles rows count from the south: row 2395 is XYZ row 1700 at zoom 12.
        sql += "INSERT INTO tiles VALUES (12, " + std::to_string(x) + ", 2395, randomblob(" + std::to_string(tileBytes) + "));";
    }
    return sqliteFile(sql);
}

std::vector<Package> packages() {
    const std::string sound = soundPackage();
    // With pages of 1 KB, the third page spans bytes 2048 to 3071. The bound on size() keeps a
    // shorter file from being overrun.
    std::string damaged = sound;
    // The third page (a page of the tables) overwritten.
    for (size_t i = 2048; i < 3072 && i < damaged.size(); ++i) damaged[i] = static_cast<char>(0x5a);
    return {
        {"a sound package", sound, true},
        {"tiles a view that never ends", sqliteFile(std::string(kMetadata) + kEndlessTiles), false},
        {"tiles of 200 MB zero blobs",
         sqliteFile(std::string(kMetadata) +
                    "CREATE VIEW tiles AS SELECT 12 AS zoom_level, 3400 AS tile_column, 2395 AS tile_row, "
                    "zeroblob(200000000) AS tile_data;"),
         false},
        {"metadata a view that never ends",
         sqliteFile(std::string(kTiles) +
                    "CREATE VIEW metadata AS WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n) "
                    "SELECT 'name' AS name, printf('%d', i) AS value FROM n;"),
         false},
        {"no tiles", sqliteFile(kMetadata), false},
        {"no metadata", sqliteFile(kTiles), false},
        {"tiles without their data column",
         sqliteFile(std::string(kMetadata) + "CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, image BLOB);"),
         false},
        {"metadata of other columns", sqliteFile(std::string(kTiles) + "CREATE TABLE metadata (key TEXT, val TEXT);"), false},
        {"a damaged page", damaged, false},
        {"cut in half", sound.substr(0, sound.size() / 2), false},
        {"no database", std::string(4096, 'x'), false},
        {"an empty file", std::string(), false},
    };
}

}  // namespace devserver::hostile
