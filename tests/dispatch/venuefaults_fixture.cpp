/*
 * Wraps SQLite's default file layer in one that passes every call to the real layer but can answer
 * reads, writes, syncs, truncates and main-file opens with chosen error codes for files whose path
 * starts with the venue path. VenueFaults sets that path when built. arm either starts a fault at
 * once or traces the station's statements and starts it at a chosen moment. start turns the fault
 * into gate codes or into a second connection holding the write lock; recover undoes both. The
 * gate is one global, reset by each constructor and destructor.
 */
#include "venuefaults_fixture.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QVariant>
#include <atomic>
#include <cstring>
#include <string>

#include "link/db/connection.h"

namespace servora::testing {

namespace {

// What the file layer does to files under `prefix` while armed: SQLITE_OK passes through.
struct Gate {
    // An empty prefix gates nothing. The venue's journal and WAL files share the prefix, so they
    // are gated too.
    std::string prefix;
    int writeFault = SQLITE_OK;  // xWrite, xSync, xTruncate
    int readFault = SQLITE_OK;   // xRead
    int openFault = SQLITE_OK;   // xOpen of the main file
};
// Every connection in the process reads this one gate at each call.
Gate gate;

// SQLite gives each open file szOsFile bytes. This header comes first, with base leading so a
// sqlite3_file* casts to it, and the real layer's file follows at file + 1.
struct GateFile {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it valid until the file closes
};

// Must be read before the gate registers itself as the default; installGate does so once.
sqlite3_vfs* realVfs() { return sqlite3_vfs_find(nullptr) ; }
sqlite3_vfs* underlying = nullptr;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<GateFile*>(f)->real; }
// Whether the file is the venue's (or its journal's): decided at each call, as the venue
// may be opened before the gate learns its path.
bool gatedName(const char* name) {
    return name != nullptr && !gate.prefix.empty() &&
           std::strncmp(name, gate.prefix.c_str(), gate.prefix.size()) == 0;
}
bool gated(sqlite3_file* f) { return gatedName(reinterpret_cast<GateFile*>(f)->name); }

int gClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    // A failed open leaves no real methods, so there is nothing to close; the gate itself owns no
    // memory.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    return rc;
}
int gRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    // Only gated files are refused; all other files and an unarmed gate go straight through.
    if (gated(f) && gate.readFault != SQLITE_OK) return gate.readFault;
    return real(f)->pMethods->xRead(real(f), buf, n, off);
}
int gWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    if (gated(f) && gate.writeFault != SQLITE_OK) return gate.writeFault;
    return real(f)->pMethods->xWrite(real(f), buf, n, off);
}
int gTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (gated(f) && gate.writeFault != SQLITE_OK) return gate.writeFault;
    return real(f)->pMethods->xTruncate(real(f), size);
}
// A sync counts as a write, so a commit can fail at its flush as well as at its writes.
int gSync(sqlite3_file* f, int flags) {
    if (gated(f) && gate.writeFault != SQLITE_OK) return gate.writeFault;
    return real(f)->pMethods->xSync(real(f), flags);
}
// Locking and the rest are never gated, which is why LockHeld takes a real lock through a second
// connection.
int gFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int gLock(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int gUnlock(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int gCheckReserved(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int gFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int gSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int gDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int gShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** p) {
    return real(f)->pMethods->xShmMap(real(f), i, sz, extend, p);
}
int gShmLock(sqlite3_file* f, int off, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), off, n, flags);
}
void gShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int gShmUnmap(sqlite3_file* f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int gFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** p) {
    return real(f)->pMethods->xFetch(real(f), off, n, p);
}
int gUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

// Entries 1 to 3 match the real file's iVersion; entry 0 is unused. A real file of version 2 gets
// table 2, which has no xFetch.
sqlite3_io_methods gateMethods[4];  // by the real file's version

int gOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<GateFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = name;
    // Only the main file's open is refused, before the real layer is touched. With pMethods null
    // SQLite will not close it.
    if (gatedName(name) && (flags & SQLITE_OPEN_MAIN_DB) && gate.openFault != SQLITE_OK) {
        f->pMethods = nullptr;
        return gate.openFault;
    }
    const int rc = underlying->xOpen(underlying, name, file->real, flags, outFlags);
    // If the real open failed, the gate reports the same failure and has no methods either.
    if (file->real->pMethods == nullptr) {
        f->pMethods = nullptr;
        return rc;
    }
    // Versions above 3 are clamped, so SQLite only calls methods that the gate forwards.
    f->pMethods = &gateMethods[std::min(file->real->pMethods->iVersion, 3)];
    return rc;
}

void installGate() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    underlying = realVfs();
    for (int v = 1; v <= 3; ++v) {
        sqlite3_io_methods& m = gateMethods[v];
        m = sqlite3_io_methods{};
        m.iVersion = v;
        m.xClose = gClose; m.xRead = gRead; m.xWrite = gWrite; m.xTruncate = gTruncate;
        m.xSync = gSync; m.xFileSize = gFileSize; m.xLock = gLock; m.xUnlock = gUnlock;
        m.xCheckReservedLock = gCheckReserved; m.xFileControl = gFileControl;
        m.xSectorSize = gSectorSize; m.xDeviceCharacteristics = gDevice;
        if (v >= 2) {
            m.xShmMap = gShmMap; m.xShmLock = gShmLock; m.xShmBarrier = gShmBarrier;
            m.xShmUnmap = gShmUnmap;
        }
        if (v >= 3) { m.xFetch = gFetch; m.xUnfetch = gUnfetch; }
    }
    // A copy of the real layer, so unset fields keep its values. szOsFile grows by the header, as
    // GateFile's layout needs.
    static sqlite3_vfs vfs = *underlying;
    vfs.zName = "servora-test-faults";
    vfs.szOsFile = static_cast<int>(sizeof(GateFile)) + underlying->szOsFile;
    vfs.pNext = nullptr;
    vfs.xOpen = gOpen;
    // The other calls go to the real layer with its own handle.
    vfs.xDelete = [](sqlite3_vfs*, const char* n, int s) { return underlying->xDelete(underlying, n, s); };
    vfs.xAccess = [](sqlite3_vfs*, const char* n, int f, int* o) {
        return underlying->xAccess(underlying, n, f, o);
    };
    vfs.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) {
        return underlying->xFullPathname(underlying, n, k, o);
    };
    vfs.xRandomness = [](sqlite3_vfs*, int n, char* o) { return underlying->xRandomness(underlying, n, o); };
    vfs.xSleep = [](sqlite3_vfs*, int us) { return underlying->xSleep(underlying, us); };
    vfs.xCurrentTime = [](sqlite3_vfs*, double* t) { return underlying->xCurrentTime(underlying, t); };
    vfs.xGetLastError = [](sqlite3_vfs*, int n, char* o) { return underlying->xGetLastError(underlying, n, o); };
    if (underlying->iVersion >= 2 && underlying->xCurrentTimeInt64)
        vfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) {
            return underlying->xCurrentTimeInt64(underlying, t);
        };
    vfs.xDlOpen = [](sqlite3_vfs*, const char* n) { return underlying->xDlOpen(underlying, n); };
    vfs.xDlError = [](sqlite3_vfs*, int n, char* o) { underlying->xDlError(underlying, n, o); };
    vfs.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return underlying->xDlSym(underlying, h, s); };
    vfs.xDlClose = [](sqlite3_vfs*, void* h) { underlying->xDlClose(underlying, h); };
    // System-call hooks are cleared and the version is capped at 2, so SQLite never asks this copy
    // for them.
    vfs.xSetSystemCall = nullptr;
    vfs.xGetSystemCall = nullptr;
    vfs.xNextSystemCall = nullptr;
    if (vfs.iVersion > 2) vfs.iVersion = 2;
    // Registered as the default, so connections opened afterwards go through the gate; ones
    // already open keep their layer.
    sqlite3_vfs_register(&vfs, 1);
}

// Qt's SQLite driver hands out its sqlite3* inside a QVariant; this reads the pointer out.
sqlite3* handleOf(DbConnection& db) {
    const QVariant handle = db.database().driver()->handle();
    return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

void VenueFaults::install() { installGate(); }

// Resets any faults a previous instance left and gates everything under the venue path.
VenueFaults::VenueFaults(QString venuePath) : path_(std::move(venuePath)) {
    installGate();
    gate = Gate{};
    gate.prefix = path_.toStdString();
}

VenueFaults::~VenueFaults() {
    recover();
    // Stop tracing the station's connection if it is still the one we traced (a reopened
    // connection has a new handle and no trace).
    if (traced_ && station_ && station_->isOpen() && handleOf(*station_) == traced_)
        sqlite3_trace_v2(traced_, 0, nullptr, nullptr);
    gate = Gate{};
}

// For Now, the fault starts at once. LinkClosed also closes the station, so its next use must
// reopen, and the open fault refuses that. Any other moment waits for the trace.
void VenueFaults::arm(DbConnection& station, Fault fault, Moment moment,
                      std::function<bool()> accepted) {
    station_ = &station;
    fault_ = fault;
    moment_ = moment;
    accepted_ = std::move(accepted);
    sawWriteBack_ = false;
    started_ = false;
    if (moment == Moment::Now) {
        start();
        if (fault == Fault::LinkClosed) station.close();
        return;
    }
    traced_ = handleOf(station);
    sqlite3_trace_v2(traced_, SQLITE_TRACE_STMT, &VenueFaults::traced, this);
}

// Runs as each statement starts on the traced connection. After start it does nothing, so a fault
// starts once. For Commit, "Update Folio Set …" marks the write-back, and a later "commit" starts
// the fault; a COMMIT before any write-back does not.
int VenueFaults::traced(unsigned type, void* context, void*, void* sql) {
    auto* self = static_cast<VenueFaults*>(context);
    if (type != SQLITE_TRACE_STMT || self->started_) return 0;
    const QString text = QString::fromUtf8(static_cast<const char*>(sql)).trimmed();
    const bool writeBack = text.startsWith(QStringLiteral("Update Folio Set"));
    if (writeBack) self->sawWriteBack_ = true;
    switch (self->moment_) {
        case Moment::Now: break;
        case Moment::PrinterAccepted:
            if (self->accepted_ && self->accepted_()) self->start();
            break;
        case Moment::WriteBackStatement:
            if (writeBack) self->start();
            break;
        case Moment::Commit:
            if (self->sawWriteBack_ && text.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0)
                self->start();
            break;
    }
    return 0;
}

void VenueFaults::start() {
    started_ = true;
    switch (fault_) {
        case Fault::LockHeld:
            // BEGIN IMMEDIATE on a second connection takes the reserved lock, so the station's
            // next write waits for it. The holder is opened once and reused.
            if (moment_ == Moment::Now || moment_ == Moment::PrinterAccepted) {
                // Another program takes the write lock; the station has none at this moment.
                if (!holder_) {
                    ASSERT_EQ(sqlite3_open_v2(path_.toUtf8().constData(), &holder_,
                                              SQLITE_OPEN_READWRITE, nullptr),
                              SQLITE_OK);
                }
                ASSERT_EQ(sqlite3_exec(holder_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
                holding_ = true;
            } else {
                // Inside the station's own transaction the write lock is already its own;
                // what a lock does there on a busy server (or a rollback-journal file
                // whose readers block the commit) is that the write is refused as busy.
                gate.writeFault = SQLITE_BUSY;
            }
            break;
        case Fault::DiskFull:
            gate.writeFault = SQLITE_FULL;
            break;
        case Fault::IoError:
            gate.writeFault = SQLITE_IOERR_WRITE;
            break;
        case Fault::LinkClosed:
            // Nothing gets through and the file cannot be opened again until it comes back.
            gate.writeFault = SQLITE_IOERR_WRITE;
            gate.readFault = SQLITE_IOERR_READ;
            gate.openFault = SQLITE_CANTOPEN;
            break;
    }
}

// Safe to call twice: each step checks what is still held. The prefix stays, so the venue remains
// watched.
void VenueFaults::recover() {
    if (holding_) {
        sqlite3_exec(holder_, "ROLLBACK", nullptr, nullptr, nullptr);
        holding_ = false;
    }
    if (holder_) {
        sqlite3_close(holder_);
        holder_ = nullptr;
    }
    gate.writeFault = SQLITE_OK;
    gate.readFault = SQLITE_OK;
    gate.openFault = SQLITE_OK;
}

}  // namespace servora::testing
