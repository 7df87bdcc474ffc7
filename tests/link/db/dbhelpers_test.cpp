/*
 * Checks the database helpers against a fresh TestStation per test: reading the version and
 * business date with their fallbacks, reading the server time and syncing the clock to it,
 * per-name serial counters, rebuilding the connection with its prompter messages, switching
 * between the training and live databases, and the repeatable schema upgrade. Each test changes
 * the station's parameters, connection or tables, calls one helper, and checks its result, the sys
 * fields and the texts the prompter recorded.
 */
#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

// With no version row the helper returns 600; once the row holds the text "812", it returns that
// text as the number 812.
TEST(DbVersion, MissingRowMeans600) {
    TestStation station;
    EXPECT_EQ(DbVersion(station.sys()), 600);
    station.setSysPara(u"收银系统版本号"_s, u"812"_s);
    EXPECT_EQ(DbVersion(station.sys()), 812);
}

TEST(BusinessDate, ComesFromTheVenueOrTheLocalClock) {
    TestStation station;
    // With no date parameter the result is the station clock's date, which these expectations put
    // at 2026-03-14.
    EXPECT_EQ(BusinessDate(station.sys()), u"2026-03-14"_s);
    station.setSysPara(u"系统日期"_s, u"2026-03-13"_s);
    EXPECT_EQ(BusinessDate(station.sys()), u"2026-03-13"_s);
    // With the database closed, BusinessDate falls back to the clock's date. The empty prompter
    // list shows that this fallback shows no message.
    station.db().close();
    EXPECT_EQ(BusinessDate(station.sys()), u"2026-03-14"_s);
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

TEST(ServerNow, ReadsTheServerClockAndSyncsTheStation) {
    TestStation station;
    const QDateTime serverTime(QDate(2026, 3, 14), QTime(21, 0, 5, 250));
    // The time set here, 250 ms included, is what ServerNow must return and what SyncClockToServer
    // must pass to the clock's system-time setter.
    station.clock().set(serverTime);
    EXPECT_EQ(ServerNow(station.sys()), serverTime);
    SyncClockToServer(station.sys());
    EXPECT_EQ(station.clock().lastSystemTimeSet(), serverTime);
    station.db().close();
    // Unlike BusinessDate, ServerNow has no local fallback: on a closed connection it throws
    // DbError.
    EXPECT_THROW(ServerNow(station.sys()), DbError);
}

TEST(NextSerialNo, CountsFromOnePerName) {
    TestStation station;
    // An empty name gives 0 and creates no counter row; the count of 3 at the end covers only DBD,
    // the second name and "it's".
    EXPECT_EQ(NextSerialNo(station.sys(), QString()), 0);
    EXPECT_EQ(NextSerialNo(station.sys(), u"DBD"_s), 1);
    EXPECT_EQ(NextSerialNo(station.sys(), u"DBD"_s), 2);
    EXPECT_EQ(NextSerialNo(station.sys(), u"退单"_s), 1);
    // A quote in the name is just a character of the name.
    EXPECT_EQ(NextSerialNo(station.sys(), u"it's"_s), 1);
    EXPECT_EQ(NextSerialNo(station.sys(), u"it's"_s), 2);
    EXPECT_EQ(station.scalar(u"select count(*) from AutoSerialNo"_s).toInt(), 3);
}

TEST(NextSerialNo, JoinsAnOpenTransaction) {
    TestStation station;
    {
        // NextSerialNo runs inside the caller's open transaction rather than committing on its
        // own. Dropping tx without commit undoes the increment, so the next call gets 1 again.
        Transaction tx(station.db());
        EXPECT_EQ(NextSerialNo(station.sys(), u"DBD"_s), 1);
        // rolled back with the outer transaction
    }
    EXPECT_EQ(NextSerialNo(station.sys(), u"DBD"_s), 1);
}

TEST(Reconnection, RebuildReopensAndSaysSo) {
    TestStation station(TestStation::Storage::File);
    station.db().close();
    // RebuildConnection reopens the file database, and the prompter gets exactly one text, the
    // recovery message.
    station.sys().MainServerIp = u"127.0.0.1"_s;
    RebuildConnection(station.sys());
    EXPECT_TRUE(station.db().isOpen());
    EXPECT_EQ(station.prompter().texts, QStringList{u"网络数据已恢复连接!"_s});
}

TEST(Reconnection, FailureLeavesTheConnectionClosedWithAMessage) {
    TestStation station(TestStation::Storage::File);
    // Pointing the embedded path at a file that does not exist makes the reopen fail. The
    // connection stays closed and exactly one failure text is shown.
    station.sys().EmbeddedDbPath = station.dir() + u"/missing.db"_s;
    RebuildConnection(station.sys());
    EXPECT_FALSE(station.db().isOpen());
    EXPECT_EQ(station.prompter().texts,
              QStringList{u"连接网络数据库失败，有部分功能暂时不能使用!"_s});
}

TEST(Reconnection, SqlServerStringIsBuiltFromTheAnnouncedHost) {
    TestStation station;
    TSysset& sys = station.sys();
    // An empty embedded path sends RebuildConnection down the SQL Server branch. It builds the
    // string from MainServerIp, DbName, the user "SQL" and DbPassword, and copies the host into
    // DbHost even though the open then fails.
    sys.EmbeddedDbPath.clear();
    sys.MainServerIp = u"127.0.0.1"_s;
    sys.DbName = u"oksys"_s;
    // The carriage return in the password has to come out in the connection string exactly as
    // BuildConnectionString renders the same value.
    sys.DbPassword = u"pw\rbar"_s;
    sys.Odbc.port = 1;  // nothing listens there: the open fails at once
    sys.Odbc.loginTimeoutSeconds = 2;
    RebuildConnection(sys);
    EXPECT_EQ(sys.venueDb.connectionString(),
              BuildConnectionString(u"127.0.0.1"_s, u"oksys"_s, u"SQL"_s, u"pw\rbar"_s));
    EXPECT_EQ(sys.DbHost, u"127.0.0.1"_s);
    EXPECT_FALSE(sys.venueDb.isOpen());
    EXPECT_EQ(station.prompter().texts,
              QStringList{u"连接网络数据库失败，有部分功能暂时不能使用!"_s});
}

TEST(TrainingDb, SwitchesOnlyWhenAllowedAndFlagsFollow) {
    TestStation station(TestStation::Storage::File);
    TSysset& sys = station.sys();
    // Both switches do nothing here: training is not enabled, and the station is not yet in
    // training.
    UseTrainingDb(sys);  // not enabled: nothing happens
    EXPECT_FALSE(sys.UsingTrainingDb);
    UseLiveDb(sys);      // not in training: nothing happens
    EXPECT_TRUE(sys.venueDb.isOpen());

    sys.TrainingDbEnabled = true;
    // A DbHost of "." survives the switch to training unchanged.
    sys.DbHost = u"."_s;
    UseTrainingDb(sys);
    EXPECT_TRUE(sys.UsingTrainingDb);
    EXPECT_EQ(sys.DbHost, u"."_s);
    UseLiveDb(sys);
    EXPECT_FALSE(sys.UsingTrainingDb);
    EXPECT_TRUE(sys.venueDb.isOpen());

    // The flag changes even when the database cannot be opened.
    sys.EmbeddedDbPath = station.dir() + u"/missing.db"_s;
    UseTrainingDb(sys);
    EXPECT_TRUE(sys.UsingTrainingDb);
    EXPECT_FALSE(sys.venueDb.isOpen());
    EXPECT_EQ(station.prompter().texts,
              QStringList{u"连接网络数据库失败，有部分功能暂时不能使用!"_s});
}

TEST(EnsureSchema, AddsTheInputGroupCountWhereMissing) {
    TestStation station;
    // His_Folio is rebuilt without F_InputGroupCount and holds one row. The upgrade must add the
    // column and give that existing row 0.
    station.exec(u"drop table His_Folio"_s);
    station.exec(u"create table His_Folio (F_ID integer, F_Quantity numeric)"_s);
    station.exec(u"insert into His_Folio (F_ID, F_Quantity) values (1, 2)"_s);
    EnsureSchema(station.sys());
    EnsureSchema(station.sys());  // a second run changes nothing
    EXPECT_EQ(station.scalar(u"select F_InputGroupCount from His_Folio where F_ID=1"_s).toInt(), 0);
    // Folio, left as the station built it, must also end with exactly one F_InputGroupCount column
    // after two runs.
    EXPECT_EQ(station.scalar(u"select count(*) from pragma_table_info('Folio') "
                             u"where name='F_InputGroupCount'"_s).toInt(), 1);
}
