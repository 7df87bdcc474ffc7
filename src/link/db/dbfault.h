#pragma once

#include <QList>
#include <QSqlError>
#include <QString>
#include <optional>

#include "link/db/dberror.h"
#include "link/db/sqldialect.h"

class QSqlQuery;

namespace servora {

class DbConnection;

// How long a statement of the station waits for a lock held by another program before it
// gives way (SQLite busy timeout, SQL Server SET LOCK_TIMEOUT). A longer wait would hold up
// printing; the tick that gave way tries again later.
inline constexpr int kLockWaitMs = 1000;

// One diagnostic record of the ODBC driver: the SQLSTATE and the native error number (SQL
// Server's message number, or FreeTDS's own 2xxxx number for a fault on its side of the link).
struct DriverDiagnostic {
    QString sqlState;
    int nativeCode = 0;
};

// Sorts SQL Server's answer by the driver's codes alone. Nothing when they say too little to
// tell a lost link from a statement's own fault (no server error number, a general SQLSTATE,
// a time-out): then a probe on the same connection decides.
std::optional<DbFault> SqlServerFault(const QList<DriverDiagnostic>& records);

// Sorts a failed statement's error by the codes it carries (the SQLite result code, the SQL
// Server error number); never by the words of the message.
DbFault ClassifyDbFault(const QSqlError& error, DbBackend backend);
// The same for an SQLite result code (primary or extended).
DbFault SqliteFault(int resultCode);

// Sorts the fault of a statement that just failed on `db`: from the driver's diagnostic
// records where they can be read, and where they say too little, by a cheap probe statement
// on the same connection (it fails: the link is gone).
DbFault FaultOfFailedStatement(DbConnection& db, const QSqlQuery& failed);

// A plain sentence for a connection the server would not open (login refused, no server at
// the address, no such database), with the driver's text after it for the IT person.
QString OpenFailureText(const QSqlError& error, DbBackend backend);

}  // namespace servora
