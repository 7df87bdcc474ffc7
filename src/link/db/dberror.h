#pragma once

#include <QString>
#include <stdexcept>

namespace servora {

// What kind of trouble a failed statement met. The database's own faults (a lock held
// elsewhere, a full disk, a broken file, a lost link) pass with time or with the link
// healer; they say nothing about the rows the statement worked on. A statement fault
// (syntax, constraint, conversion) does.
enum class DbFault {
    Statement,  // the statement or its data
    Busy,       // a lock held elsewhere outlasted the lock wait, or a deadlock
    DiskFull,   // the database (or its log) has no room left
    IoError,    // the embedded database file cannot be read or written
    LinkLost,   // the server cannot be reached, or the connection is closed
};

// A failed database statement. `isGeneralFailure` marks what the venue suite calls the
// general provider failure: the link to the server is gone or the server itself failed
// (SQLSTATE 08xxx over ODBC; an I/O, open or corruption error on the embedded database).
// Such a failure closes the shared connection; any other error (syntax, constraint,
// conversion, a lock, a full disk) leaves it open.
class DbError : public std::runtime_error {
public:
    DbError(const QString& text, bool generalFailure, const QString& statement = {});
    DbError(const QString& text, DbFault fault, const QString& statement = {});

    const QString& text() const { return text_; }
    DbFault fault() const { return fault_; }
    bool isGeneralFailure() const { return fault_ == DbFault::IoError || fault_ == DbFault::LinkLost; }
    // A fault of the database rather than of the statement or its rows.
    bool isDatabaseFault() const { return fault_ != DbFault::Statement; }
    const QString& statement() const { return statement_; }

private:
    QString text_;
    DbFault fault_;
    QString statement_;
};

}  // namespace servora
