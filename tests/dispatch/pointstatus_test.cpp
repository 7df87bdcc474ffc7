#include <gtest/gtest.h>

#include "dispatch/pointstatus.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// A venue at 2026-03-14 20:30:00 with a bar (printers 11, 12), a kitchen (31) that has
// nothing waiting, and a mix-print fruit point (11, set 1); room V01 with bill M1.
class PointStatusVenue : public ::testing::Test {
protected:
    void SetUp() override {
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_Name", u"吧台"_s}, {"PFS_SetCode", u"11;12"_s}});
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_Name", u"厨房"_s}, {"PFS_SetCode", u"31"_s}});
        st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"03"_s}, {"PFS_Name", u"水果"_s}, {"PFS_SetCode", u"11"_s},
                                      {"PFS_IfMixPrint", 1}, {"PFS_MixPrintTimes", u"1"_s}});
        st.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        st.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"I"_s}});
    }
    qint64 item(const QVariant& group, const QString& printer, const QString& inputTime,
                const QString& flag = u"N"_s) {
        st.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", group}, {"F_PrinterNo", printer},
                               {"F_Flag", flag}, {"F_FoodName", u"百威啤酒"_s}, {"F_InputTime", inputTime}});
        return st.scalar(u"select max(F_ID) from Folio"_s).toLongLong();
    }
    void printed(qint64 id, const QString& point, const QString& at, const QString& group) {
        st.exec(u"update Folio set F_IfPrinted=1, F_OutPrintSetNo=?, F_PrintTime=?, F_PrintGroupID=? where F_ID=?"_s,
                {point, at, group, id});
    }
    QList<PointStatus> read() { return ReadPointStatuses(st.sys(), ServerNow(st.sys())); }

    TestStation st;
};

}  // namespace

// Pending rows and groups per point as its mode counts them, the oldest one's age by the
// database's clock, and the newest dispatch (not the highest item) with its group number.
TEST_F(PointStatusVenue, CountsWaitingWorkAndTheLastDispatchPerPoint) {
    item(7, u"11"_s, u"2026-03-14 20:20:00"_s);
    item(7, u"12"_s, u"2026-03-14 20:20:00"_s);
    item(8, u"11"_s, u"2026-03-14 20:25:30"_s);
    item(QVariant(), u"12"_s, u"2026-03-14 20:26:00"_s);   // without an input group: a group alone
    item(9, u"31"_s, u"2026-03-14 20:10:00"_s, u"P"_s);    // a payment never waits
    item(10, u"21"_s, u"2026-03-14 19:00:00"_s);            // nobody's printer
    const qint64 early = item(5, u"11"_s, u"2026-03-14 19:50:00"_s);
    const qint64 late = item(4, u"31"_s, u"2026-03-14 19:40:00"_s);
    printed(early, u"01"_s, u"2026-03-14 20:05"_s, u"12"_s);
    const qint64 older = item(3, u"11"_s, u"2026-03-14 19:30:00"_s);
    printed(older, u"01"_s, u"2026-03-14 19:35"_s, u"11"_s);
    printed(late, u"02"_s, u"2026-03-14 19:45"_s, u"4"_s);
    st.exec(u"update Folio set F_MixPrint1=1, F_MixPrinterNo1='03', F_PrintGroupID_Mix1='6' where F_ID=?"_s, {early});

    const QList<PointStatus> points = read();
    ASSERT_EQ(points.size(), 3);
    const PointStatus& bar = points.at(0);
    EXPECT_EQ(bar.pointNo, u"01"_s);
    EXPECT_EQ(bar.pointName, u"吧台"_s);
    EXPECT_EQ(bar.pendingRows, 4);
    EXPECT_EQ(bar.pendingGroups, 3);
    EXPECT_EQ(bar.oldestPending, QDateTime(QDate(2026, 3, 14), QTime(20, 20)));
    EXPECT_EQ(bar.oldestAgeSeconds, 600);
    EXPECT_EQ(bar.lastDispatch, u"2026-03-14 20:05"_s);
    EXPECT_EQ(bar.lastPrintGroup, u"12"_s);
    EXPECT_EQ(bar.printed, 2);

    const PointStatus& kitchen = points.at(1);
    EXPECT_EQ(kitchen.pendingRows, 0);
    EXPECT_EQ(kitchen.pendingGroups, 0);
    EXPECT_FALSE(kitchen.oldestPending.isValid());
    EXPECT_EQ(kitchen.oldestAgeSeconds, -1);
    EXPECT_EQ(kitchen.lastDispatch, u"2026-03-14 19:45"_s);
    EXPECT_EQ(kitchen.lastPrintGroup, u"4"_s);

    // The mix-print point counts what is not mix-printed in its set, whatever was printed.
    const PointStatus& fruit = points.at(2);
    EXPECT_EQ(fruit.pendingRows, 3);  // group 7's and 8's items on 11, and the older one
    EXPECT_EQ(fruit.oldestAgeSeconds, 3600);
    EXPECT_EQ(fruit.lastDispatch, QString());
    EXPECT_EQ(fruit.lastPrintGroup, u"6"_s);
}

// A venue with nothing dispatched yet and a clock behind the terminals' never reports a
// negative age.
TEST_F(PointStatusVenue, NothingDispatchedAndAClockBehind) {
    item(1, u"11"_s, u"2026-03-14 20:31:00"_s);
    const QList<PointStatus> points = read();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points.at(0).pendingRows, 1);
    EXPECT_EQ(points.at(0).oldestAgeSeconds, 0);
    EXPECT_TRUE(points.at(0).lastDispatch.isEmpty());
    EXPECT_TRUE(points.at(0).lastPrintGroup.isEmpty());
}

// The venue's SQL Server gets the same statements in its own words: row limits by TOP,
// reads without locks, values bound.
TEST(PointStatusStatements, SqlServerText) {
    const SqlDialect server(DbBackend::SqlServer);
    DispatchMode mix;
    mix.mixPrint = true;
    mix.mixPrintTimes = u"2"_s;
    const QList<SqlPart> statements = {
        PointStatusStatements::pending(DispatchStatements({}, {u"11"_s}, {}, server)),
        PointStatusStatements::lastDispatch({}, u"01"_s, server),
        PointStatusStatements::lastDispatch(mix, u"03"_s, server),
    };
    for (const SqlPart& s : statements) {
        SCOPED_TRACE(s.text.toStdString());
        EXPECT_FALSE(s.text.contains(u"LIMIT"_s));
        EXPECT_TRUE(s.text.contains(u"WITH(NOLOCK)"_s));
        EXPECT_EQ(s.values.size(), 1);
    }
    EXPECT_TRUE(statements.at(0).text.contains(u"Count(Distinct F.F_InputGroupID) InputGroups"_s));
    EXPECT_TRUE(statements.at(1).text.startsWith(u"Select TOP 1 F_PrintTime PrintTime"_s));
    EXPECT_TRUE(statements.at(2).text.contains(u"Where (F_MixPrinterNo2=?) And (F_MixPrint2=1)"_s));
}

// Against a real venue server, when SERVORA_TEST_MSSQL names one (ODBC string): every print
// point's status reads without error.
TEST(PointStatusSqlServer, ReadsEveryPrintPoint) {
    const QString odbc = qEnvironmentVariable("SERVORA_TEST_MSSQL");
    if (odbc.isEmpty()) GTEST_SKIP() << "SERVORA_TEST_MSSQL is not set";
    TestStation st;
    st.db().close();
    st.db().useOdbcString(odbc);
    QString error;
    ASSERT_TRUE(st.db().open(&error)) << error.toStdString();
    const qint64 points = [&] {
        SqlQuery q(st.db(), u"Select Count(*) n From PrintFoodSet"_s);
        q.exec();
        return q.next() ? q.value(u"n"_s).toLongLong() : -1;
    }();
    const QList<PointStatus> status = ReadPointStatuses(st.sys(), ServerNow(st.sys()));
    EXPECT_EQ(status.size(), points);
    for (const PointStatus& p : status) EXPECT_GE(p.pendingRows, p.pendingGroups > 0 ? 1 : 0);
}
