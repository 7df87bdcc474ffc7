/*
 * Drives a dispatch cycle tick by tick over a fixture venue and checks what each tick prints and
 * what it writes back into the Folio rows. The venue holds an SQLite database, a recording ticket
 * canvas and a scripted confirmation presenter. The tests cover when a group counts as complete,
 * which columns each print mode marks, runner cards and the confirmation window, pausing, printer
 * failures, nested ticks, errors and a lost database link. Most tests use the fixture members
 * directly. Table-driven tests build a fresh DispatchVenue for each case so settings and rows
 * never carry over between cases.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>

#include "dispatch/dispatchcycle.h"
#include "dispatch/dispatchtime.h"
#include "dispatchvenue_fixture.h"
#include "link/db/dberror.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

using Step = ScriptedPresenter::Step;
// The minute-precision time text the tests expect in every written time column and in the
// dispatched-group info.
const QString kNow = u"2026-03-14 20:30"_s;

// Mixes the venue into a gtest fixture so each TEST_F starts from a fresh venue.
class DispatchCycleTest : public ::testing::Test, public DispatchVenue {};

}  // namespace

// What each mode writes into a dispatched group's rows.
TEST_F(DispatchCycleTest, CompleteGroupPrintsOnceAndIsMarkedForTheMode) {
    struct Case {
        const char* name;
        std::function<void(TSysset&)> setup;
        QStringList marks;  // "column=value" after the first tick
    };
    // Plain printing sets F_IfPrinted with time, group and printer. Hall pay sets F_IfPrinted and
    // the group but leaves F_IfTransed at 0. Mix printing writes the numbered F_MixPrint columns
    // chosen by MixPrintTimes and leaves F_IfPrinted at 0. At a hall dispatch point the unnumbered
    // mix columns are used instead.
    const QList<Case> cases = {
        {"printed", [](TSysset&) {},
         {u"F_IfPrinted=1"_s, u"F_PrintTime="_s + kNow, u"F_PrintGroupID=1"_s,
          u"F_OutPrintSetNo=01"_s, u"F_IfTransed=0"_s}},
        {"hall pay without runners", [](TSysset& s) { s.HallPayMode = 1; },
         {u"F_IfPrinted=1"_s, u"F_PrintGroupID=1"_s, u"F_IfTransed=0"_s}},
        {"mix-printed", [](TSysset& s) {
             s.IfMixPrint = true;
             s.MixPrintTimes = u"2"_s;
         },
         {u"F_MixPrint2=1"_s, u"F_PrintGroupID_Mix2=1"_s, u"F_MixPrinterNo2=01"_s,
          u"F_IfPrinted=0"_s, u"F_MixPrint=0"_s}},
        {"mix-printed at a hall dispatch point", [](TSysset& s) {
             s.IfMixPrint = true;
             s.HallDispatchMode = 1;
         },
         {u"F_MixPrint=1"_s, u"F_PrintGroupID_Mix=1"_s, u"F_IfPrinted=0"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchVenue v;
        c.setup(v.st.sys());
        // Two rows of the same group with groupCount 2 make the group complete on the first tick.
        const qint64 beer = v.order({.group = 7, .groupCount = 2});
        const qint64 nuts = v.order({.group = 7, .groupCount = 2, .name = u"开心果"_s, .price = "28"});
        QList<DispatchedGroupInfo> dispatched;
        QObject::connect(&v.cycle, &DispatchCycle::groupDispatched, &v.cycle,
                         [&](const DispatchedGroupInfo& info) { dispatched.append(info); });
        v.ticks(1);
        ASSERT_EQ(v.ticketsPrinted(), 1);
        EXPECT_TRUE(v.ticketHas(0, u"百威啤酒"_s));
        EXPECT_TRUE(v.ticketHas(0, u"开心果"_s));
        for (qint64 id : {beer, nuts}) {
            for (const QString& mark : c.marks) {
                // Splitting on = gives the column and its expected text. The print-time entry
                // splits into F_PrintTime and kNow.
                const QStringList kv = mark.split(u'=');
                EXPECT_EQ(v.folio(id, kv[0]).toString(), kv[1]) << kv[0].toStdString();
            }
        }
        ASSERT_EQ(dispatched.size(), 1);
        const DispatchedGroupInfo info = dispatched.at(0);
        EXPECT_EQ(info.RoomNo, u"V01"_s);
        EXPECT_EQ(info.PrintGroupID, u"1"_s);
        EXPECT_EQ(info.ItemCount, 2);
        EXPECT_EQ(info.time, kNow);
        // The dispatched line is tab-separated: time, room, print group id and item count.
        EXPECT_EQ(DispatchedGroupLine(info), kNow + u"\tV01\t1\t2"_s);
        EXPECT_TRUE(v.waits.isEmpty());  // complete: no settle wait

        v.ticks(3);  // nothing is pending any more
        EXPECT_EQ(v.ticketsPrinted(), 1);
        EXPECT_EQ(v.presenter.shown, 0);
        // printedRows still holds the two rows dispatched earlier, although the later ticks added
        // nothing.
        EXPECT_EQ(v.cycle.printedRows().size(), 2);
    }
}

// With 2 of 3 items present the group waits while GroupWaitCount climbs from 1 to 9. The tenth
// tick resets it to 0 and prints the two rows that did arrive.
TEST_F(DispatchCycleTest, IncompleteGroupWaitsTenTicksThenGoesOutWithWhatArrived) {
    const qint64 a = order({.group = 5, .groupCount = 3});
    order({.group = 5, .groupCount = 3, .name = u"薯条"_s});
    for (int tick = 1; tick <= 9; ++tick) {
        cycle.tick();
        EXPECT_EQ(cycle.GroupWaitCount, tick);
    }
    EXPECT_EQ(ticketsPrinted(), 0);
    EXPECT_EQ(folio(a, u"F_IfPrinted"_s).toInt(), 0);
    cycle.tick();
    EXPECT_EQ(cycle.GroupWaitCount, 0);
    ASSERT_EQ(ticketsPrinted(), 1);
    EXPECT_TRUE(ticketHas(0, u"薯条"_s));
    EXPECT_EQ(st.scalar(u"select count(*) from Folio where F_IfPrinted=1"_s).toInt(), 2);
}

// A groupCount of 0 never waits. The later row of group 9 is then pending on its own and gets a
// separate ticket without the row already printed.
TEST_F(DispatchCycleTest, GroupCountZeroIsAlwaysCompleteAndTheLateItemMakesItsOwnTicket) {
    order({.group = 9, .groupCount = 0});
    cycle.tick();
    EXPECT_EQ(cycle.GroupWaitCount, 0);
    EXPECT_EQ(ticketsPrinted(), 1);
    order({.group = 9, .groupCount = 0, .name = u"冰块"_s});
    cycle.tick();
    ASSERT_EQ(ticketsPrinted(), 2);
    EXPECT_TRUE(ticketHas(1, u"冰块"_s));
    EXPECT_FALSE(ticketHas(1, u"百威啤酒"_s));
}

TEST_F(DispatchCycleTest, PaymentRowsNeitherCountNorPrintNorGetMarked) {
    cycle.PrinterNos.clear();  // the whole group is marked: the payment must still be left
    const qint64 item = order({.group = 3, .groupCount = 1});
    // Flag P marks a payment row. The checks below show it is kept off the ticket and out of the
    // marks and the printed list.
    const qint64 pay = order({.group = 3, .groupCount = 1, .name = u"现金"_s, .price = "100",
                              .flag = u"P"_s});
    cycle.tick();  // one item present of one expected: complete
    ASSERT_EQ(ticketsPrinted(), 1);
    EXPECT_FALSE(ticketHas(0, u"现金"_s));
    EXPECT_EQ(folio(item, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(pay, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_TRUE(folio(pay, u"F_PrintGroupID"_s).isNull());
    for (const QSqlRecord& row : cycle.printedRows()) EXPECT_NE(row.value(u"F_Flag"_s).toString(), u"P"_s);

    // A group of two whose second row is a payment is still waiting for its second item.
    order({.group = 4, .groupCount = 2});
    order({.group = 4, .groupCount = 2, .flag = u"P"_s});
    cycle.tick();
    // One tick of waiting: the group expects two items, and the payment row does not count as one.
    EXPECT_EQ(cycle.GroupWaitCount, 1);
    EXPECT_EQ(ticketsPrinted(), 1);
}

// The first tick shows that 01 is in PrinterNos while 02 and 03 are not, so only the 01 item of
// group 1 is dispatched.
TEST_F(DispatchCycleTest, PrinterNumbersChooseTheItemsAndAnEmptyListCoversEveryPrinter) {
    const qint64 bar = order({.group = 1, .printer = u"01"_s});
    const qint64 kitchen = order({.group = 1, .printer = u"02"_s, .name = u"炒饭"_s});
    order({.group = 2, .printer = u"03"_s, .name = u"果盘"_s});
    cycle.tick();
    ASSERT_EQ(ticketsPrinted(), 1);
    EXPECT_FALSE(ticketHas(0, u"炒饭"_s));
    EXPECT_EQ(folio(bar, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(kitchen, u"F_IfPrinted"_s).toInt(), 0);
    cycle.tick();
    EXPECT_EQ(ticketsPrinted(), 1);  // printers 02 and 03 are not ours

    // With PrinterNos empty every printer is ours. The two ticks print one ticket each, for the
    // leftover row of group 1 and then for group 2, leaving no unprinted row.
    cycle.PrinterNos.clear();
    ticks(2);
    ASSERT_EQ(ticketsPrinted(), 3);
    EXPECT_TRUE(ticketHas(1, u"炒饭"_s));
    EXPECT_TRUE(ticketHas(2, u"果盘"_s));
    EXPECT_EQ(st.scalar(u"select count(*) from Folio where F_IfPrinted=0"_s).toInt(), 0);
}

TEST_F(DispatchCycleTest, TransferModeMarksTheWholeGroupAndPrintedOnlyForOurPrinters) {
    TSysset& s = st.sys();
    // With both flags set the cycle records a transfer to a runner. It does so only for groups
    // whose room shares the station's runner location, so the V02 room in location B is skipped.
    s.HallPayMode = 1;
    s.ShouKuanHuiZongFlag = true;
    s.TransFoodLocate = u"A'1"_s;  // bound, so even a quote in the code is only a value
    st.exec(u"update OK_Room set R_TransFoodLocate=? where R_No='V01'"_s, {u"A'1"_s});
    addRoom(u"V02"_s, u"B"_s);
    openMaster(u"M2"_s, u"V02"_s);
    const qint64 elsewhere = order({.masterId = u"M2"_s, .group = 8});
    // The row carries its runner already, so no window is needed. The row's clerk fields are
    // written to every row of the group, including the kitchen row.
    const qint64 ours = order({.group = 9, .transClerkNo = u"007"_s, .transClerk = u"张三"_s});
    const qint64 kitchen = order({.group = 9, .printer = u"02"_s, .name = u"炒饭"_s});

    cycle.tick();
    EXPECT_EQ(presenter.shown, 0);  // the runner came with the items
    ASSERT_EQ(ticketsPrinted(), 1);
    EXPECT_TRUE(ticketHas(0, u"炒饭"_s));
    for (qint64 id : {ours, kitchen}) {
        EXPECT_EQ(folio(id, u"F_IfTransed"_s).toInt(), 1);
        EXPECT_EQ(folio(id, u"F_TransClerkNo"_s).toString(), u"007"_s);
        EXPECT_EQ(folio(id, u"F_TransClerk"_s).toString(), u"张三"_s);
        EXPECT_EQ(folio(id, u"F_TransGroupID"_s).toString(), u"1"_s);
        EXPECT_EQ(folio(id, u"F_TransTime"_s).toString(), kNow);
    }
    EXPECT_EQ(folio(ours, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(kitchen, u"F_IfPrinted"_s).toInt(), 0);  // not one of our printers
    EXPECT_EQ(folio(elsewhere, u"F_IfTransed"_s).toInt(), 0);  // another runner location

    // Without printer numbers only the transfer is written.
    cycle.PrinterNos.clear();
    const qint64 next = order({.group = 10, .transClerkNo = u"007"_s, .transClerk = u"张三"_s});
    cycle.tick();
    EXPECT_EQ(folio(next, u"F_IfTransed"_s).toInt(), 1);
    EXPECT_EQ(folio(next, u"F_IfPrinted"_s).toInt(), 0);
    // A ticket is still printed for the transfer; only the printed marks are skipped.
    EXPECT_EQ(ticketsPrinted(), 2);
}

TEST_F(DispatchCycleTest, TransferModeWithoutARunnerWaitsForACard) {
    TSysset& s = st.sys();
    s.HallPayMode = 1;
    s.ShouKuanHuiZongFlag = true;
    s.PrintMode = 0;
    addRunner(u"008"_s, u"李四"_s, u"0012345678"_s);
    const qint64 id = order({.group = 2});
    cycle.PrinterNos.clear();
    s.TransFoodLocate.clear();  // rooms without a location match a print point without one
    st.exec(u"update OK_Room set R_TransFoodLocate=''"_s);

    cycle.tick();  // nobody swipes
    EXPECT_EQ(presenter.shown, 1);
    // The runner label must already be visible when the window opens for a group that has no
    // runner.
    EXPECT_TRUE(presenter.labelVisibleAtShow.value(0));
    EXPECT_EQ(folio(id, u"F_IfTransed"_s).toInt(), 0);

    // The swiped text has surrounding spaces, yet it finds the runner whose card is 0012345678.
    presenter.script = {ScriptedPresenter::swipe(u" 0012345678 "_s)};
    cycle.tick();
    EXPECT_EQ(presenter.shown, 2);
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(folio(id, u"F_IfTransed"_s).toInt(), 1);
    EXPECT_EQ(folio(id, u"F_TransClerk"_s).toString(), u"李四"_s);
}

TEST_F(DispatchCycleTest, HallPayWithoutRunnersAndWithoutPrinterNumbersMarksTheWholeGroup) {
    st.sys().HallPayMode = 1;
    cycle.PrinterNos.clear();
    const qint64 a = order({.group = 4, .printer = u"01"_s});
    const qint64 b = order({.group = 4, .printer = u"05"_s});
    // With PrinterNos empty, printers 01 and 05 both count as ours, so a single ticket marks both
    // rows.
    ticks(3);
    EXPECT_EQ(ticketsPrinted(), 1);  // once, not on every tick
    EXPECT_EQ(folio(a, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(b, u"F_IfPrinted"_s).toInt(), 1);
}

TEST_F(DispatchCycleTest, PrintFirstThenShowMarksTheGroupHoweverTheWindowCloses) {
    for (Step close : {Step::Ok, Step::Cancel}) {
        DispatchVenue v;
        // PrintMode 1 with ManuSelectMode 1 prints before the window is shown. The ticket
        // therefore exists inside onShow, and the rows are marked whether OK or Cancel closes the
        // window.
        v.st.sys().PrintMode = 1;
        v.st.sys().ManuSelectMode = 1;
        const qint64 id = v.order({.group = 1});
        int ticketsWhenShown = -1;
        v.presenter.onShow = [&](SelectPrint&) { ticketsWhenShown = v.ticketsPrinted(); };
        v.presenter.script = {ScriptedPresenter::click(close)};
        v.cycle.tick();
        EXPECT_EQ(ticketsWhenShown, 1);
        EXPECT_EQ(v.ticketsPrinted(), 1);
        EXPECT_EQ(v.folio(id, u"F_IfPrinted"_s).toInt(), 1);
    }
}

TEST_F(DispatchCycleTest, AskFirstPrintsOnOkAndLeavesTheGroupPendingOnCancel) {
    st.sys().PrintMode = 1;
    // ManuSelectMode 0 asks first. Cancel prints nothing and leaves the rows unmarked, so the next
    // tick shows the window again for the same group.
    st.sys().ManuSelectMode = 0;
    const qint64 id = order({.group = 1});
    presenter.script = {ScriptedPresenter::click(Step::Cancel)};
    cycle.tick();
    EXPECT_EQ(ticketsPrinted(), 0);
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 0);

    presenter.script = {ScriptedPresenter::click(Step::Ok)};
    cycle.tick();  // the cancelled group comes back
    EXPECT_EQ(presenter.shown, 2);
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(id, u"F_PrintGroupID"_s).toString(), u"1"_s);
}

TEST_F(DispatchCycleTest, RunnerCardNamesTheRunnerAndOkPrintsWhenPrintModeIsOne) {
    TSysset& s = st.sys();
    s.TransNeedCard = true;
    s.PrintMode = 1;
    addRunner(u"007"_s, u"张三"_s, u"0000000005"_s);
    const qint64 id = order({.group = 1});
    int ticketsAfterCard = -1;
    // The card is checked inside the window. It names the runner in the label but neither prints
    // nor closes the window; printing waits for OK because PrintMode is 1.
    presenter.onShow = [&](SelectPrint& w) {
        w.CheckRunnerCard(u"0000000005"_s);
        ticketsAfterCard = ticketsPrinted();
        EXPECT_EQ(w.runnerLabelText(), u"传菜员:张三"_s);
        EXPECT_EQ(w.modalResult(), ModalResult::None);
    };
    presenter.script = {ScriptedPresenter::click(Step::Ok)};
    cycle.tick();
    EXPECT_EQ(ticketsAfterCard, 0);
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(id, u"F_TransClerkNo"_s).toString(), u"007"_s);
    EXPECT_EQ(folio(id, u"F_TransClerk"_s).toString(), u"张三"_s);
    EXPECT_EQ(folio(id, u"F_TransTime"_s).toString(), kNow);
}

TEST_F(DispatchCycleTest, PrinterFailureLeavesTheGroupPendingUntilThePrinterIsBack) {
    const qint64 id = order({.group = 1});
    canvas.refuseWith = PrinterFault::PaperOut;
    int dispatched = 0;
    QObject::connect(&cycle, &DispatchCycle::groupDispatched, &cycle,
                     [&](const DispatchedGroupInfo&) { ++dispatched; });
    // A refusing canvas keeps the row unmarked and suppresses groupDispatched on every tick. After
    // the fault is cleared, one tick dispatches the group exactly once.
    ticks(2);
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_EQ(dispatched, 0);
    canvas.refuseWith.reset();
    cycle.tick();
    EXPECT_EQ(folio(id, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(dispatched, 1);
}

TEST_F(DispatchCycleTest, GivenRunnerWhosTicketFailsLeavesTheGroupPending) {
    st.sys().HallPayMode = 1;
    st.sys().ShouKuanHuiZongFlag = true;
    st.exec(u"update OK_Room set R_TransFoodLocate=''"_s);
    const qint64 id = order({.group = 1, .transClerkNo = u"007"_s, .transClerk = u"张三"_s});
    // Even with the runner given on the row, an offline printer keeps the transfer from being
    // written.
    canvas.refuseWith = PrinterFault::Offline;
    cycle.tick();
    EXPECT_EQ(folio(id, u"F_IfTransed"_s).toInt(), 0);
}

TEST_F(DispatchCycleTest, HallDispatchPointPrintsPayFirstItemsOnlyOnceSettled) {
    st.sys().HallDispatchMode = 1;
    addRoom(u"V02"_s);
    // A master opened with settleMode 1 holds its rows at a hall dispatch point until F_SettleFlag
    // is set. The auto-freed F row is held too, while the plain F row prints at once.
    openMaster(u"M2"_s, u"V02"_s, /*settleMode=*/1);
    const qint64 unpaid = order({.masterId = u"M2"_s, .group = 1});
    const qint64 freed = order({.group = 2, .flag = u"F"_s, .autoFreed = 1});
    const qint64 free = order({.group = 3, .name = u"赠送果盘"_s, .flag = u"F"_s});
    ticks(3);
    ASSERT_EQ(ticketsPrinted(), 1);
    EXPECT_TRUE(ticketHas(0, u"赠送果盘"_s));
    EXPECT_EQ(folio(free, u"F_IfPrinted"_s).toInt(), 1);
    EXPECT_EQ(folio(unpaid, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_EQ(folio(freed, u"F_IfPrinted"_s).toInt(), 0);

    st.exec(u"update Folio set F_SettleFlag=1 where F_ID=?"_s, {unpaid});
    cycle.tick();
    EXPECT_EQ(ticketsPrinted(), 2);
    EXPECT_EQ(folio(unpaid, u"F_IfPrinted"_s).toInt(), 1);
}

TEST_F(DispatchCycleTest, TicksInsideATickReturnAtOnceAndPauseStopsTheCycle) {
    st.sys().PrintMode = 1;
    order({.group = 1});
    order({.group = 2});
    int nestedWindows = 0;
    // Inside the window the cycle is busy and exposes that window. A nested tick must return
    // without opening another window, and pausing from the window closes it.
    presenter.onShow = [&](SelectPrint& w) {
        EXPECT_TRUE(cycle.AutoPrintBusy);
        EXPECT_EQ(cycle.confirmationWindow(), &w);
        const int before = presenter.shown;
        cycle.tick();  // the timer firing inside the window's loop
        nestedWindows += presenter.shown - before;
        w.btnPauseAutoPrintClick();
    };
    presenter.script = {ScriptedPresenter::click(Step::Ok)};
    cycle.tick();
    EXPECT_EQ(nestedWindows, 0);
    EXPECT_FALSE(cycle.AutoPrintBusy);
    EXPECT_EQ(cycle.confirmationWindow(), nullptr);
    EXPECT_TRUE(cycle.AutoPrintPaused);
    EXPECT_EQ(cycle.pauseCaption(), u"继续打单"_s);
    EXPECT_TRUE(st.prompter().texts.isEmpty());  // the window's pause says nothing

    // While paused, further ticks open no window for group 2 and print nothing more.
    ticks(3);
    EXPECT_EQ(presenter.shown, 1);
    EXPECT_EQ(ticketsPrinted(), 1);
}

TEST_F(DispatchCycleTest, PauseButtonTogglesWithItsCaptionsAndMessage) {
    QStringList captions;
    QObject::connect(&cycle, &DispatchCycle::pauseCaptionChanged, &cycle,
                     [&](const QString& caption) { captions.append(caption); });
    EXPECT_EQ(cycle.pauseCaption(), u"暂停打单"_s);
    // Each click toggles AutoPrintPaused and emits the new caption. The prompt appears only when
    // pausing, so resuming adds no text.
    cycle.btnPauseAutoPrintClick();
    EXPECT_TRUE(cycle.AutoPrintPaused);
    EXPECT_EQ(st.prompter().texts, QStringList{u"已暂停打单!"_s});
    order({.group = 1});
    cycle.tick();
    EXPECT_EQ(ticketsPrinted(), 0);
    cycle.btnPauseAutoPrintClick();
    EXPECT_FALSE(cycle.AutoPrintPaused);
    EXPECT_EQ(cycle.pauseCaption(), u"暂停打单"_s);
    EXPECT_EQ(st.prompter().texts.size(), 1);
    EXPECT_EQ(captions, (QStringList{u"继续打单"_s, u"暂停打单"_s}));
    cycle.tick();
    EXPECT_EQ(ticketsPrinted(), 1);
}

TEST_F(DispatchCycleTest, DispatchedListHoldsTheNewest26ItemsNewestGroupFirst) {
    // Thirty single-item groups are printed one per tick. The list then keeps the newest 26, items
    // 30 down to 5.
    for (int g = 1; g <= 30; ++g) {
        order({.group = g, .name = u"项目"_s + QString::number(g)});
        cycle.tick();
    }
    order({.group = 31, .printer = u"02"_s});  // another print point's item never shows
    int refreshed = 0;
    QObject::connect(&cycle, &DispatchCycle::printedListChanged, &cycle,
                     [&](const QList<QSqlRecord>&) { ++refreshed; });
    cycle.tick();  // nothing pending: the list is still refreshed
    ASSERT_EQ(refreshed, 1);
    const QList<QSqlRecord>& rows = cycle.printedRows();
    ASSERT_EQ(rows.size(), 26);
    EXPECT_EQ(rows.first().value(u"FoodName"_s).toString(), u"项目30"_s);
    EXPECT_EQ(rows.last().value(u"FoodName"_s).toString(), u"项目5"_s);
    EXPECT_EQ(rows.first().value(u"R_No"_s).toString(), u"V01"_s);
    EXPECT_EQ(rows.first().value(u"F_PrintTime"_s).toString(), kNow);
}

TEST_F(DispatchCycleTest, PackageChildrenAreIndentedOnTheTicketAndInTheList) {
    order({.group = 1, .name = u"豪华套餐"_s});
    // A row with packChild set gets two leading spaces before its name, both on the ticket and in
    // printedRows.
    order({.group = 1, .name = u"果盘"_s, .packChild = 1});
    cycle.tick();
    ASSERT_EQ(cycle.printedRows().size(), 2);
    EXPECT_EQ(cycle.printedRows().at(1).value(u"FoodName"_s).toString(), u"  果盘"_s);
    EXPECT_TRUE(ticketHas(0, u"  果盘"_s));
}

TEST_F(DispatchCycleTest, ErrorsEndTheTickAndLeaveTheCycleReady) {
    struct Case {
        const char* name;
        std::function<void(DispatchVenue&)> breakIt;
    };
    // A MixPrintTimes value that is not a plain suffix is refused with an exception instead of
    // becoming part of a column name. Renaming Folio makes the cycle's statements fail.
    const QList<Case> cases = {
        {"column suffix that is not a name",
         [](DispatchVenue& v) {
             v.st.sys().IfMixPrint = true;
             v.st.sys().MixPrintTimes = u"=0 Or 1=1 --"_s;
         }},
        {"database statement that fails",
         [](DispatchVenue& v) { v.st.exec(u"alter table Folio rename to FolioGone"_s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatchVenue v;
        v.order({.group = 1});
        c.breakIt(v);
        EXPECT_ANY_THROW(v.cycle.tick());
        // After the throw the busy flag is clear and no window remains, so the next tick can run.
        EXPECT_FALSE(v.cycle.AutoPrintBusy);
        EXPECT_EQ(v.cycle.confirmationWindow(), nullptr);
        EXPECT_EQ(v.ticketsPrinted(), 0);
    }
}

TEST(DispatchTimeText, MinutesAndTheDateAloneAtMidnight) {
    struct Case {
        QDateTime time;
        const char16_t* text;
    };
    // Seconds are dropped. A time exactly at midnight shows the date alone, while one second past
    // midnight keeps 00:00.
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 14), QTime(20, 30, 59)), u"2026-03-14 20:30"},
        {QDateTime(QDate(2026, 3, 15), QTime(0, 0)), u"2026-03-15"},
        {QDateTime(QDate(2026, 3, 15), QTime(0, 0, 1)), u"2026-03-15 00:00"},
        {QDateTime(QDate(2026, 3, 15), QTime(9, 5)), u"2026-03-15 09:05"},
    };
    for (const Case& c : cases) EXPECT_EQ(DispatchTimeText(c.time), QString::fromUtf16(c.text));
}

namespace {

// Reading Folio fails as a lost link would (an I/O error from the database).
void failIo(sqlite3_context* ctx, int, sqlite3_value**) {
    // Returns an SQLITE_IOERR code so the query fails as a storage error, not as an ordinary SQL
    // error.
    sqlite3_result_error(ctx, "disk I/O error", -1);
    sqlite3_result_error_code(ctx, SQLITE_IOERR);
}

// Takes the raw sqlite3 handle from the Qt driver and registers FailIo. It then replaces Folio
// with a view that calls FailIo for each row, so reading Folio fails once there are rows.
void breakTheLink(DispatchVenue& v) {
    const QVariant handle = v.st.db().database().driver()->handle();
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    sqlite3_create_function_v2(h, "FailIo", 0, SQLITE_UTF8, nullptr, failIo, nullptr, nullptr,
                               nullptr);
    v.st.exec(u"alter table Folio rename to FolioRows"_s);
    v.st.exec(u"create view Folio as select * from FolioRows where FailIo() = 0"_s);
}

}  // namespace

TEST_F(DispatchCycleTest, ALostLinkIsReportedOnceThenTicksWaitQuietly) {
    order({.group = 1});
    breakTheLink(*this);
    // The first failure throws DbError, closes the database and logs a message that names Folio.
    EXPECT_THROW(cycle.tick(), DbError);
    EXPECT_FALSE(st.db().isOpen());
    QFile log(st.dir() + u"/SQLError.log"_s);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Folio"));
    // Closed: nothing runs and nothing is raised until the link is rebuilt.
    EXPECT_NO_THROW(cycle.tick());
    EXPECT_NO_THROW(cycle.tick());
    EXPECT_FALSE(cycle.AutoPrintBusy);
    EXPECT_EQ(ticketsPrinted(), 0);
}

namespace {

// A window that stays open until the test answers it, as the station's windows do.
class OpenWindow final : public ConfirmationPresenter {
public:
    SelectPrint* window = nullptr;
    // Keeps the window open instead of answering at once. When the window asks to close, window is
    // cleared first and the result is passed on to the cycle's callback.
    void open(SelectPrint& w, std::function<void(ModalResult)> done) override {
        window = &w;
        QObject::connect(&w, &SelectPrint::closeRequested, &w, [this, done](ModalResult result) {
            window = nullptr;
            done(result);
        });
    }
};

}  // namespace

// "暂停打单" in the runner's window pauses the station and closes the window; its group
// stays pending for when printing resumes.
TEST_F(DispatchCycleTest, PauseInTheRunnersWindowClosesItAndLeavesTheGroupPending) {
    st.sys().TransNeedCard = true;
    addRunner(u"007"_s, u"张三"_s, u"0012345678"_s);
    const qint64 beer = order({.group = 1, .groupCount = 1});
    OpenWindow windows;
    cycle.setPresenter(&windows);
    cycle.tick();
    ASSERT_NE(windows.window, nullptr);
    EXPECT_TRUE(cycle.awaitingConfirmation());
    windows.window->btnPauseAutoPrintClick();
    EXPECT_EQ(windows.window, nullptr);  // closed
    QCoreApplication::processEvents();   // the cycle hears the answer
    EXPECT_FALSE(cycle.AutoPrintBusy);
    EXPECT_TRUE(cycle.AutoPrintPaused);
    EXPECT_EQ(ticketsPrinted(), 0);
    EXPECT_EQ(folio(beer, u"F_IfPrinted"_s).toInt(), 0);
    EXPECT_TRUE(st.prompter().texts.isEmpty());

    // Resuming brings the same pending group back. With the default print mode the valid card
    // alone prints and marks the row.
    cycle.setPaused(false);
    cycle.tick();
    ASSERT_NE(windows.window, nullptr);  // shown again for its card
    windows.window->CheckRunnerCard(u"0012345678"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(ticketsPrinted(), 1);
    EXPECT_EQ(folio(beer, u"F_IfPrinted"_s).toInt(), 1);
}
