/*
 * Checks the demo venue that admin::LoadDemoVenue seeds and the admin tool's demo commands that
 * seed a file and report on it. The DemoVenue fixture loads the demo data into a fresh in-memory
 * TestStation at the station clock's time with default scrambler keys; each test then queries it
 * with SQL and holds it to rules other modules rely on: rooms and their states, one bill per room
 * per business day, print point coverage, stored passwords, card numbers, bill totals, serial
 * counters and stock documents. The DemoCommands tests run the tool in-process on files in a
 * temporary folder and start a separate station on the result.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "admin/admincommand.h"
#include "admin/democommands.h"
#include "dispatch/runnercheck.h"
#include "platform/cardreader/m1reader.h"
#include "link/net/datagramserver.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/net/codecs.h"
#include "startup/startupsequence.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

// A fresh venue with the demo data, seeded at the test station's clock (2026-03-14 20:30).
class DemoVenue : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
    // half-seeded venue.
    void SetUp() override {
        ASSERT_NO_THROW(admin::LoadDemoVenue(station.db(), station.clock().now(), ScramblerKeys{}));
    }
    // An invalid scalar, from no row or a failed query, becomes 0.
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return station.scalar(sql, values).toInt();
    }
    // Unlike the station helpers this throws DbError out of the test on a bad query; each value is
    // trimmed of surrounding spaces before it is compared with the literals.
    QStringList column(const QString& sql) {
        QStringList values;
        SqlQuery q(station.db(), sql);
        q.exec();
        while (q.next()) values << q.value(0).toString().trimmed();
        return values;
    }

    // Googletest builds a fresh fixture for each test, so every test gets its own in-memory venue.
    TestStation station;
};

TEST_F(DemoVenue, HasFortyRoomsInThreeRegionsInEveryState) {
    // The region counts below add up to the same total: 14 + 10 + 16 = 40.
    EXPECT_EQ(count(u"select count(*) from OK_Room"_s), 40);
    EXPECT_EQ(column(u"select RR.RR_Name || ':' || count(*) from OK_Room R join RoomRegion RR "
                     u"on R.RR_ID=RR.RR_ID group by RR.RR_ID order by RR.RR_ID"_s),
              (QStringList{u"一楼包房:14"_s, u"二楼贵宾区:10"_s, u"大厅:16"_s}));
    // Bills by state add up to 18 + 1 + 4 + 3 = 26; the rooms without a bill add up to 8 + 1 + 3 +
    // 2 = 14, and 40 - 14 = 26, which agrees with at most one bill per room. The 18 in state 'I'
    // is the "open rooms 18" that demo status reports further down.
    EXPECT_EQ(column(u"select MT_State || count(*) from Master group by MT_State order by MT_State"_s),
              (QStringList{u"I18"_s, u"L1"_s, u"R4"_s, u"S3"_s}));
    // Rooms without a bill of the day: empty, guest being led, cleaning, merged, repair.
    EXPECT_EQ(column(u"select R_Flag || ':' || count(*) from OK_Room where R_No not in "
                     u"(select R_No from Master) group by R_Flag order by R_Flag"_s),
              (QStringList{u"0:8"_s, u"1:1"_s, u"4:3"_s, u"6:2"_s}));
    // Exactly one room is marked with R_IfBad.
    EXPECT_EQ(count(u"select count(*) from OK_Room where R_IfBad=1"_s), 1);
    // Pay-first and pay-later rooms are both open.
    EXPECT_EQ(count(u"select count(distinct MT_SettleMode) from Master where MT_State='I'"_s), 2);
}

TEST_F(DemoVenue, EveryBillBelongsToTheBusinessDayAndEachRoomHasAtMostOne) {
    // Compared as QVariant strings, so the stored system date must be exactly the clock's day in
    // yyyy-MM-dd text.
    EXPECT_EQ(station.scalar(u"select SP_Value from OK_SysPara where SP_Name=?"_s, {u"系统日期"_s}),
              QVariant(u"2026-03-14"_s));
    EXPECT_GE(count(u"select SP_Value from OK_SysPara where SP_Name=?"_s, {u"收银系统版本号"_s}),
              kRequiredDbVersion);
    // SQLite compares these columns with the literals as text, so the stored dates must use the
    // same form.
    EXPECT_EQ(count(u"select count(*) from Master where MT_Date<>'2026-03-14'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from (select R_No from Master group by R_No having count(*)>1)"_s), 0);
    // Text comparison orders "yyyy-MM-dd hh:mm:ss" correctly because every field is fixed-width
    // and the most significant field comes first; no bill in state 'I' may start after the clock's
    // time.
    EXPECT_EQ(count(u"select count(*) from Master where MT_State='I' and MT_CheckInDateTime>'2026-03-14 20:30:00'"_s), 0);
}

TEST_F(DemoVenue, ReservationsOneStillHeldOneOverdue) {
    // Reservations with auto-cancel are split by the clock's time: a time exactly equal to it
    // falls on the <= side, counting as overdue.
    EXPECT_EQ(column(u"select R_No from Master where MT_State='R' and MT_ReserveIfAutoCancelRoom=1 "
                     u"and MT_AutoCancelTime>'2026-03-14 20:30:00'"_s),
              QStringList{u"106"_s});
    EXPECT_EQ(column(u"select R_No from Master where MT_State='R' and MT_ReserveIfAutoCancelRoom=1 "
                     u"and MT_AutoCancelTime<='2026-03-14 20:30:00'"_s),
              QStringList{u"205"_s});
}

// Every printer number the waiters can produce (print class + room location) is served by
// exactly one print point, so no order is left without a ticket.
TEST_F(DemoVenue, EveryPrinterNumberHasExactlyOnePrintPoint) {
    // PFS_SetCode holds a ';'-separated list of printer numbers; each trimmed entry is mapped to
    // every point that lists it, so a number served twice collects two point numbers.
    QHash<QString, QStringList> servedBy;
    SqlQuery points(station.db(), u"select PFS_No, PFS_SetCode from PrintFoodSet"_s);
    points.exec();
    while (points.next())
        for (const QString& printer : points.text(u"PFS_SetCode"_s).split(u';'))
            servedBy[printer.trimmed()] << points.text(u"PFS_No"_s);
    // A printer number is the print class text followed directly by the room's print location;
    // with 3 classes and 3 locations all 9 pairs are checked.
    const QStringList classes = column(u"select distinct FD_PrintClass from Food"_s);
    const QStringList locates = column(u"select distinct R_PrintLocate from OK_Room"_s);
    ASSERT_EQ(classes.size(), 3);
    ASSERT_EQ(locates.size(), 3);
    for (const QString& c : classes)
        for (const QString& l : locates) EXPECT_EQ(servedBy.value(c + l).size(), 1) << QString(c + l).toStdString();
    // coalesce makes an empty and a NULL print class both count as missing.
    EXPECT_EQ(count(u"select count(*) from Food where coalesce(FD_PrintClass,'')=''"_s), 0);
    // The rows already dispatched went to the point serving their printer.
    for (const QString& row : column(u"select F_OutPrintSetNo || ' ' || F_PrinterNo from Folio where F_IfPrinted=1"_s)) {
        // Each row is "point printer" joined by one space, so neither value may itself contain a
        // space.
        const QStringList parts = row.split(u' ');
        EXPECT_EQ(servedBy.value(parts.at(1)), QStringList{parts.at(0)}) << row.toStdString();
    }
}

TEST_F(DemoVenue, BarOpensWithoutPasswordKitchenAndOperatorsWithTheirs) {
    // Point '01' has no password stored at all.
    EXPECT_TRUE(station.scalar(u"select PFS_PassWord from PrintFoodSet where PFS_No='01'"_s).isNull());
    for (const admin::DemoPassword& password : admin::DemoPasswords()) {
        // Entries naming any table other than PrintFoodSet are looked up among operators by clerk
        // number.
        const bool point = QString::fromUtf16(password.table) == u"PrintFoodSet"_s;
        const QString code = station
                                 .scalar(point ? u"select PFS_PassWord from PrintFoodSet where PFS_No=?"_s
                                               : u"select PFO_PassWord from PrintFoodOperater where PFO_ClerkNo=?"_s,
                                         {QString::fromUtf16(password.key)})
                                 .toString();
        // The default keys match those SetUp seeded with; the code must decode to the plain text
        // yet differ from it, so no password is stored in plain.
        EXPECT_EQ(DecodePassword(code, ScramblerKeys{}), QString::fromUtf16(password.plain));
        EXPECT_NE(code, QString::fromUtf16(password.plain));
    }
    // Runners with and without the carrying right; operators with different rights.
    EXPECT_GE(count(u"select count(*) from Clerk where C_Rights_TransFood=1 and C_CardNo<>''"_s), 3);
    EXPECT_EQ(count(u"select count(*) from Clerk where C_Rights_TransFood=0"_s), 1);
    EXPECT_EQ(count(u"select count(*) from PrintFoodOperater where PFO_Right_06=1"_s), 3);
}

// The cards the README names are tapped as numbers; the readers hand the station ten
// digits, and that is what the demo's runners and staff must carry.
TEST_F(DemoVenue, CardsAreStoredAsTheReadersGiveThem) {
    // Each tapped number passes through M1Reader::CardNumberFromSerial, the readers' own
    // conversion, before CheckRunnerClerk; the expected runner number is empty for refused cards.
    struct Case {
        quint32 tapped;
        RunnerVerdict::Outcome outcome;
        const char16_t* runner;
    };
    const Case cases[] = {{10001, RunnerVerdict::Outcome::Accepted, u"C001"},
                          {10005, RunnerVerdict::Outcome::Accepted, u"C005"},
                          {10003, RunnerVerdict::Outcome::NoCarryRight, u""},
                          {10009, RunnerVerdict::Outcome::UnknownCard, u""}};
    for (const Case& c : cases) {
        const RunnerVerdict verdict = CheckRunnerClerk(station.sys(), M1Reader::CardNumberFromSerial(c.tapped), Money());
        EXPECT_EQ(verdict.outcome, c.outcome) << c.tapped;
        EXPECT_EQ(verdict.runnerNo, QString::fromUtf16(c.runner)) << c.tapped;
    }
    // Card numbers of clerks and of RS_DangAn must all be ten characters long; a NULL DA_CardId is
    // allowed.
    EXPECT_EQ(count(u"select count(*) from Clerk where length(C_CardNo)<>10"_s), 0);
    EXPECT_EQ(count(u"select count(*) from RS_DangAn where DA_CardId is not null and length(DA_CardId)<>10"_s), 0);
}

// "报表打印" (module 03) has designs to list: each one registered has its design file,
// which the demo script stores.
TEST_F(DemoVenue, ReportPrintingHasRegisteredDesigns) {
    // Module '03' must list exactly these designs, in order.
    SqlQuery q(station.db(), u"select RD_No from Sys_ModuleReports where SM_No='03' order by RD_No"_s);
    q.exec();
    QStringList registered;
    while (q.next()) registered << q.text(u"RD_No"_s);
    EXPECT_EQ(registered, (QStringList{u"11003"_s, u"11004"_s}));
    for (const QString& no : registered)
        EXPECT_TRUE(QFile::exists(QStringLiteral(SERVORA_SOURCE_DIR "/db/designs/") + no + u".json"_s)) << no.toStdString();
}

TEST_F(DemoVenue, BillsAndCountersAgreeWithTheRowsAlreadyEntered) {
    // A bill's food money equals price times quantity over its 'N' rows that are not pack
    // children, e.g. rows of 2 x 15 and 1 x 8 give 38. coalesce turns an empty sum into 0;
    // comparing with NULL would yield NULL and hide a wrong bill.
    EXPECT_EQ(count(u"select count(*) from Master M where MT_FoodMoney <> (select coalesce(sum(F_Price*F_Quantity),0) "
                    u"from Folio F where F.MT_ID=M.MT_ID and F_Flag='N' and F_IfPackChild=0)"_s),
              0);
    // Paid money sums F_Price alone over the 'P' rows, with no quantity.
    EXPECT_EQ(count(u"select count(*) from Master M where MT_PayedMoney <> (select coalesce(sum(F_Price),0) "
                    u"from Folio F where F.MT_ID=M.MT_ID and F_Flag='P')"_s),
              0);
    // Counters continue after the ids in use.
    EXPECT_EQ(count(u"select ASN_NO from AutoSerialNo where ASN_TYPE='INPUTGROUPID'"_s),
              count(u"select max(F_InputGroupID) from Folio"_s));
    // Each counter must equal the largest id in use, not exceed it.
    EXPECT_EQ(count(u"select ASN_NO from AutoSerialNo where ASN_TYPE='DJ_ID'"_s), count(u"select max(DJ_ID) from CK_DanJu"_s));
    EXPECT_EQ(count(u"select ASN_NO from AutoSerialNo where ASN_TYPE='DJMX_ID'"_s),
              count(u"select max(DJMX_ID) from CK_DanJuMingXi"_s));
    // The print group counter is kept per point and day, its ASN_TYPE joining the prefix, point
    // '01' and the date; the cast makes max compare numbers, since as text "9" would beat "10".
    EXPECT_EQ(count(u"select ASN_NO from AutoSerialNo_PrintID where ASN_TYPE='PRINTGROUPID012026-03-14'"_s),
              count(u"select max(cast(F_PrintGroupID as integer)) from Folio where F_OutPrintSetNo='01'"_s));
}

TEST_F(DemoVenue, StockDocumentsAreNumberedByTheirDate) {
    // Each DJ_No is two letters, the document date as yyyyMMdd and a three-digit sequence,
    // matching DJ_DanJuRiQi; ordering by DJ_ID also fixes the order the demo inserted them.
    EXPECT_EQ(column(u"select DJ_No || ' ' || DJ_DanJuRiQi from CK_DanJu order by DJ_ID"_s),
              (QStringList{u"DB20260311001 2026-03-11"_s, u"DB20260313001 2026-03-13"_s,
                           u"PD20260312001 2026-03-12"_s, u"PD20260314001 2026-03-14"_s,
                           u"RK20260304001 2026-03-04"_s, u"RK20260308001 2026-03-08"_s,
                           u"DB20260306001 2026-03-06"_s, u"DB20260310001 2026-03-10"_s,
                           u"XS20260311001 2026-03-11"_s, u"XS20260312001 2026-03-12"_s,
                           u"XS20260313001 2026-03-13"_s}));
    // substr(DJ_No,1,10) is the letters and the date; every such prefix needs a MasterAndBillNo
    // row with MB_No 1, as each sequence here is 001.
    EXPECT_EQ(count(u"select count(*) from CK_DanJu D where not exists (select 1 from MasterAndBillNo "
                    u"where MB_Type=substr(D.DJ_No,1,10) and MB_No=1)"_s),
              0);
    // Every stock document has at least one detail line.
    EXPECT_EQ(count(u"select count(*) from CK_DanJu D where not exists "
                    u"(select 1 from CK_DanJuMingXi L where L.DJ_ID=D.DJ_ID)"_s),
              0);
    EXPECT_EQ(station.scalar(u"select CKCS_Value from CK_CanShu where CKCS_Name=?"_s, {u"结转日期"_s}),
              QVariant(u"2026-02-28"_s));
}

TEST_F(DemoVenue, IsNeverLoadedTwice) {
    // A second load must throw DbError and leave the rooms and the system date parameter as they
    // were; only these two tables are checked.
    EXPECT_THROW(admin::LoadDemoVenue(station.db(), station.clock().now(), ScramblerKeys{}), DbError);
    EXPECT_EQ(count(u"select count(*) from OK_Room"_s), 40);
    EXPECT_EQ(count(u"select count(*) from OK_SysPara where SP_Name=?"_s, {u"系统日期"_s}), 1);
}

struct Result {
    int code;
    QString out;
    QString err;
};

// The function shares its name with the admin namespace, yet admin::RunAdmin inside still means
// the namespace, because a name followed by :: is looked up only among namespaces, types and
// templates.
Result admin(const QTemporaryDir& dir, const QStringList& args) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = admin::RunAdmin(args, dir.path(), outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {code, out, err};
}

TEST(DemoCommands, SeedMakesAVenueTheStationStartsOnAndStatusCountsIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo.db"_s);
    // Seed creates the file itself; no schema init comes first.
    const Result seeded = admin(dir, {u"demo"_s, u"seed"_s, path});
    ASSERT_EQ(seeded.code, admin::ExitOk) << seeded.err.toStdString();

    TestStation station;
    DatagramServer udpMain(station.sys());
    EXPECT_TRUE(RunStartup(station.sys(), udpMain, StartupOptions{dir.path(), path, {}, {}}))
        << station.prompter().texts.join(u" | "_s).toStdString();

    const Result status = admin(dir, {u"demo"_s, u"status"_s, path});
    ASSERT_EQ(status.code, admin::ExitOk) << status.err.toStdString();
    // Status lists pending and printed counts per point; the totals line must agree with them: 1 +
    // 0 = 1 pending and 8 + 4 = 12 printed.
    EXPECT_TRUE(status.out.contains(u"point 01 吧台: pending 1, printed 8\n"_s)) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(u"point 02 厨房: pending 0, printed 4\n"_s)) << status.out.toStdString();
    EXPECT_TRUE(status.out.contains(u"all: pending 1, printed 12, print groups 10, returns 3, open rooms 18"_s))
        << status.out.toStdString();

    // A second seed leaves the venue as it is.
    const Result again = admin(dir, {u"demo"_s, u"seed"_s, path});
    // Seeding over an existing file fails and leaves that file in place.
    EXPECT_EQ(again.code, admin::ExitFailed);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(DemoCommands, SeedFillsAnEmptyVenueMadeBySchemaInit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"venue.db"_s);
    // Seed also accepts an empty venue made by schema init, not only a new path.
    ASSERT_EQ(admin(dir, {u"schema"_s, u"init"_s, path}).code, admin::ExitOk);
    const Result seeded = admin(dir, {u"demo"_s, u"seed"_s, path});
    ASSERT_EQ(seeded.code, admin::ExitOk) << seeded.err.toStdString();
    const Result status = admin(dir, {u"demo"_s, u"status"_s, path});
    EXPECT_TRUE(status.out.contains(u"open rooms 18"_s)) << status.out.toStdString();
}

TEST(DemoCommands, StatusNeverCreatesAFileAndBadUseIsRefused) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(u"missing.db"_s);
    // Status on a missing file must fail without creating it, which opening an SQLite path would
    // do by default.
    EXPECT_EQ(admin(dir, {u"demo"_s, u"status"_s, missing}).code, admin::ExitFailed);
    EXPECT_FALSE(QFileInfo::exists(missing));
    // A seed without a path and an unknown demo subcommand are both usage errors.
    EXPECT_EQ(admin(dir, {u"demo"_s, u"seed"_s}).code, admin::ExitUsage);
    EXPECT_EQ(admin(dir, {u"demo"_s, u"grow"_s, missing}).code, admin::ExitUsage);
    // A failed seed into a folder that does not exist leaves nothing behind.
    const QString nowhere = dir.filePath(u"no/such/folder/demo.db"_s);
    // The seed fails because the folder is missing, and no file may be left at that path.
    EXPECT_EQ(admin(dir, {u"demo"_s, u"seed"_s, nowhere}).code, admin::ExitFailed);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

}  // namespace
