#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSqlError>

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbfault.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// The embedded database's troubles are told apart from a statement's by SQLite's result
// code (primary or extended), whatever the error type Qt gives them.
TEST(DbFaults, SqliteErrorsAreSortedByTheirResultCodes) {
    struct Case { QSqlError error; DbFault fault; };
    const Case cases[] = {
        {QSqlError(u"x"_s, u"database is locked"_s, QSqlError::ConnectionError, u"5"_s), DbFault::Busy},
        {QSqlError(u"x"_s, u"database table is locked"_s, QSqlError::ConnectionError, u"6"_s), DbFault::Busy},
        {QSqlError(u"x"_s, u"database or disk is full"_s, QSqlError::ConnectionError, u"13"_s), DbFault::DiskFull},
        {QSqlError(u"x"_s, u"disk I/O error"_s, QSqlError::ConnectionError, u"778"_s), DbFault::IoError},
        // Qt files every failed SQLite step as a connection error: the code decides.
        {QSqlError(u"x"_s, u"UNIQUE constraint failed"_s, QSqlError::ConnectionError, u"19"_s), DbFault::Statement},
        {QSqlError(u"x"_s, u"no such column"_s, QSqlError::StatementError, u"1"_s), DbFault::Statement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.databaseText().toStdString());
        EXPECT_EQ(ClassifyDbFault(c.error, DbBackend::Sqlite), c.fault);
    }
}

// SQL Server's faults as Qt 6.4's ODBC driver over FreeTDS 1.3 really reports them (seen
// through the TDS stand-in, tests/link/db/driverstack_test.cpp): the diagnostic records'
// SQLSTATE and native number. FreeTDS files the server's lock and deadlock errors under the
// general 37000, and a reply cut short under the warning class 01000 with its own 20017;
// the statement after a cut gets 08S01 with no number; the first one after a link broke
// while idle gets S1000 "Unknown error", and a time-out S1T00 + S1008: those two say too
// little, and a probe on the connection decides.
TEST(DbFaults, SqlServerFaultsAreSortedByTheShapesTheDriverGives) {
    struct Case {
        const char* what;
        QList<DriverDiagnostic> records;
        std::optional<DbFault> fault;
    };
    const Case cases[] = {
        {"1222 lock request time out", {{u"37000"_s, 1222}}, DbFault::Busy},
        {"1205 deadlock victim", {{u"37000"_s, 1205}}, DbFault::Busy},
        {"2627 duplicate key", {{u"23000"_s, 2627}}, DbFault::Statement},
        {"8115 arithmetic overflow", {{u"22003"_s, 8115}}, DbFault::Statement},
        {"245 conversion failed", {{u"22005"_s, 245}}, DbFault::Statement},
        {"reply cut before or inside", {{u"01000"_s, 20017}}, DbFault::LinkLost},
        {"statement after a cut", {{u"08S01"_s, 0}}, DbFault::LinkLost},
        {"first statement after an idle cut", {{u"S1000"_s, 0}}, std::nullopt},
        {"no reply within the time-out", {{u"S1T00"_s, 0}, {u"S1008"_s, 0}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SqlServerFault(c.records), c.fault);
    }
    // What Qt's own error keeps of the same failures (the last record's number, no SQLSTATE).
    struct Kept { QSqlError error; DbFault fault; };
    const Kept kept[] = {
        {QSqlError(u"QODBC: Unable to execute statement"_s, u"[FreeTDS][SQL Server]Lock request time out period exceeded."_s,
                   QSqlError::StatementError, u"1222"_s), DbFault::Busy},
        {QSqlError(u"QODBC: Unable to fetch next"_s, u"[FreeTDS][SQL Server]Unexpected EOF from the server"_s,
                   QSqlError::ConnectionError, u"20017"_s), DbFault::LinkLost},
        {QSqlError(u"QODBC: Unable to execute statement"_s,
                   u"[FreeTDS][SQL Server]Conversion failed when converting the varchar value 'deadlocked 08S01' to data type int."_s,
                   QSqlError::StatementError, u"245"_s), DbFault::Statement},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.error.databaseText().toStdString());
        EXPECT_EQ(ClassifyDbFault(k.error, DbBackend::SqlServer), k.fault);
    }
}

namespace {

// Another program on the same venue file.
struct OtherProgram {
    explicit OtherProgram(const QString& path) {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db); }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    sqlite3* db = nullptr;
};

}  // namespace

// A write lock held elsewhere holds the station's statement up about a second, not the
// fifteen that froze the window; the statement gives way as busy, and nothing is left open.
TEST(DbFaults, AStatementMeetingALockGivesWayWithinASecondOrSo) {
    TestStation st(TestStation::Storage::File);
    OtherProgram other(st.databasePath());
    ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);

    QElapsedTimer waited;
    waited.start();
    try {
        Transaction tx(st.db());
        ADD_FAILURE() << "the write lock was taken twice";
    } catch (const DbError& e) {
        EXPECT_EQ(e.fault(), DbFault::Busy) << e.text().toStdString();
        EXPECT_FALSE(e.isGeneralFailure());
    }
    EXPECT_GE(waited.elapsed(), kLockWaitMs - 50);
    EXPECT_LT(waited.elapsed(), 2000);
    EXPECT_TRUE(st.db().isOpen());
    EXPECT_FALSE(st.db().inTransaction());

    ASSERT_EQ(other.exec("ROLLBACK"), SQLITE_OK);
    Transaction tx(st.db());
    st.exec(u"insert into OK_SysPara (SP_Name, SP_Value) values ('x', '1')"_s);
    EXPECT_NO_THROW(tx.commit());
}

// A COMMIT the database refuses leaves no transaction open behind it: the next one begins.
TEST(DbFaults, AFailedCommitIsUndoneSoTheNextTransactionCanBegin) {
    TestStation st(TestStation::Storage::File);
    st.exec(u"PRAGMA foreign_keys=ON"_s);
    st.exec(u"create table Parent (id integer primary key)"_s);
    st.exec(u"create table Child (pid integer references Parent(id) deferrable initially deferred)"_s);
    {
        Transaction tx(st.db());
        st.exec(u"insert into Child values (7)"_s);  // checked only at the commit
        EXPECT_THROW(tx.commit(), DbError);
    }
    EXPECT_EQ(st.scalar(u"select count(*) from Child"_s).toInt(), 0);
    Transaction tx(st.db());
    st.exec(u"insert into Parent values (7)"_s);
    st.exec(u"insert into Child values (7)"_s);
    EXPECT_NO_THROW(tx.commit());
    EXPECT_EQ(st.scalar(u"select count(*) from Child"_s).toInt(), 1);
}
