/*
 * Checks the database link helpers on fixed inputs: BuildConnectionString's OLE DB text and its
 * translation by OdbcConnectionString into a FreeTDS ODBC string, IsGeneralFailure's sorting of Qt
 * SQL errors per backend, and SqlDialect's identifier check and query fragments. Each case
 * compares whole strings, so any change of key order or spelling fails.
 */
#include <gtest/gtest.h>

#include "link/db/connection.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"

using namespace Qt::StringLiterals;
using namespace servora;

TEST(BuildConnectionString, SplitsCredentialsAndKeepsTheOrder) {
    // The credentials text before '\r' is the password and the text after it is the user. Without
    // '\r' the user is "sa", and an empty part gives an empty password.
    struct Case { QString credentials; QString password; QString user; };
    const Case cases[] = {
        {u"s3cret"_s, u"s3cret"_s, u"sa"_s},
        {u"s3cret\rbar"_s, u"s3cret"_s, u"bar"_s},
        {QString(), QString(), u"sa"_s},
        {u"\rbar"_s, QString(), u"bar"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildConnectionString(u"venue-db"_s, u"oksys"_s, u"SQL"_s, c.credentials),
                  u"Provider=SQLOLEDB;Password="_s + c.password +
                      u";Persist Security Info=True;User ID="_s + c.user +
                      u";Initial Catalog=oksys;Data Source=venue-db"_s);
    }
}

TEST(OdbcConnectionString, TranslatesForFreeTds) {
    // Default settings give port 1433, TDS 7.4 and a timeout of 30 in the output.
    OdbcSettings odbc;
    const QString oleDb = BuildConnectionString(u"dbhost"_s, u"Oksys"_s, u"SQL"_s, u"pw\rbar"_s);
    EXPECT_EQ(OdbcConnectionString(oleDb, odbc),
              u"DRIVER=FreeTDS;SERVER=dbhost;PORT=1433;DATABASE=Oksys;UID=bar;PWD=pw;"
              u"TDS_Version=7.4;ClientCharset=UTF-8;Timeout=30"_s);
    odbc.tdsVersion = u"7.3"_s;
    odbc.port = 1500;
    // The ",1600" in the server name wins over odbc.port 1500, and the password's '}' is doubled
    // inside braces.
    const QString withPort = BuildConnectionString(u"dbhost,1600"_s, u"x"_s, u"SQL"_s, u"a}b"_s);
    EXPECT_EQ(OdbcConnectionString(withPort, odbc),
              u"DRIVER=FreeTDS;SERVER=dbhost;PORT=1600;DATABASE=x;UID=sa;PWD={a}}b};"
              u"TDS_Version=7.3;ClientCharset=UTF-8;Timeout=30"_s);
}

TEST(GeneralFailure, LinkLossAndBrokenFilesCountAsGeneral) {
    struct Case { QSqlError error; DbBackend backend; bool general; };
    const Case cases[] = {
        // As Qt's ODBC driver reports FreeTDS's faults: the native number, no SQLSTATE.
        {QSqlError(u"QODBC: Unable to execute statement"_s, u"[FreeTDS][SQL Server]Unexpected EOF from the server"_s,
                   QSqlError::StatementError, u"20017"_s),
         DbBackend::SqlServer, true},
        {QSqlError(u"QODBC: Unable to connect"_s, u"[FreeTDS][SQL Server]Unable to connect: Adaptive Server is unavailable or does not exist"_s,
                   QSqlError::ConnectionError, u"20009"_s),
         DbBackend::SqlServer, true},
        {QSqlError(u"QODBC: Unable to execute statement"_s, u"[FreeTDS][SQL Server]Incorrect syntax near 'form'."_s,
                   QSqlError::StatementError, u"102"_s),
         DbBackend::SqlServer, false},
        {QSqlError(u"x"_s, u"disk I/O error"_s, QSqlError::StatementError, u"10"_s),
         DbBackend::Sqlite, true},
        {QSqlError(u"x"_s, u"database disk image is malformed"_s, QSqlError::StatementError, u"11"_s),
         DbBackend::Sqlite, true},
        {QSqlError(u"x"_s, u"no such table: Foo"_s, QSqlError::StatementError, u"1"_s),
         DbBackend::Sqlite, false},
        {QSqlError(u"x"_s, u"UNIQUE constraint failed"_s, QSqlError::StatementError, u"2067"_s),
         DbBackend::Sqlite, false},
    };
    // Lost links and SQLite I/O or corruption errors count as general; syntax, missing-table and
    // unique-key errors do not.
    for (const Case& c : cases)
        EXPECT_EQ(IsGeneralFailure(c.error, c.backend), c.general) << c.error.text().toStdString();
}

TEST(SqlDialect, IdentifiersFromDataAreChecked) {
    EXPECT_TRUE(SqlDialect::isSafeIdentifier(u"F_MixPrint2"_s));
    EXPECT_FALSE(SqlDialect::isSafeIdentifier(u"2; drop table Folio"_s));
    EXPECT_FALSE(SqlDialect::isSafeIdentifier(u"a'b"_s));
    // An empty name is refused unless the second argument allows it.
    EXPECT_FALSE(SqlDialect::isSafeIdentifier(QString()));
    EXPECT_TRUE(SqlDialect::isSafeIdentifier(QString(), true));
    const SqlDialect mssql(DbBackend::SqlServer), lite(DbBackend::Sqlite);
    // SQL Server gives "TOP 26 " and " WITH(NOLOCK)" and no limit text; SQLite gives only " LIMIT
    // 26". The spaces are part of each fragment.
    EXPECT_EQ(u"select "_s + mssql.top(26) + u"F_ID from Folio"_s + mssql.nolock() + mssql.limit(26),
              u"select TOP 26 F_ID from Folio WITH(NOLOCK)"_s);
    EXPECT_EQ(u"select "_s + lite.top(26) + u"F_ID from Folio"_s + lite.nolock() + lite.limit(26),
              u"select F_ID from Folio LIMIT 26"_s);
}
