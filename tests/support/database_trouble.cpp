/*
 * Puts a SQLite VFS in front of the system's own and makes it the process default, so that
 * connections opened later meet a disk in the state a test asked for. Opening a file builds a
 * wrapper whose method table forwards to the real file behind it. The state is consulted in two
 * places: on opening a main database for ReadOnly, and on each write for Full. Below that, two
 * helpers use plain connections of their own to hold a write lock on a file or to change its
 * contents.
 */
#include "tests/support/database_trouble.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace test_support {

namespace {

// A file of the troubled disk: the system layer's own file follows it in memory.
struct TroubledFile {
    // Must stay the first member: SQLite only knows the sqlite3_file at the front, and real()
    // casts that pointer back to the whole struct.
    sqlite3_file base;
    sqlite3_file* real;
};

// Shared by all files of this VFS and read at the moment of use. A change to Full therefore also
// reaches files that are already open through it, while ReadOnly matters only to those opened
// afterwards.
DiskState g_state = DiskState::ReadOnly;
sqlite3_vfs* g_real = nullptr;
sqlite3_io_methods g_methods{};
sqlite3_vfs g_vfs{};

// Each file method receives the outer object but has to hand the system layer its own inner one,
// both to find the method and as the argument.
sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<TroubledFile*>(file)->real;
}

int fileClose(sqlite3_file* file) {
    return real(file)->pMethods->xClose(real(file));
}
int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), buffer, amount, offset);
}
// Full refuses the write before any byte reaches the real file, and does so for journals as well
// as for the database. Reading, syncing and truncating carry on as usual.
int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (g_state == DiskState::Full) {
        return SQLITE_FULL; // what the system layer gives for ENOSPC
    }
    return real(file)->pMethods->xWrite(real(file), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return real(file)->pMethods->xTruncate(real(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
    return real(file)->pMethods->xSync(real(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int fileLock(sqlite3_file* file, int lock) {
    return real(file)->pMethods->xLock(real(file), lock);
}
int fileUnlock(sqlite3_file* file, int lock) {
    return real(file)->pMethods->xUnlock(real(file), lock);
}
int fileCheckReservedLock(sqlite3_file* file, int* out) {
    return real(file)->pMethods->xCheckReservedLock(real(file), out);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
    return real(file)->pMethods->xFileControl(real(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int fileDeviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int fileShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** at) {
    return real(file)->pMethods->xShmMap(real(file), page, size, extend, at);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return real(file)->pMethods->xShmLock(real(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
    return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}
int fileFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** at) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, at);
}
int fileUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* at) {
    return real(file)->pMethods->xUnfetch(real(file), offset, at);
}

// Opens the real file in the memory right behind the TroubledFile, then puts the forwarding
// methods in front of it. The result code and outFlags come from the system layer, so SQLite
// learns from them whether the file was opened read-only.
int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* troubled = reinterpret_cast<TroubledFile*>(file);
    // SQLite calls xClose on a file whose pMethods is not null, even after a failed open, so this
    // stays null until the real file has methods to forward to.
    troubled->base.pMethods = nullptr;
    troubled->real = reinterpret_cast<sqlite3_file*>(troubled + 1);
    // Only the main database loses its write access; journals and temporary files keep the flags
    // they came with. CREATE has to go together with READWRITE, since SQLite does not allow it
    // with READONLY.
    if (g_state == DiskState::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
        // As the system layer falls back to when a file cannot be written.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int opened = g_real->xOpen(g_real, name, troubled->real, flags, outFlags);
    if (troubled->real->pMethods) {
        // SQLite looks at iVersion before it uses the shared-memory and fetch methods. Taking over
        // the real file's version keeps it from calling a forwarder whose target the real table
        // does not have.
        g_methods.iVersion = troubled->real->pMethods->iVersion;
        troubled->base.pMethods = &g_methods;
    }
    return opened;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
    return g_real->xDlOpen(g_real, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
    g_real->xDlError(g_real, size, out);
}
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
    return g_real->xDlSym(g_real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
    g_real->xDlClose(g_real, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
    return g_real->xRandomness(g_real, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
    return g_real->xSleep(g_real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* now) {
    return g_real->xCurrentTime(g_real, now);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
    return g_real->xGetLastError(g_real, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
    return g_real->xCurrentTimeInt64(g_real, now);
}

} // namespace

// The state is set every time, but the tables are filled only once, as they and the real VFS
// pointer outlive the object. The system's VFS must be looked up before ours is registered;
// afterwards the default would be this layer itself and each call would forward to itself.
DiskTrouble::DiskTrouble(DiskState state) {
    g_state = state;
    if (!g_real) {
        g_real = sqlite3_vfs_find(nullptr);
        g_methods = {3,
                     fileClose,
                     fileRead,
                     fileWrite,
                     fileTruncate,
                     fileSync,
                     fileSize,
                     fileLock,
                     fileUnlock,
                     fileCheckReservedLock,
                     fileControl,
                     fileSectorSize,
                     fileDeviceCharacteristics,
                     fileShmMap,
                     fileShmLock,
                     fileShmBarrier,
                     fileShmUnmap,
                     fileFetch,
                     fileUnfetch};
        // Version 2 is what makes SQLite look at xCurrentTimeInt64. The system-call members belong
        // to version 3 and stay null here.
        g_vfs.iVersion = 2;
        // SQLite allocates szOsFile bytes for each file, so this has to cover both objects. If the
        // wrapper takes 16 bytes and the system layer asks for 120, SQLite sets aside 136 and the
        // real file begins at byte 16.
        g_vfs.szOsFile = static_cast<int>(sizeof(TroubledFile)) + g_real->szOsFile;
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = "troubled-disk";
        g_vfs.xOpen = vfsOpen;
        g_vfs.xDelete = vfsDelete;
        g_vfs.xAccess = vfsAccess;
        g_vfs.xFullPathname = vfsFullPathname;
        g_vfs.xDlOpen = vfsDlOpen;
        g_vfs.xDlError = vfsDlError;
        g_vfs.xDlSym = vfsDlSym;
        g_vfs.xDlClose = vfsDlClose;
        g_vfs.xRandomness = vfsRandomness;
        g_vfs.xSleep = vfsSleep;
        g_vfs.xCurrentTime = vfsCurrentTime;
        g_vfs.xGetLastError = vfsGetLastError;
        g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    }
    // The default for every connection opened from now on.
    EXPECT_EQ(sqlite3_vfs_register(&g_vfs, 1), SQLITE_OK);
}

// Takes the layer out of the list for later opens only. Connections still open keep pointing at
// g_vfs, which is static and so remains valid for them.
DiskTrouble::~DiskTrouble() {
    sqlite3_vfs_unregister(&g_vfs);
}

WriteTransaction::WriteTransaction(const std::filesystem::path& file) {
    // Without the CREATE flag a missing file is an error instead of a new empty database. The null
    // VFS name picks the default, so a connection opened while a DiskTrouble lives goes through
    // that layer too.
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first statement and
    // leave other writers free until then.
    EXPECT_EQ(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(m_db);
}

WriteTransaction::~WriteTransaction() {
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

// Statements run in order up to the first error, which is reported as a test failure without
// ending the test, so the connection is closed in either case.
void executeSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace test_support
