/*
 * Wraps SQLite's default VFS in a shim whose every method forwards to it. The only change is in
 * writes that grow a file, which must first get room from `disk::take`. `registered` builds and
 * registers the shim once, setting `g_real` before any file can be opened through it. Each open
 * file is a `ShimFile` header followed by the real VFS's file in the same block, which SQLite
 * sizes from `szOsFile`. The file methods reach the real file through `realOf`.
 */
#include "platform/data/DiskVfs.h"

#include "platform/foundation/FileWriter.h"

#include <sqlite3.h>

namespace pf::data {

namespace {

constexpr const char* kName = "lanqu-disk";

sqlite3_vfs* g_real = nullptr;  // the default VFS, set once before the shim is registered

// A file of the shim: its own header, then the real VFS's file in the same allocation.
struct ShimFile {
    // Must come first so that the `sqlite3_file*` SQLite passes in is also the `ShimFile*`; its
    // `pMethods` is what SQLite calls.
    sqlite3_file base;
    // Points just past the header, into the extra bytes `szOsFile` reserves for the real VFS.
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file)->real; }

// Only forwards: the memory of both headers belongs to SQLite.
int shimClose(sqlite3_file* f) { return realOf(f)->pMethods->xClose(realOf(f)); }
int shimRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}

// A write that makes the file larger needs room on the disk for what it adds; a write within the
// file's size (a page written again, a journal played back) needs none.
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* real = realOf(f);
    sqlite3_int64 size = 0;
    // If the size cannot be read, its error is returned before any room is taken.
    if (const int rc = real->pMethods->xFileSize(real, &size); rc != SQLITE_OK) return rc;
    // Example: for a file of 8192 bytes, 4096 bytes written at 8192 add 4096, while the same write
    // at 4096 adds nothing and takes no room.
    const sqlite3_int64 added = offset + amount - size;
    // When `disk::take` grants less than is added, nothing is written.
    if (added > 0 && disk::take(added) < added) return SQLITE_FULL;
    return real->pMethods->xWrite(real, data, amount, offset);
}

int shimTruncate(sqlite3_file* f, sqlite3_int64 size) { return realOf(f)->pMethods->xTruncate(realOf(f), size); }
int shimSync(sqlite3_file* f, int flags) { return realOf(f)->pMethods->xSync(realOf(f), flags); }
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int shimLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// The shared-memory and fetch methods are passed on only when the real file's method table is new
// enough to have them and sets them.
int shimShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(realOf(f), page, pageSize, extend, out) : SQLITE_IOERR;
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(realOf(f), offset, n, flags) : SQLITE_IOERR;
}
void shimShmBarrier(sqlite3_file* f) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(realOf(f));
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(realOf(f), deleteFlag) : SQLITE_OK;
}
int shimFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    // A null pointer with SQLITE_OK makes SQLite read the page with `xRead` instead.
    if (m->iVersion >= 3 && m->xFetch) return m->xFetch(realOf(f), offset, amount, out);
    *out = nullptr;
    return SQLITE_OK;
}
int shimUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(realOf(f), offset, p) : SQLITE_OK;
}

// Version 3 makes SQLite use the shared-memory and fetch slots; each shim method checks the real
// version itself.
const sqlite3_io_methods kShimMethods = {
    3,
    shimClose,
    shimRead,
    shimWrite,
    shimTruncate,
    shimSync,
    shimFileSize,
    shimLock,
    shimUnlock,
    shimCheckReservedLock,
    shimFileControl,
    shimSectorSize,
    shimDeviceCharacteristics,
    shimShmMap,
    shimShmLock,
    shimShmBarrier,
    shimShmUnmap,
    shimFetch,
    shimUnfetch,
};

int shimOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    // Cleared so that an open failing before it set methods leaves it null for the check below.
    shim->real->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, name, shim->real, flags, outFlags);
    // SQLite closes the file through the shim only when the real one was opened far enough to need it.
    shim->base.pMethods = shim->real->pMethods ? &kShimMethods : nullptr;
    return rc;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* file) { return g_real->xDlOpen(g_real, file); }
void shimDlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void shimDlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int shimSleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
// Without a real method, 0 is returned and `out` is left as it was.
int shimGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, size, out) : 0;
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    if (g_real->iVersion >= 2 && g_real->xCurrentTimeInt64) return g_real->xCurrentTimeInt64(g_real, out);
    double days = 0;
    // The fallback turns days into milliseconds: 2460000.5 days gives 212544043200000.
    const int rc = g_real->xCurrentTime(g_real, &days);
    *out = static_cast<sqlite3_int64>(days * 86400000.0);
    return rc;
}

sqlite3_vfs* registered() {
    // A function-local static is initialised once even when several threads call at once.
    static sqlite3_vfs* vfs = [] {
        // Initialisation must precede `sqlite3_vfs_find`, which otherwise finds no default.
        sqlite3_initialize();
        g_real = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs shim{};
        // Version 2 because `xCurrentTimeInt64` is set; the later system-call slots stay null.
        shim.iVersion = 2;
        // Room for the shim's header plus whatever the real VFS needs for its own file.
        shim.szOsFile = static_cast<int>(sizeof(ShimFile)) + g_real->szOsFile;
        shim.mxPathname = g_real->mxPathname;
        shim.zName = kName;
        shim.xOpen = shimOpen;
        shim.xDelete = shimDelete;
        shim.xAccess = shimAccess;
        shim.xFullPathname = shimFullPathname;
        shim.xDlOpen = shimDlOpen;
        shim.xDlError = shimDlError;
        shim.xDlSym = shimDlSym;
        shim.xDlClose = shimDlClose;
        shim.xRandomness = shimRandomness;
        shim.xSleep = shimSleep;
        shim.xCurrentTime = shimCurrentTime;
        shim.xGetLastError = shimGetLastError;
        shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
        // Registered as 0, not the default, so only a database opened by this name uses it.
        sqlite3_vfs_register(&shim, 0);
        return &shim;
    }();
    return vfs;
}

}  // namespace

const char* diskVfsName() { return registered()->zName; }

}  // namespace pf::data
