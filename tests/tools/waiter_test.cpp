/*
 * Exercises the waiter simulator. WaiterTerminal writes orders, payments and returns straight into
 * a test station's database, and the tests read the tables back to check the bookkeeping.
 * smallVenue seeds each fixture with rooms, bills, menu items, a set menu, pay ways and the
 * INPUTGROUPID counter, which entries draw group numbers from. A seed fixes the terminal's
 * choices, so equal seeds replay the same entries. ParseWaiterOptions is tested against
 * command-line cases, and the simulator binary is run against a demo venue.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

#include "admin/democommands.h"
#include "link/db/connection.h"
#include "link/db/embeddedvenue.h"
#include "link/db/query.h"
#include "platform/core/clock.h"
#include "platform/core/waitms.h"
#include "sim/waiteroptions.h"
#include "sim/waiterterminal.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::sim::WaiterEvent;
using servora::sim::WaiterTerminal;
using servora::testing::TestStation;

namespace {

// A small venue: a pay-later room upstairs (location 1) and a pay-first hall table
// (location 3), both open today; a room open yesterday and a checked-out one that must
// never get orders; three printable items, one out of stock, one without a print class,
// a set menu of two components, one pay way.
void smallVenue(TestStation& s) {
    // The order tests expect orders only on bills whose MT_Date equals this system date, which is
    // why M3, dated a day earlier, gets none.
    s.setSysPara(u"系统日期"_s, u"2026-03-14"_s);
    // R_PrintLocate is the second half of a printer number. An item of print class 1 ordered in
    // room 101 (locate 1) goes to printer 11; in 台01 (locate 3) it goes to printer 13.
    s.exec(u"insert into OK_Room (R_No, R_PrintLocate) values ('101','1'),('台01','3'),('102','1'),('103','1')"_s);
    // Only M1 and M2 are open (MT_State I) on the system date, and M4 is checked out (O). M1
    // settles later (MT_SettleMode 0) and M2 first (1); the payment test expects only M2 to be
    // collected.
    s.exec(u"insert into Master (MT_ID, R_No, MT_Date, MT_State, MT_SettleMode, MT_LowLimitMoney) values "
           u"('M1','101','2026-03-14','I',0,300), ('M2','台01','2026-03-14','I',1,0), "
           u"('M3','102','2026-03-13','I',0,0), ('M4','103','2026-03-14','O',0,0)"_s);
    // Item 4 has FD_IfUsed 0 and item 5 a NULL print class, so neither may be ordered; item 9 is
    // the set menu.
    s.exec(u"insert into Food (FD_No, FD_Name, FD_Monad, FD_Price1, FD_IfUsed, FD_PrintClass) values "
           u"('1','百威啤酒','瓶',25,1,'1'), ('2','果盘','盘',88,1,'2'), ('3','爆米花','份',28,1,'3'), "
           u"('4','轩尼诗','瓶',1280,0,'1'), ('5','包房费','小时',100,1,NULL), ('9','欢唱套餐','套',268,1,'1')"_s);
    // Set 9 consists of six of item 1 and one of item 3. Each ordered set must be followed by
    // these two component rows.
    s.exec(u"insert into FoodPackage (FP_PackNo, FP_FoodNo, FP_Quantity) values ('9','1',6), ('9','3',1)"_s);
    // The payment test expects pay way 3: its name on the payment row and its amount in
    // MT_PayMoney3.
    s.exec(u"insert into PayWay (PW_No, PW_NotSum, PW_Name) values ('3',0,'微信'), ('9',1,'挂账')"_s);
    s.exec(u"insert into RS_DangAn (DA_ID, DA_XingMing, DA_RenShiZhuangTai) values ('D1','赵敏',0), ('D2','离职',1)"_s);
    // The counter starts at 100, so the first entry of any kind gets group 101.
    s.exec(u"insert into AutoSerialNo (ASN_TYPE, ASN_NO) values ('INPUTGROUPID', 100)"_s);
}

// Runs sql with values bound to its placeholders in order. Every row comes back as strings, one
// per selected column, and no rows gives an empty list.
QList<QStringList> rows(TestStation& s, const QString& sql, std::initializer_list<QVariant> values = {}) {
    QList<QStringList> result;
    SqlQuery q(s.db(), sql);
    for (const QVariant& v : values) q.bind(v);
    q.exec();
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i).toString();
        result << row;
    }
    return result;
}

// Each test gets its own TestStation seeded by smallVenue, so counters and tables start fresh.
class Waiter : public ::testing::Test {
protected:
    void SetUp() override { smallVenue(station); }
    TestStation station;
};

// With seed 11, forty orders take counter values 101 to 140 in turn. Every row of an order shares
// its bill and group, and F_InputGroupCount equals the group's row count: one set with its two
// components gives 3 on each row. No order row carries the P flag that payment rows use.
TEST_F(Waiter, RowsOfOneOrderShareTheirGroupAndCarryItsSize) {
    WaiterTerminal terminal(station.sys(), 11);
    int expectedGroup = 100;
    for (int i = 0; i < 40; ++i) {
        const WaiterEvent order = terminal.enterOrder();
        ASSERT_EQ(order.kind, WaiterEvent::Kind::Order);
        EXPECT_EQ(order.inputGroupId, ++expectedGroup);  // from the venue counter
        const auto entered = rows(station, u"select MT_ID, F_InputGroupCount, F_Flag from Folio "
                                           u"where F_InputGroupID=? order by F_ID"_s, {order.inputGroupId});
        ASSERT_EQ(entered.size(), order.rows.size());
        for (const QStringList& row : entered) {
            EXPECT_EQ(row.at(0), order.masterId);
            EXPECT_EQ(row.at(1).toInt(), entered.size());
            EXPECT_NE(row.at(2), u"P"_s);
        }
    }
    EXPECT_EQ(station.scalar(u"select ASN_NO from AutoSerialNo where ASN_TYPE='INPUTGROUPID'"_s).toInt(), 140);
    // Only today's open bills get orders.
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where MT_ID not in ('M1','M2')"_s).toInt(), 0);
    // Both eligible bills receive orders over these forty.
    EXPECT_EQ(station.scalar(u"select count(distinct MT_ID) from Folio"_s).toInt(), 2);
}

TEST_F(Waiter, PrinterNumbersComeFromTheMenuAndTheRoom) {
    WaiterTerminal terminal(station.sys(), 5);
    for (int i = 0; i < 40; ++i) terminal.enterOrder();
    // More rows than orders means some orders carry several rows, so the checks below also cover
    // multi-row orders.
    EXPECT_GT(station.scalar(u"select count(*) from Folio"_s).toInt(), 40);
    // F_PrinterNo must be the item's FD_PrintClass followed by the room's R_PrintLocate. For
    // example, item 2 in room 101 gives 21.
    EXPECT_EQ(station.scalar(u"select count(*) from Folio F join Master M on M.MT_ID=F.MT_ID "
                             u"join OK_Room R on R.R_No=M.R_No join Food D on D.FD_No=F.FD_No "
                             u"where F.F_PrinterNo <> D.FD_PrintClass || R.R_PrintLocate"_s)
                  .toInt(),
              0);
    // Items out of stock or without a print class are never ordered.
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where FD_No in ('4','5')"_s).toInt(), 0);
    // The names, units and prices are the menu's.
    EXPECT_EQ(station.scalar(u"select count(*) from Folio F join Food D on D.FD_No=F.FD_No "
                             u"where F.F_FoodName<>D.FD_Name or F.F_Monad<>D.FD_Monad or "
                             u"(F.F_IfPackChild=0 and F.F_Price<>D.FD_Price1)"_s)
                  .toInt(),
              0);
}

// A set's own row must be followed directly by item 1 ×6 and item 3 ×1, both priced 0, marked
// F_IfPackChild 1 and carrying F_ParentFoodNo 9.
TEST_F(Waiter, SetMenusArriveAsTheirRowFollowedByTheirComponents) {
    WaiterTerminal terminal(station.sys(), 3);
    int packages = 0;
    for (int i = 0; i < 60; ++i) {
        const WaiterEvent order = terminal.enterOrder();
        const auto entered = rows(station, u"select FD_No, F_IfPack, F_IfPackChild, F_ParentFoodNo, F_Price, "
                                           u"F_Quantity from Folio where F_InputGroupID=? order by F_ID"_s,
                                  {order.inputGroupId});
        for (qsizetype r = 0; r < entered.size(); ++r) {
            if (entered[r][1] != u"1"_s) continue;
            ++packages;
            // Guards the two indexed reads below, so a set row at the end of a group fails the
            // test instead of reading past the list.
            ASSERT_LE(r + 2, entered.size() - 1);
            EXPECT_EQ(entered[r][0], u"9"_s);
            EXPECT_EQ(entered[r + 1], (QStringList{u"1"_s, u"0"_s, u"1"_s, u"9"_s, u"0"_s, u"6"_s}));
            EXPECT_EQ(entered[r + 2], (QStringList{u"3"_s, u"0"_s, u"1"_s, u"9"_s, u"0"_s, u"1"_s}));
        }
    }
    EXPECT_GT(packages, 0);
    // Exactly two component rows per set, so no component row appears outside a set.
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where F_IfPackChild=1"_s).toInt(), 2 * packages);
}

// MT_FoodMoney must equal the price × quantity sum of the bill's N rows, and MT_FreeMoney that of
// its F rows. Components are left out of both sums, so one set plus one item 1 counts 268 + 25 =
// 293.
TEST_F(Waiter, OrdersAddToTheBill) {
    WaiterTerminal terminal(station.sys(), 8);
    for (int i = 0; i < 20; ++i) terminal.enterOrder();
    EXPECT_EQ(station.scalar(u"select count(*) from Master M where MT_FoodMoney <> (select coalesce(sum(F_Price*F_Quantity),0) "
                             u"from Folio F where F.MT_ID=M.MT_ID and F_Flag='N' and F_IfPackChild=0)"_s)
                  .toInt(),
              0);
    EXPECT_EQ(station.scalar(u"select count(*) from Master M where MT_FreeMoney <> (select coalesce(sum(F_Price*F_Quantity),0) "
                             u"from Folio F where F.MT_ID=M.MT_ID and F_Flag='F' and F_IfPackChild=0)"_s)
                  .toInt(),
              0);
}

TEST_F(Waiter, PaymentsSettleOnlyPayFirstRooms) {
    WaiterTerminal terminal(station.sys(), 1);
    // With no rows on any bill there is nothing to collect, so the terminal idles.
    EXPECT_EQ(terminal.enterPayment().kind, WaiterEvent::Kind::Idle);  // nothing to pay yet
    // M1 owes 50 but settles later. M2 owes 25 × 2 + 28 = 78, plus a zero-priced row that the
    // update below turns into a component.
    station.exec(u"insert into Folio (MT_ID, FD_No, F_FoodName, F_Flag, F_Price, F_Quantity, F_InputGroupID) values "
                 u"('M1','1','百威啤酒','N',25,2,7), ('M2','1','百威啤酒','N',25,2,8), "
                 u"('M2','3','爆米花','N',28,1,8), ('M2','3','爆米花','N',0,1,8)"_s);
    station.exec(u"update Folio set F_IfPackChild=1 where F_Price=0"_s);

    // The single payment collects M2's 78. It writes one P row with group 101 from the counter,
    // group count 0 and F_SettleFlag 1. Afterwards every M2 row is settled and no M1 row is.
    const WaiterEvent payment = terminal.enterPayment();
    ASSERT_EQ(payment.kind, WaiterEvent::Kind::Payment);
    EXPECT_EQ(payment.roomNo, u"台01"_s);
    EXPECT_EQ(payment.amount, Money::fromWhole(78));
    EXPECT_EQ(rows(station, u"select F_Price, FD_No, F_PayWayName, F_InputGroupID, F_InputGroupCount, F_SettleFlag "
                            u"from Folio where F_Flag='P'"_s),
              (QList<QStringList>{{u"78"_s, u"3"_s, u"微信"_s, u"101"_s, u"0"_s, u"1"_s}}));
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where MT_ID='M2' and F_SettleFlag=0"_s).toInt(), 0);
    EXPECT_EQ(station.scalar(u"select count(*) from Folio where MT_ID='M1' and F_SettleFlag=1"_s).toInt(), 0);
    // MT_PayedMoney and MT_PayMoney3 both take the 78.
    EXPECT_EQ(rows(station, u"select MT_PayedMoney, MT_PayMoney3 from Master where MT_ID='M2'"_s),
              (QList<QStringList>{{u"78"_s, u"78"_s}}));
    // Paid up: nothing more to collect.
    EXPECT_EQ(terminal.enterPayment().kind, WaiterEvent::Kind::Idle);
}

// The seeded row is 3 × 25 = 75 on M1, matching the MT_FoodMoney set below.
TEST_F(Waiter, ReturnsWriteANegativeRowAndARecordToSignOff) {
    WaiterTerminal terminal(station.sys(), 2);
    station.exec(u"insert into Folio (MT_ID, FD_No, F_FoodName, F_Monad, F_Flag, F_Price, F_Quantity, "
                 u"F_InputGroupID, F_PrinterNo, F_IfPrinted, F_Note) values "
                 u"('M1','1','百威啤酒','瓶','N',25,3,7,'11',0,'')"_s);
    // A row not yet printed (F_IfPrinted 0) is not offered for return.
    EXPECT_EQ(terminal.enterReturn().kind, WaiterEvent::Kind::Idle);  // not carried out yet
    station.exec(u"update Folio set F_IfPrinted=1"_s);
    station.exec(u"update Master set MT_FoodMoney=75 where MT_ID='M1'"_s);

    // With seed 2 the return takes back one bottle. It writes a new row with quantity -1, the
    // original price and printer, F_IfPrinted 0, group 101 and a link to row 1 in
    // F_Return_OldFolioID, plus a Folio_ReturnList record with FRL_TuiDanQianShouFlag 0. The
    // original row's F_ReturnedQuantity becomes 1, and MT_FoodMoney drops from 75 to 50.
    const WaiterEvent back = terminal.enterReturn();
    ASSERT_EQ(back.kind, WaiterEvent::Kind::Return);
    EXPECT_EQ(back.inputGroupId, 101);
    EXPECT_EQ(rows(station, u"select F_Quantity, F_Price, F_PrinterNo, F_IfPrinted, F_InputGroupID, "
                            u"F_InputGroupCount, F_Return_OldFolioID from Folio where F_ID<>1"_s),
              (QList<QStringList>{{u"-1"_s, u"25"_s, u"11"_s, u"0"_s, u"101"_s, u"0"_s, u"1"_s}}));
    EXPECT_EQ(rows(station, u"select F_ID, FRL_TuiDanShu, FRL_SysDate, FRL_ExecuteFlag, FRL_TuiDanQianShouFlag "
                            u"from Folio_ReturnList"_s),
              (QList<QStringList>{{u"1"_s, u"1"_s, u"2026-03-14"_s, u"1"_s, u"0"_s}}));
    EXPECT_EQ(station.scalar(u"select F_ReturnedQuantity from Folio where F_ID=1"_s).toInt(), 1);
    EXPECT_EQ(station.scalar(u"select MT_FoodMoney from Master where MT_ID='M1'"_s).toInt(), 50);
    // An item with a return record is not returned again by the terminal.
    EXPECT_EQ(terminal.enterReturn().kind, WaiterEvent::Kind::Idle);
}

// With every bill checked out, steps idle and neither Folio nor the counter changes, so idle steps
// use up no group numbers.
TEST_F(Waiter, WithoutOpenRoomsNothingIsEntered) {
    station.exec(u"update Master set MT_State='O'"_s);
    WaiterTerminal terminal(station.sys(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(terminal.step().kind, WaiterEvent::Kind::Idle);
    EXPECT_EQ(station.scalar(u"select count(*) from Folio"_s).toInt(), 0);
    EXPECT_EQ(station.scalar(u"select ASN_NO from AutoSerialNo where ASN_TYPE='INPUTGROUPID'"_s).toInt(), 100);
}

// Each run builds a fresh venue and marks all rows printed after every step, so returns have rows
// to act on. The described lines must match for equal seeds and differ between 42 and 43.
TEST(WaiterSeed, TheSameSeedEntersTheSameOrders) {
    auto run = [](quint32 seed) {
        TestStation station;
        smallVenue(station);
        station.exec(u"update Folio set F_IfPrinted=1"_s);
        WaiterTerminal terminal(station.sys(), seed);
        QStringList lines;
        for (int i = 0; i < 30; ++i) {
            lines << terminal.step().describe();
            station.exec(u"update Folio set F_IfPrinted=1"_s);  // a station carrying everything out
        }
        return lines;
    };
    const QStringList first = run(42);
    EXPECT_EQ(first, run(42));
    EXPECT_NE(first, run(43));
    // Over a run all three kinds of entry show up.
    const QString all = first.join(u'\n');
    EXPECT_TRUE(all.contains(u" 点单 "_s) && all.contains(u" 收款 "_s) && all.contains(u" 退单 "_s)) << all.toStdString();
}

// Defaults when an option is absent: rate 5, duration 0, no seed. Both --name value and
// --name=value forms are accepted, and a sqlite: prefix is stripped from the database. Rejected
// cases: no database, a zero or non-numeric rate, a negative duration or seed, a repeated or
// valueless --database, sqlite: with no path, and an unknown option.
TEST(WaiterOptions, CommandLineCases) {
    struct Case {
        QStringList args;
        QString database;
        double rate;
        double duration;
        bool seedGiven;
        bool ok;
    };
    const QList<Case> cases = {
        {{u"--database"_s, u"v.db"_s}, u"v.db"_s, 5, 0, false, true},
        {{u"--database=sqlite:/tmp/v.db"_s, u"--rate"_s, u"0.5"_s, u"--duration=20"_s, u"--seed"_s, u"7"_s},
         u"/tmp/v.db"_s, 0.5, 20, true, true},
        {{u"--rate"_s, u"2"_s}, {}, 2, 0, false, false},                            // no database
        {{u"--database"_s, u"v.db"_s, u"--rate"_s, u"0"_s}, u"v.db"_s, 5, 0, false, false},
        {{u"--database"_s, u"v.db"_s, u"--rate"_s, u"fast"_s}, u"v.db"_s, 5, 0, false, false},
        {{u"--database"_s, u"v.db"_s, u"--duration"_s, u"-1"_s}, u"v.db"_s, 5, 0, false, false},
        {{u"--database"_s, u"v.db"_s, u"--seed"_s, u"-3"_s}, u"v.db"_s, 5, 0, false, false},
        {{u"--database"_s, u"v.db"_s, u"--database"_s, u"w.db"_s}, u"v.db"_s, 5, 0, false, false},
        {{u"--database"_s}, {}, 5, 0, false, false},
        {{u"--database"_s, u"sqlite:"_s}, {}, 5, 0, false, false},
        {{u"--database"_s, u"v.db"_s, u"--speed"_s, u"1"_s}, u"v.db"_s, 5, 0, false, false},
    };
    for (const Case& c : cases) {
        const sim::WaiterOptions o = sim::ParseWaiterOptions(c.args);
        const std::string label = c.args.join(u' ').toStdString();
        EXPECT_EQ(o.ok(), c.ok) << label << ": " << o.error.toStdString();
        // Rejected cases check only ok(); their other fields are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(o.database, c.database) << label;
        EXPECT_EQ(o.rateSeconds, c.rate) << label;
        EXPECT_EQ(o.durationSeconds, c.duration) << label;
        EXPECT_EQ(o.seedGiven, c.seedGiven) << label;
    }
}

// The simulator as the demo runs it: against the demo venue, ending by itself or on TERM.
TEST(WaiterProcess, RunsForItsDurationAndStopsOnTerm) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"demo.db"_s);
    {
        // The inner scope closes the connection before the simulator process opens the same file.
        SystemClock clock;
        DbConnection db(clock);
        db.useSqlite(path, true);
        ASSERT_TRUE(db.open());
        CreateEmbeddedVenue(db);
        admin::LoadDemoVenue(db, clock.now(), ScramblerKeys{});
    }
    QProcess timed;
    // With seed 9 and a 1.5 s duration, the simulator must exit 0 by itself, print at least one
    // order line and report that it stopped.
    timed.start(QString::fromUtf8(SERVORA_SIM_BIN),
                {u"waiter"_s, u"--database"_s, u"sqlite:"_s + path, u"--rate"_s, u"0.2"_s,
                 u"--duration"_s, u"1.5"_s, u"--seed"_s, u"9"_s});
    ASSERT_TRUE(timed.waitForFinished(30000));
    EXPECT_EQ(timed.exitCode(), 0) << timed.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(timed.readAllStandardOutput());
    EXPECT_GE(out.count(u" 点单 房台 "_s), 1) << out.toStdString();
    EXPECT_TRUE(out.contains(u"stopped after"_s));

    QProcess endless;
    // Without --duration, and with a path lacking the sqlite: prefix, the test expects the process
    // to keep running until it is signalled.
    endless.start(QString::fromUtf8(SERVORA_SIM_BIN),
                  {u"waiter"_s, u"--database"_s, path, u"--rate"_s, u"0.2"_s});
    ASSERT_TRUE(endless.waitForStarted(10000));
    // Waits up to 250 × 20 ms = 5 s for a first order line, so SIGTERM arrives after work has
    // started.
    for (int i = 0; i < 250 && !endless.readAllStandardOutput().contains("点单"); ++i) WaitMs(20);
    ::kill(pid_t(endless.processId()), SIGTERM);
    ASSERT_TRUE(endless.waitForFinished(15000));
    // NormalExit with code 0 means TERM is handled as a stop request and the signal does not end
    // the process.
    EXPECT_EQ(endless.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(endless.exitCode(), 0);
}

}  // namespace
