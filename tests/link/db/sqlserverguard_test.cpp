// The station's main paths run on the embedded database with every statement recorded;
// each statement, in the form the venue's SQL Server would get it, must hold no SQLite-only
// syntax. A statement written straight into the code with LIMIT, ||, IFNULL... would run
// here and fail at the venue: this is where it shows.
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "board/boardvenue_fixture.h"
#include "board/roomboard.h"
#include "board/roomboardstyle.h"
#include "dispatch/dispatchvenue_fixture.h"
#include "dispatch/printpointlogin.h"
#include "dispatch/reprint.h"
#include "inventory/documentstore.h"
#include "inventory/inventory_fixture.h"
#include "inventory/ledgervenue_fixture.h"
#include "inventory/realtimestock.h"
#include "inventory/realtimestockborrow.h"
#include "inventory/realtimestockvenue_fixture.h"
#include "link/db/query.h"
#include "members/giftreturn.h"
#include "returns/multireturn.h"
#include "returns/returnsignoff.h"
#include "returns/returnvenue_fixture.h"
#include "returns/roomchanges.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Every recorded statement that SQL Server would get is free of SQLite-only syntax; at
// least `atLeast` of them were run.
void ExpectSqlServerForms(const StatementRecorder& recorder, int atLeast) {
    // Only statements with a SQL Server form count toward atLeast; those wrapped by sqliteOnly are
    // skipped. So a path that sends fewer statements through the dialect than expected also fails.
    int checked = 0;
    for (const StatementRecorder::Statement& s : recorder.statements()) {
        if (!s.sqlServer) continue;
        ++checked;
        const QStringList found = SqliteOnlySyntax(*s.sqlServer);
        // A failure names the constructs found and prints the whole SQL Server text.
        EXPECT_TRUE(found.isEmpty()) << found.join(u", "_s).toStdString() << " in:\n"
                                     << s.sqlServer->toStdString();
    }
    EXPECT_GE(checked, atLeast);
}

using Step = ScriptedPresenter::Step;

}  // namespace

TEST(SqlServerGuard, DispatchInEveryMode) {
    struct Mode {
        const char* name;
        std::function<void(DispatchVenue&)> setup;
    };
    const QList<Mode> modes = {
        {"prints at once", [](DispatchVenue&) {}},
        {"hall pay", [](DispatchVenue& v) { v.st.sys().HallPayMode = 1; }},
        {"hall dispatch point", [](DispatchVenue& v) { v.st.sys().HallDispatchMode = 1; }},
        {"mix-print set 2", [](DispatchVenue& v) {
             v.st.sys().IfMixPrint = true;
             v.st.sys().MixPrintTimes = u"2"_s;
         }},
        {"mix-print at a hall dispatch point", [](DispatchVenue& v) {
             v.st.sys().IfMixPrint = true;
             v.st.sys().HallDispatchMode = 1;
         }},
        {"transfer by runner location", [](DispatchVenue& v) {
             v.st.sys().HallPayMode = 1;
             v.st.sys().ShouKuanHuiZongFlag = true;
             v.st.sys().TransFoodLocate = u"2"_s;
             // Setting the rooms' R_TransFoodLocate to '02', and scripting a swipe of the card of
             // the runner added below, prepares the transfer-by-runner-location path.
             v.st.exec(u"update OK_Room set R_TransFoodLocate='02'"_s);
             v.addRunner(u"008"_s, u"李四"_s, u"0012345678"_s);
             v.presenter.script = {ScriptedPresenter::swipe(u"0012345678"_s)};
         }},
        {"ask first", [](DispatchVenue& v) {
             v.st.sys().PrintMode = 1;
             // In this mode the scripted OK click is the answer to the question the station asks.
             v.presenter.script = {ScriptedPresenter::click(Step::Ok)};
         }},
        {"print first, then show", [](DispatchVenue& v) {
             v.st.sys().PrintMode = 1;
             v.st.sys().ManuSelectMode = 1;
             v.presenter.script = {ScriptedPresenter::click(Step::Ok)};
         }},
        {"runner card", [](DispatchVenue& v) {
             v.st.sys().TransNeedCard = true;
             v.st.sys().PrintMode = 1;
             v.addRunner(u"007"_s, u"张三"_s, u"0000000005"_s);
             // The script is taken in order: the card swipe first, then the OK click.
             v.presenter.script = {ScriptedPresenter::swipe(u"0000000005"_s),
                                   ScriptedPresenter::click(Step::Ok)};
         }},
    };
    // The recorder is made inside the loop, so each mode's recorder is destroyed before the next
    // one is created; two active at once would throw.
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        StatementRecorder recorder;
        DispatchVenue v;
        mode.setup(v);
        v.order({.group = 7, .groupCount = 2});
        // Two dishes of group 7 with a group count of 2 should make exactly one ticket, as the
        // check after the ticks expects.
        v.order({.group = 7, .groupCount = 2, .name = u"开心果"_s, .price = "28"});
        // Drops the setup statements, so only the dispatch, printed-list and reprint-loading
        // statements are checked.
        recorder.clear();
        v.ticks(2);
        EXPECT_EQ(v.ticketsPrinted(), 1);
        v.cycle.refreshPrintedList();
        // Loading the printed folio for the cycle's printers adds the reprint statements to what
        // is checked.
        LoadPrintedFolio(v.st.sys(), v.cycle.PrinterNos);
        ExpectSqlServerForms(recorder, 5);
    }
}

TEST(SqlServerGuard, LoginAndRoomBoard) {
    StatementRecorder recorder;
    TestStation station;
    BoardVenue venue(station);
    venue.room(u"101"_s, 1, {{"R_TransFoodLocate", u"2"_s}});
    venue.room(u"102"_s, 2);
    venue.master(u"M1"_s, u"101"_s, u"I"_s);
    station.insert(u"PrintFoodSet"_s, {{"PFS_No", u"01"_s}, {"PFS_MainFormSetID", 3},
                                       {"PFS_TransFoodLocate", u"2"_s}});
    station.insert(u"Sys_MainFormSet"_s, {{"MFS_ID", 3}});
    // The recorder exists before the station, so the seeding statements are cleared here and only
    // the login and board statements remain.
    recorder.clear();

    // The password callback returns the stored text unchanged.
    PrintPointLogin login(station.sys(), [](const QString& stored) { return stored; });
    ASSERT_TRUE(login.loadPrintPoints());
    ASSERT_EQ(login.loginByNumber(u"01"_s, {}, u"bar"_s).outcome, PrintPointLogin::Outcome::LoggedIn);
    RoomBoardStyle style;
    ASSERT_TRUE(LoadRoomBoardStyle(station.sys(), u"3"_s, style));
    RoomBoard board(station.sys());
    board.setGridSize(6, 4);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    ExpectSqlServerForms(recorder, 4);
}

TEST(SqlServerGuard, ReturnsSignOffAndRoomChanges) {
    StatementRecorder recorder;
    ReturnVenue v;
    const qint64 id = v.addItem(ItemRow{});
    recorder.clear();

    MultiReturnFolio window(v.st.sys(), v.gifts);
    window.setup(u"100"_s, u"10101"_s, false, Money::fromText(u"5"_s), id);
    window.setReturnQuantity(Money::fromText(u"2"_s));
    window.reason = u"点错"_s;
    ASSERT_EQ(window.confirm(), MultiReturnFolio::Result::Ok);
    // LoadReturnList runs with both flag values, so the statements for both are checked.
    EXPECT_FALSE(LoadReturnList(v.st.sys(), false).isEmpty());
    LoadReturnList(v.st.sys(), true);
    // Only the statements this call issues are checked here, not what it returns.
    LoadRoomChanges(v.st.sys(), QDate(2026, 3, 14));
    ExpectSqlServerForms(recorder, 5);
}

TEST(SqlServerGuard, MemberGiftReturn) {
    StatementRecorder recorder;
    TestStation st;
    st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", 1}, {"VKZXGD_Flag", u"F"_s}, {"VKZXGD_CRMoney", 100}});
    st.insert(u"VIP_KaZengXianGouDetail"_s, {{"VKZXGD_ID", 2}, {"VKZXGD_Flag", u"D"_s}, {"VKZXGD_DRMoney", 30},
                                            {"VKZXGD_F_InputGroupID", 55}, {"VKZXGD_FoodNo", u"10101"_s},
                                            {"VKZXGD_KouKaZeng_MultID", 8}});
    // The split row's VKZXGDM_MultID 8 matches the debit row's VKZXGD_KouKaZeng_MultID, which ties
    // it to the gift being returned.
    st.insert(u"VIP_KaZengXianGouDetail_MultDec"_s, {{"VKZXGDM_ID", 1}, {"VKZXGDM_VKZXGD_ID", 1},
                                                    {"VKZXGDM_MultID", 8}, {"VKZXGDM_JinE", 30}});
    recorder.clear();

    VipGiftRecord r;
    r.VipID = u"V0001"_s;
    r.DRMoney = -30;
    r.InputGroupID = 900;
    // Negative money and quantity, together with the group ID before the return (55) and food
    // 10101, match the seeded debit row.
    r.InputGroupID_BeforeReturn = u"55"_s;
    r.FoodNo = u"10101"_s;
    r.FoodPrice = 30;
    r.FoodQuantity = -1;
    QString error;
    ASSERT_TRUE(BookVipGiftReturnLocal(st.sys(), r, &error)) << error.toStdString();
    ExpectSqlServerForms(recorder, 4);
}

TEST(SqlServerGuard, StockDocuments) {
    StatementRecorder recorder;
    InventoryStation st;
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    // Seeds the DJ_ID counter at 100 for numbering the new documents.
    st.insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
    st.sys().PrintPointNo = u"01"_s;
    recorder.clear();

    StockDocumentHeader header;
    header.date = u"2026-03-14"_s;
    header.warehouse = u"01"_s;
    header.bar = u"01"_s;
    header.handler = u"吴强"_s;
    header.direction = kDirectionOut;
    StockLine line;
    line.HP_No = 1;
    line.DJMX_ShuLiang = Money::fromText(u"4"_s);
    line.DJMX_DanJia = Money::fromText(u"2"_s);
    line.DJMX_JinE = Money::fromText(u"8"_s);
    TransferSaveWarnings(st.sys(), header, {line}, -1);
    QString number;
    const int transfer = SaveNewStockDocument(st.sys(), 3, header, {line}, st.clock().now(), &number);
    SaveStockDocumentHeader(st.sys(), transfer, header);
    // The same header, with no warehouse and direction 1, serves the second document.
    header.warehouse.clear();
    header.direction = 1;
    const int profitLoss = SaveNewStockDocument(st.sys(), 5, header, {line}, st.clock().now(), &number);
    ApproveStockDocument(st.sys(), profitLoss, st.clock().now());
    // Approving and then withdrawing puts both statements into the record.
    WithdrawStockApproval(st.sys(), profitLoss);
    LoadTransferDocuments(st.sys());
    LoadProfitLossDocuments(st.sys());
    LookUpGoods(st.sys(), 1);
    // At least eight statements are expected from the saves, the approval, the withdrawal and the
    // loads above.
    ExpectSqlServerForms(recorder, 8);
}

TEST(SqlServerGuard, RealTimeStock) {
    StatementRecorder recorder;
    TestStation st;
    RealTimeStockVenue venue(st);
    venue.stock(7, u"10101"_s, 20, 2);
    venue.stored(u"01"_s, u"10101"_s, 3);
    venue.sold(u"01"_s, u"10101"_s, u"2"_s);
    recorder.clear();

    const QList<TChuPinDianRec> bars = LoadStockBars(st.sys());
    ASSERT_FALSE(bars.isEmpty());
    // The first bar's stock must not be empty, so the seeded rows have to show up in the real-time
    // query.
    EXPECT_FALSE(LoadRealTimeStock(st.sys(), &bars.first()).isEmpty());
    LoadBorrowableStock(st.sys(), bars.first(), u"10101"_s);
    ExpectSqlServerForms(recorder, 3);
}

// The ledger in each of its forms: business day and past days, with and without a
// carry-forward snapshot.
class SqlServerGuardLedger : public LedgerVenue {};

TEST_F(SqlServerGuardLedger, EveryForm) {
    // Two carry-forward settings times two points give four runs. Each run has its own recorder
    // and covers both the business-day ledger and a span of past days.
    for (const QString& carried : {QString(), u"2026-03-01"_s}) {
        s.sys().CarryForwardDate = carried;
        for (int point : {0, 1}) {
            StatementRecorder recorder;
            run(point);
            run(point, u"2026-03-01"_s, u"2026-03-13"_s);
            ExpectSqlServerForms(recorder, 2);
        }
    }
}
