#pragma once
// Hostile offline-map packages (MBTiles files), for tests and the fuzzer's corpus: small files
// whose tables are views that never end or yield 200 MB blobs, tables missing or with the wrong
// columns, damaged, cut or no database at all, beside a sound package to compare with.

#include <string>
#include <vector>

namespace devserver::hostile {

struct Package {
    const char* shape;  // what is wrong with it, in words
    std::string bytes;  // the file
    bool usable;        // whether a reader may use it (only the sound one)
};

// The bytes of an SQLite file made by running `sql` on an empty database (pages of 1 KB).
std::string sqliteFile(const std::string& sql);
// A sound package of zoom 12 over the tiles (3400..3409, 1700), each tile `tileBytes` long,
// with a name and a centre in its metadata.
std::string soundPackage(int tileBytes = 300);
// Every shape, the sound package first.
std::vector<Package> packages();

}  // namespace devserver::hostile
