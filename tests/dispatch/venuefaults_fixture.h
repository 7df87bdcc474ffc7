#pragma once

#include <sqlite3.h>

#include <QString>
#include <functional>
#include <memory>

namespace servora {
class DbConnection;
}

namespace servora::testing {

// Breaks an embedded venue file on demand, as a full disk, a failing disk, another program
// holding the write lock, or a lost link would, at a chosen moment of a statement's way.
//
// The file faults come from a thin SQLite file layer (registered once as the default, it
// passes everything through while disarmed) that fails the reads, writes, syncs or opens of
// files under the venue's path. The lock is held by a second connection of our own with
// BEGIN IMMEDIATE. A moment inside the station's own statements is caught by tracing its
// connection.
class VenueFaults {
public:
    enum class Fault { LockHeld, DiskFull, IoError, LinkClosed };
    enum class Moment {
        Now,               // from now on
        PrinterAccepted,   // at the first statement after the ticket went out
        WriteBackStatement,  // when the group's marking statement starts
        Commit,            // when the marking's COMMIT starts
    };

    // Puts the file layer under every SQLite connection opened from now on: call it
    // before the station opens the venue.
    static void install();

    explicit VenueFaults(QString venuePath);
    ~VenueFaults();
    VenueFaults(const VenueFaults&) = delete;
    VenueFaults& operator=(const VenueFaults&) = delete;

    // Arms the fault for the moment on the station's (open) connection. `accepted` tells
    // whether the printer has taken a ticket yet (for PrinterAccepted).
    void arm(DbConnection& station, Fault fault, Moment moment, std::function<bool()> accepted = {});
    // Whether the armed fault has begun.
    bool started() const { return started_; }
    // The disk, the lock and the link are fine again.
    void recover();

private:
    static int traced(unsigned type, void* self, void* statement, void* sql);
    void start();

    QString path_;
    sqlite3* holder_ = nullptr;  // the other program that takes the write lock
    bool holding_ = false;
    Fault fault_ = Fault::DiskFull;
    Moment moment_ = Moment::Now;
    std::function<bool()> accepted_;
    bool sawWriteBack_ = false;
    bool started_ = false;
    DbConnection* station_ = nullptr;
    sqlite3* traced_ = nullptr;
};

}  // namespace servora::testing
