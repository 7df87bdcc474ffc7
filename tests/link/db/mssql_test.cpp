// Checks the station's database helpers against a real SQL Server. Skipped unless
// SERVORA_TEST_MSSQL holds an ODBC connection string, e.g.
//   DRIVER=FreeTDS;SERVER=dbhost;PORT=1433;DATABASE=oksys;UID=sa;PWD=...;TDS_Version=7.4;
//   ClientCharset=UTF-8
#include <gtest/gtest.h>

#include <QUuid>

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbfault.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "support/recordingprompter.h"

using namespace Qt::StringLiterals;
using namespace servora;

class VenueSqlServer : public ::testing::Test {
protected:
    void SetUp() override {
        const QString odbc = qEnvironmentVariable("SERVORA_TEST_MSSQL");
        if (odbc.isEmpty()) GTEST_SKIP() << "SERVORA_TEST_MSSQL is not set";
        sys_.venueDb.useOdbcString(odbc);
        QString error;
        ASSERT_TRUE(sys_.venueDb.open(&error)) << error.toStdString();
    }
    SystemClock clock_;
    servora::testing::RecordingPrompter prompter_;
    TSysset sys_{clock_, prompter_};
};

TEST_F(VenueSqlServer, CountersStartAtOneAndCount) {
    const QString name = u"servora-check-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    EXPECT_EQ(NextSerialNo(sys_, name), 1);
    EXPECT_EQ(NextSerialNo(sys_, name), 2);
    SqlQuery(sys_.venueDb, u"delete from AutoSerialNo where ASN_TYPE=?"_s).bind(name).exec();
}

TEST_F(VenueSqlServer, ReadsVersionDateAndClock) {
    EXPECT_GT(DbVersion(sys_), 0);
    EXPECT_EQ(BusinessDate(sys_).size(), 10);
    EXPECT_TRUE(ServerNow(sys_).isValid());
}

TEST_F(VenueSqlServer, SafeOpenKeepsTheLinkAfterAStatementError) {
    SqlQuery bad(sys_.venueDb, u"select * from NoSuchTable_Servora"_s);
    EXPECT_FALSE(SafeOpen(sys_, bad));
    EXPECT_TRUE(sys_.venueDb.isOpen());
    EXPECT_NO_THROW(EnsureSchema(sys_));
}

// A width-insensitive Chinese collation takes full-width digits for 0-9; the whole-number
// test must still turn them (and anything else that is not a number) into NULL instead of
// raising a conversion error, in varchar and nvarchar columns alike.
TEST_F(VenueSqlServer, WholeNumbersNeverRaiseWhateverTheCollation) {
    SqlQuery(sys_.venueDb, u"create table #servora_codes (n int, a varchar(20) collate Chinese_PRC_CI_AS, "
                           u"u nvarchar(20) collate Chinese_PRC_CI_AS)"_s).exec();
    const struct {
        const char16_t* code;
        QVariant number;
    } cases[] = {{u"7", 7}, {u" 07 ", 7}, {u"A7", {}}, {u"\uFF11\uFF12", {}}, {u"", {}}, {u"1.5", {}}};
    int n = 0;
    for (const auto& c : cases)
        SqlQuery(sys_.venueDb, u"insert into #servora_codes (n, a, u) values (?, ?, ?)"_s)
            .bind(n++).bind(QString::fromUtf16(c.code)).bind(QString::fromUtf16(c.code)).exec();
    const SqlDialect& d = sys_.venueDb.dialect();
    SqlQuery q(sys_.venueDb, u"select n, "_s + d.wholeNumberOrNull(u"a"_s) + u" as wa, "_s +
                                 d.wholeNumberOrNull(u"u"_s) + u" as wu from #servora_codes order by n"_s);
    q.exec();
    for (const auto& c : cases) {
        ASSERT_TRUE(q.next());
        const QString code = QString::fromUtf16(c.code);
        EXPECT_EQ(q.isNull(u"wa"_s), c.number.isNull()) << code.toStdString();
        EXPECT_EQ(q.isNull(u"wu"_s), c.number.isNull()) << code.toStdString();
        if (!c.number.isNull()) {
            EXPECT_EQ(q.value(u"wa"_s).toLongLong(), c.number.toLongLong());
            EXPECT_EQ(q.value(u"wu"_s).toLongLong(), c.number.toLongLong());
        }
    }
    q.finish();
    SqlQuery(sys_.venueDb, u"drop table #servora_codes"_s).exec();
}

// A row locked by another connection holds the station's statement up about a second, and
// the error counts as a lock, not as a broken statement or a lost link.
TEST_F(VenueSqlServer, ALockedRowGivesWayAfterTheLockWaitAsBusy) {
    {
        SqlQuery q(sys_.venueDb, u"select @@LOCK_TIMEOUT as t"_s);
        q.exec();
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.toInt(u"t"_s), kLockWaitMs);
    }
    const QString name = u"servora-lock-"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
    EXPECT_EQ(NextSerialNo(sys_, name), 1);
    TSysset other{clock_, prompter_};
    other.venueDb.useOdbcString(qEnvironmentVariable("SERVORA_TEST_MSSQL"));
    ASSERT_TRUE(other.venueDb.open());
    Transaction holding(other.venueDb);
    SqlQuery(other.venueDb, u"update AutoSerialNo set ASN_NO=ASN_NO+1 where ASN_TYPE=?"_s).bind(name).exec();
    try {
        SqlQuery(sys_.venueDb, u"update AutoSerialNo set ASN_NO=ASN_NO+1 where ASN_TYPE=?"_s).bind(name).exec();
        ADD_FAILURE() << "the locked row was written";
    } catch (const DbError& e) {
        EXPECT_EQ(e.fault(), DbFault::Busy) << e.text().toStdString();
        EXPECT_TRUE(sys_.venueDb.isOpen());
    }
    holding.commit();
    SqlQuery(sys_.venueDb, u"delete from AutoSerialNo where ASN_TYPE=?"_s).bind(name).exec();
}
