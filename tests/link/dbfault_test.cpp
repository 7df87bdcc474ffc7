#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSqlError>

#include "link/connection.h"
#include "link/dberror.h"
#include "link/dbfault.h"
#include "link/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

// The database's own troubles are told apart from a statement's, on both databases.
TEST(DbFaults, ErrorsAreSortedByWhatFailed) {
    struct Case { QSqlError error; DbBackend backend; DbFault fault; };
    const Case cases[] = {
        {QSqlError(u"x"_s, u"database is locked"_s, QSqlError::ConnectionError, u"5"_s), DbBackend::Sqlite, DbFault::Busy},
        {QSqlError(u"x"_s, u"database table is locked"_s, QSqlError::ConnectionError, u"6"_s), DbBackend::Sqlite, DbFault::Busy},
        {QSqlError(u"x"_s, u"database or disk is full"_s, QSqlError::ConnectionError, u"13"_s), DbBackend::Sqlite, DbFault::DiskFull},
        {QSqlError(u"x"_s, u"disk I/O error"_s, QSqlError::ConnectionError, u"778"_s), DbBackend::Sqlite, DbFault::IoError},
        // Qt files every failed SQLite step as a connection error: the code decides.
        {QSqlError(u"x"_s, u"UNIQUE constraint failed"_s, QSqlError::ConnectionError, u"19"_s), DbBackend::Sqlite, DbFault::Statement},
        {QSqlError(u"x"_s, u"no such column"_s, QSqlError::StatementError, u"1"_s), DbBackend::Sqlite, DbFault::Statement},
        {QSqlError(u"[FreeTDS]"_s, u"Lock request time out period exceeded."_s, QSqlError::StatementError, u"HY000"_s), DbBackend::SqlServer, DbFault::Busy},
        {QSqlError(u"x"_s, u"Transaction (Process ID 57) was deadlocked on lock resources with another process and has been chosen as the deadlock victim."_s, QSqlError::StatementError, u"40001"_s), DbBackend::SqlServer, DbFault::Busy},
        {QSqlError(u"x"_s, u"Could not allocate space for object 'dbo.Folio' in database 'oksys' because the 'PRIMARY' filegroup is full."_s, QSqlError::StatementError, u"42000"_s), DbBackend::SqlServer, DbFault::DiskFull},
        {QSqlError(u"x"_s, u"The transaction log for database 'oksys' is full due to 'LOG_BACKUP'."_s, QSqlError::StatementError, u"42000"_s), DbBackend::SqlServer, DbFault::DiskFull},
        {QSqlError(u"x"_s, u"Communication link failure"_s, QSqlError::StatementError, u"08S01"_s), DbBackend::SqlServer, DbFault::LinkLost},
        {QSqlError(u"x"_s, u"Invalid column name 'F_Foo'."_s, QSqlError::StatementError, u"42S22"_s), DbBackend::SqlServer, DbFault::Statement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.databaseText().toStdString());
        EXPECT_EQ(ClassifyDbFault(c.error, c.backend), c.fault);
        const DbError e(c.error.text(), ClassifyDbFault(c.error, c.backend));
        EXPECT_EQ(e.isDatabaseFault(), c.fault != DbFault::Statement);
        // Only a broken file or a lost link closes the shared connection.
        EXPECT_EQ(e.isGeneralFailure(), c.fault == DbFault::IoError || c.fault == DbFault::LinkLost);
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
