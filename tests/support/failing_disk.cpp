/*
 * Puts a pass-through layer over the engine's default file access and registers it as the new
 * default, so that writes to or opens of chosen main database files can be made to fail on demand.
 * All state lives in one function-local State that every callback reaches, so only one FailingDisk
 * can be active at a time. The constructor fills in a static sqlite3_vfs whose callbacks forward
 * to the saved real one, and the destructor hands the default back. Each open file is a File
 * header followed, in the same allocation, by the real layer's own file object, and every method
 * passes its call on to that object.
 */
#include "support/failing_disk.h"

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace kodavi::testing {

namespace {

// failWrites counts the writes still to fail (a negative value means all of them), failed counts
// the writes that did fail, and active stops a second instance from starting.
struct State {
    std::string name;
    int failWrites = 0;
    int failed = 0;
    bool refuseOpens = false;
    bool active = false;
    // Kept after the end: a connection opened through the layer still
    // reaches the system's file access through it.
    sqlite3_vfs* real = nullptr;
};

State& Disk() {
    static State state;
    return state;
}

// base comes first so the engine's sqlite3_file pointer can be cast to File; real points just past
// this header, inside the szOsFile bytes the engine allocates for each file.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool target;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    State& d = Disk();
    // With FailWrites(2), the first write to the target leaves failWrites at 1 and failed at 1,
    // and the second leaves them at 0 and 2. The third write reaches the disk. With FailWrites(-1)
    // the count never goes down.
    if (reinterpret_cast<File*>(f)->target && d.failWrites != 0) {
        if (d.failWrites > 0) --d.failWrites;
        ++d.failed;
        return SQLITE_IOERR_WRITE;
    }
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

// Version 1: no shared memory and no mapping, which the rollback journal
// the program uses never asks for.
const sqlite3_io_methods kMethods = {
    1, Close, Read, Write, Truncate, Sync, FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

bool EndsWith(const char* s, const std::string& tail) {
    const size_t n = std::strlen(s);
    return n >= tail.size() && std::memcmp(s + n - tail.size(), tail.data(), tail.size()) == 0;
}

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    State& d = Disk();
    File* file = reinterpret_cast<File*>(f);
    // Cleared first so that a failed open leaves no methods for the engine to call on this file.
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // Only main database files that have a name qualify; journals and temporary files always go
    // straight through to the real layer.
    file->target = name && (flags & SQLITE_OPEN_MAIN_DB) && EndsWith(name, d.name);
    if (file->target && d.refuseOpens) return SQLITE_CANTOPEN;
    const int rc = d.real->xOpen(d.real, name, file->real, flags, outFlags);
    // The layer's methods are installed only over a real file that opened successfully and has
    // methods of its own.
    if (rc == SQLITE_OK && file->real->pMethods) file->base.pMethods = &kMethods;
    (void)vfs;
    return rc;
}

// These forward to the saved real layer; the vfs argument is ignored, since all the state is in
// Disk().
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return Disk().real->xDelete(Disk().real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return Disk().real->xAccess(Disk().real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return Disk().real->xFullPathname(Disk().real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Disk().real->xDlOpen(Disk().real, name); }
void DlError(sqlite3_vfs*, int n, char* out) { Disk().real->xDlError(Disk().real, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return Disk().real->xDlSym(Disk().real, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { Disk().real->xDlClose(Disk().real, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return Disk().real->xRandomness(Disk().real, n, out); }
int Sleep(sqlite3_vfs*, int us) { return Disk().real->xSleep(Disk().real, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return Disk().real->xCurrentTime(Disk().real, t); }
int GetLastError(sqlite3_vfs*, int n, char* out) {
    return Disk().real->xGetLastError ? Disk().real->xGetLastError(Disk().real, n, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return Disk().real->xCurrentTimeInt64(Disk().real, t); }

// Static, because the engine keeps the pointer for as long as the layer is registered.
sqlite3_vfs& Vfs() {
    static sqlite3_vfs vfs{};
    return vfs;
}

}  // namespace

FailingDisk::FailingDisk(std::string name) {
    State& d = Disk();
    if (d.active) throw std::logic_error("Un solo FailingDisk a la vez");
    d = State{};
    d.active = true;
    d.name = std::move(name);
    // This is the current default, taken before this layer replaces it.
    d.real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs& vfs = Vfs();
    vfs = sqlite3_vfs{};
    // Version 2 adds xCurrentTimeInt64, the last member filled in here.
    vfs.iVersion = 2;
    // Room for the header plus the real layer's file, which Open places right after it.
    vfs.szOsFile = static_cast<int>(sizeof(File)) + d.real->szOsFile;
    vfs.mxPathname = d.real->mxPathname;
    vfs.zName = "kodavi-failing-disk";
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&vfs, 1);
}

FailingDisk::~FailingDisk() {
    State& d = Disk();
    // The real layer becomes the default again; the State is then reset with its real pointer
    // kept.
    sqlite3_vfs_unregister(&Vfs());
    sqlite3_vfs_register(d.real, 1);
    sqlite3_vfs* real = d.real;
    d = State{};
    d.real = real;
}

void FailingDisk::FailWrites(int count) { Disk().failWrites = count; }
void FailingDisk::RefuseOpens(bool refuse) { Disk().refuseOpens = refuse; }
int FailingDisk::FailedWrites() const { return Disk().failed; }

}  // namespace kodavi::testing
