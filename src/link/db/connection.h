#pragma once

#include <QSqlDatabase>
#include <QString>

#include "link/db/sqldialect.h"

namespace servora {

class Clock;

// How the venue's SQL Server is reached through FreeTDS.
struct OdbcSettings {
    QString driver = QStringLiteral("FreeTDS");
    int port = 1433;
    QString tdsVersion = QStringLiteral("7.4");
    QString clientCharset = QStringLiteral("UTF-8");
    int loginTimeoutSeconds = 15;
    int queryTimeoutSeconds = 30;  // a statement without any answer for this long is cancelled
};

// The one shared connection of a station (`venueDb`): SQL Server over QODBC + FreeTDS, or
// an embedded SQLite file (stand-alone stations, the demo, tests). It is either closed or
// open; opening never asks anyone for a login.
class DbConnection {
public:
    DbConnection(const Clock& clock, QString connectionName = {});
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    // Points the (closed) connection at SQL Server with a connection string in the venue
    // suite's OLE DB form ("Provider=SQLOLEDB;Password=...;...;Data Source=host").
    void useSqlServer(const QString& oleDbConnectionString, const OdbcSettings& odbc);
    // Points the (closed) connection at SQL Server with a ready ODBC string (IT checks).
    void useOdbcString(const QString& odbcConnectionString);
    // Points the (closed) connection at an embedded database file (":memory:" for tests).
    // A missing file is an error unless `mayCreate`: a mistyped path must not open an
    // empty venue.
    void useSqlite(const QString& path, bool mayCreate = false);
    // The same, opened for reading only: nothing is written to the file, its journal or its
    // header, so a reader works on a full disk (IT's status and ledger commands).
    void useSqliteReadOnly(const QString& path);

    // Where a connection points, to point another connection (another thread's) at the same
    // database.
    struct Target {
        QString driver;  // "QSQLITE", "QODBC"; empty: not pointed anywhere yet
        QString databaseName;
        QString connectOptions;
        QString connectionString;
        QString sqlitePath;
        bool sqliteMayCreate = false;
        DbBackend backend = DbBackend::Sqlite;
        friend bool operator==(const Target&, const Target&) = default;
    };
    Target target() const;
    // Points this (closed) connection where `target` says.
    void useTarget(const Target& target);

    DbBackend backend() const { return dialect_.backend(); }
    const SqlDialect& dialect() const { return dialect_; }
    QString connectionString() const { return connectionString_; }
    QString sqlitePath() const { return sqlitePath_; }

    // Opens; on failure answers false and leaves the reason in *error.
    bool open(QString* error = nullptr);
    void close();
    bool isOpen() const;

    QSqlDatabase database() const;
    const Clock& clock() const { return clock_; }

    // Runs a script of several statements (the embedded schema, a T-SQL batch).
    void execScript(const QString& script);

    // Transactions nest by count; only the outermost one reaches the database. On SQLite
    // the outermost takes the write lock at once (BEGIN IMMEDIATE) so that counters drawn
    // by two stations never interleave.
    //
    // A connection closed inside a transaction has lost it (the server rolled it back). It
    // stays lost until the outermost commit or rollback, even when the connection is opened
    // again meanwhile (the link heals itself while a modal box waits): every statement in
    // between throws, and the commit throws, so nothing is half written and nothing is
    // reported as saved.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    bool transactionLost() const { return transactionLost_; }

private:
    void registerSqliteFunctions();

    const Clock& clock_;
    QString name_;
    SqlDialect dialect_{DbBackend::Sqlite};
    QString connectionString_;
    QString sqlitePath_;
    bool sqliteMayCreate_ = false;
    bool sqliteReadOnly_ = false;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;
    bool transactionLost_ = false;
};

// The text of the error a statement or commit of a lost transaction raises.
QString LostTransactionText();

// Commits when told to; rolls back when it goes out of scope without a commit.
class Transaction {
public:
    explicit Transaction(DbConnection& db) : db_(db) { db_.beginTransaction(); }
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        done_ = true;
        db_.commit();
    }

private:
    DbConnection& db_;
    bool done_ = false;
};

// Translates the OLE DB connection string into the FreeTDS ODBC string QODBC opens.
QString OdbcConnectionString(const QString& oleDbConnectionString, const OdbcSettings& odbc);

}  // namespace servora
