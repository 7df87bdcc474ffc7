/*
 * Tests how stock documents are checked, saved, listed and approved on an inventory station. It
 * covers the warnings shown before a transfer is saved, and saving a new transfer or profit/loss
 * document with its number, ids and lines as one step that leaves nothing behind on failure. It
 * also covers saving the header again, the lists of open documents per kind, and approving and
 * withdrawing approval. The helpers build lines from decimal text and a transfer header from
 * warehouse 01 to bar 01 in a chosen direction.
 */
#include <gtest/gtest.h>

#include "inventory/documentstore.h"
#include "inventory/stockarithmetic.h"
#include "inventory/fifoallocation.h"
#include "inventory/stockquantity.h"
#include "inventory_fixture.h"
#include "link/db/dberror.h"
#include "link/db/query.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Figures are written as decimal text so the expected quantities and amounts read exactly.
Money m(const QString& text) { return Money::fromText(text); }

StockLine line(int goods, const QString& quantity, const QString& price, const QString& amount) {
    StockLine l;
    l.HP_No = goods;
    l.DJMX_ShuLiang = m(quantity);
    l.DJMX_DanJia = m(price);
    l.DJMX_JinE = m(amount);
    return l;
}

StockDocumentHeader transferHeader(int direction) {
    StockDocumentHeader h;
    h.date = u"2026-03-14"_s;
    h.warehouse = u"01"_s;
    h.bar = u"01"_s;
    // Padded with spaces on purpose: the saved DJ_DanJuHao comes back as A-1.
    h.paperNo = u" A-1 "_s;
    h.handler = u"吴强"_s;
    h.direction = direction;
    return h;
}

}  // namespace

// The save check's three warnings; none of them stops the save.
TEST(TransferSaveWarnings, PriceAmountAndStockInLineOrder) {
    InventoryStation st;  // 1 百威啤酒, 2 青岛啤酒
    // One inbound batch of goods 1 holding 10.5 is the stock every outgoing line below is held
    // against; goods 2 has none.
    st.addInboundBatch(1, 1, u"10.5"_s, u"2"_s, 11, u"21"_s);
    struct Case {
        int direction;
        QList<StockLine> lines;
        QStringList expected;
    };
    // Warnings follow the lines' order, and within a line the price and amount checks come before
    // the stock check. Goods 2 at price 0 and amount 3 warns only for its price, then for 0.00 on
    // hand; then goods 1's 11 exceeds 10.50. Exactly 10.5 out passes, and a return (退拨) is never
    // held against stock.
    const QList<Case> cases = {
        {kDirectionOut, {line(1, u"12"_s, u"2"_s, u"24"_s)}, {u"百威啤酒的出库数量大于现有库存:10.50!"_s}},
        {kDirectionOut, {line(1, u"10.5"_s, u"2"_s, u"21"_s)}, {}},
        {kDirectionBack, {line(1, u"12"_s, u"2"_s, u"24"_s)}, {}},  // 退拨 is never compared
        {kDirectionBack, {line(2, u"1"_s, u"0"_s, u"0"_s)},
         {u"项目:青岛啤酒的单价应该>0!"_s, u"项目:青岛啤酒的金额应该>0!"_s}},
        {kDirectionOut, {line(2, u"1"_s, u"0"_s, u"3"_s), line(1, u"11"_s, u"2"_s, u"22"_s)},
         {u"项目:青岛啤酒的单价应该>0!"_s, u"青岛啤酒的出库数量大于现有库存:0.00!"_s,
          u"百威啤酒的出库数量大于现有库存:10.50!"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransferSaveWarnings(st.sys(), transferHeader(c.direction), c.lines, kUnsavedDocumentId),
                  c.expected);
}

// A saved document leaves itself out of the stock check; a new one (-1) leaves nothing out.
TEST(TransferSaveWarnings, SavedDocumentLeavesItselfOut) {
    InventoryStation st;
    // 10 in stock; saving an outgoing document of 8 leaves 2.
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    st.insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
    QString number;
    const int id = SaveNewStockDocument(st.sys(), 3, transferHeader(kDirectionOut),
                                        {line(1, u"8"_s, u"2"_s, u"16"_s)}, st.clock().now(), &number);
    const QList<StockLine> lines = SavedDocumentLines(st.sys(), id).lines();
    EXPECT_TRUE(TransferSaveWarnings(st.sys(), transferHeader(kDirectionOut), lines, id).isEmpty());
    // Checked as unsaved, the saved 8 count twice: 10 less the stored 8 leaves 2.00, below the 8
    // asked, so one warning.
    EXPECT_EQ(TransferSaveWarnings(st.sys(), transferHeader(kDirectionOut), lines, kUnsavedDocumentId),
              QStringList{u"百威啤酒的出库数量大于现有库存:2.00!"_s});
}

TEST(SaveNewStockDocument, NumbersIdsMakerAndLinesInOneGo) {
    InventoryStation st;
    st.sys().CurClerkNo = u"B01"_s;
    st.sys().CurClerkName = u"周敏"_s;
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    st.insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
    MemoryLineSet lines;
    // FIFO allocation of 4 from the 10 at price 2 gives one line with amount 8.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"4"_s));
    QList<StockLine> edited = lines.lines();
    // Only the quantity is raised to 5, so the stored amount stays 8 (what the draws cost), not 5
    // times 2.
    edited[0].DJMX_ShuLiang = m(u"5"_s);  // edited in the grid: the allocated amount stays
    QString number;
    const int id = SaveNewStockDocument(st.sys(), 3, transferHeader(kDirectionOut), edited,
                                        QDateTime(QDate(2026, 3, 14), QTime(20, 5)), &number);
    // The first transfer of the day is numbered DB, the date and 001. The maker comes from the
    // current clerk and the time from the given moment, to the minute, and approval starts at 0.
    EXPECT_EQ(number, u"DB20260314001"_s);
    SqlQuery q(st.db(), u"select * from CK_DanJu where DJ_ID=?"_s);
    q.bind(id).exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text(u"DJ_No"_s), number);
    EXPECT_EQ(q.text(u"DJ_DanJuHao"_s), u"A-1"_s);
    EXPECT_EQ(q.toInt(u"DJ_DanJuLeiBie"_s), 3);
    EXPECT_GT(q.toInt(u"DJ_PiHaoID"_s), 0);
    EXPECT_EQ(q.text(u"DJ_ZhiDanRen"_s), u"周敏"_s);
    EXPECT_EQ(q.text(u"DJ_ZhiDanShiJian"_s), u"2026-03-14 20:05"_s);
    EXPECT_EQ(q.toInt(u"DJ_ShenHeBiaoZhi"_s), 0);
    q.finish();
    SavedDocumentLines saved(st.sys(), id);
    ASSERT_EQ(saved.lines().size(), 1);
    EXPECT_EQ(saved.lines()[0].DJMX_ID, edited[0].DJMX_ID);
    EXPECT_EQ(saved.lines()[0].DJMX_JinE, m(u"8"_s));
    EXPECT_EQ(saved.lines()[0].DJMX_ChuKuGroupID, edited[0].DJMX_ChuKuGroupID);

    // The next save of the saved document keeps a drawn line at what its draws cost (the
    // window draws a changed quantity again before it is saved).
    SaveStockDocumentHeader(st.sys(), id, transferHeader(kDirectionBack));
    saved.reload();
    // Saving the header again in the back direction stores DJ_FangXiang -1, and the drawn line's
    // amount still stays 8.
    EXPECT_EQ(saved.lines()[0].DJMX_JinE, m(u"8"_s));
    EXPECT_EQ(st.scalar(u"select DJ_FangXiang from CK_DanJu where DJ_ID=?"_s, {id}).toInt(), -1);
}

// A profit/loss line of 3 at 12.5 is 37.50; changed to 4 it is stored as 50.00 on save.
TEST(SaveNewStockDocument, ProfitLossOfABarGetsItsOwnNumbersAndNewLineIds) {
    InventoryStation st;
    StockDocumentHeader h;
    h.date = u"2026-03-14"_s;
    h.bar = u"01"_s;
    h.direction = kDirectionBack;
    QString number;
    const int id = SaveNewStockDocument(st.sys(), 5, h, {line(1, u"3"_s, u"12.5"_s, u"37.5"_s)},
                                        st.clock().now(), &number);
    // Type 5 numbers with PD and has its own counter. A bar document without a warehouse stores no
    // warehouse and no batch id.
    EXPECT_EQ(number, u"PD20260314001"_s);
    EXPECT_TRUE(st.scalar(u"select DJ_CangKuNo from CK_DanJu where DJ_ID=?"_s, {id}).isNull());
    EXPECT_TRUE(st.scalar(u"select DJ_PiHaoID from CK_DanJu where DJ_ID=?"_s, {id}).isNull());
    SavedDocumentLines saved(st.sys(), id);
    ASSERT_EQ(saved.lines().size(), 1);
    EXPECT_GT(saved.lines()[0].DJMX_ID, 0);
    StockLine changed = saved.lines()[0];
    changed.DJMX_ShuLiang = m(u"4"_s);
    // StockAmount of 12.5 times 4 gives 50.00, which the line update and the header save then
    // store.
    changed.DJMX_JinE = StockAmount(changed.DJMX_DanJia, changed.DJMX_ShuLiang);
    EXPECT_EQ(changed.DJMX_JinE.toText(2), u"50.00"_s);
    saved.update(changed);
    SaveStockDocumentHeader(st.sys(), id, h);
    EXPECT_EQ(SavedDocumentLines(st.sys(), id).lines()[0].DJMX_JinE, m(u"50"_s));
}

// A failed line leaves no header behind.
TEST(SaveNewStockDocument, FailureLeavesNoHeaderWithoutLines) {
    InventoryStation st;
    // A trigger refuses every line insert, so the save throws DbError. The header already written
    // in the same transaction is rolled back and no transaction stays open.
    st.exec(u"create trigger no_lines before insert on CK_DanJuMingXi begin "
            u"select raise(abort, 'refused'); end"_s);
    QString number;
    EXPECT_THROW(SaveNewStockDocument(st.sys(), 3, transferHeader(kDirectionOut),
                                      {line(1, u"1"_s, u"2"_s, u"2"_s)}, st.clock().now(), &number),
                 DbError);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJu"_s).toInt(), 0);
    EXPECT_FALSE(st.db().inTransaction());
}

TEST(StockDocumentLists, OpenDocumentsNewestFirst) {
    InventoryStation st;
    st.sys().PrintPointNo = u"01"_s;
    st.insert(u"PrintFoodSet"_s, {{"PFS_No", u"02"_s}, {"PFS_Name", u"二楼吧台"_s}});
    // Only documents 1 and 2 come back as transfers: the carried-forward 3 and bar 02's 4 are left
    // out, and the newest, 2, comes first. Profit/loss lists 6 then 5 and leaves out the
    // carried-forward 7. Document 5 has no warehouse and shows the name of bar 02 from
    // PrintFoodSet.
    st.addDocument(1, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addDocument(2, 3, kDirectionBack, u"01"_s, u"01"_s);
    st.addDocument(3, 3, kDirectionOut, u"01"_s, u"01"_s, 1);  // carried forward
    st.addDocument(4, 3, kDirectionOut, u"01"_s, u"02"_s);     // another bar
    st.addDocument(5, 5, kDirectionBack, QVariant(), u"02"_s);
    st.addDocument(6, 5, kDirectionOut, u"01"_s);
    st.addDocument(7, 5, kDirectionOut, u"01"_s, QVariant(), 1);
    const QList<StockDocumentRow> transfers = LoadTransferDocuments(st.sys());
    ASSERT_EQ(transfers.size(), 2);
    EXPECT_EQ(transfers[0].DJ_ID, 2);
    EXPECT_EQ(transfers[0].FangXiang, u"退拨"_s);
    EXPECT_EQ(transfers[0].CK_Name, u"总仓库"_s);
    EXPECT_EQ(transfers[1].FangXiang, u"拨出"_s);
    const QList<StockDocumentRow> counts = LoadProfitLossDocuments(st.sys());
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0].DJ_ID, 6);
    EXPECT_EQ(counts[0].CK_Name, u"总仓库"_s);
    // For profit/loss the out direction reads 报盈 and back reads 报损; for transfers they read 拨出 and
    // 退拨.
    EXPECT_EQ(counts[0].FangXiang, u"报盈"_s);
    EXPECT_EQ(counts[1].CK_Name, u"二楼吧台"_s);
    EXPECT_EQ(counts[1].FangXiang, u"报损"_s);
}

TEST(StockApproval, ApproveAndWithdraw) {
    InventoryStation st;
    st.sys().CurClerkNo = u"B01"_s;
    st.sys().CurClerkName = u"周敏"_s;
    st.addDocument(6, 5, kDirectionOut, u"01"_s);
    // Approval stores the clerk's number and the given time to the minute; withdrawing clears the
    // approver back to null.
    ApproveStockDocument(st.sys(), 6, QDateTime(QDate(2026, 3, 14), QTime(21, 7)));
    StockDocumentRow row = LoadProfitLossDocuments(st.sys()).value(0);
    EXPECT_TRUE(row.approved);
    EXPECT_EQ(row.DJ_ShenHeRenNo, u"B01"_s);
    EXPECT_EQ(row.DJ_ShenHeShiJian, u"2026-03-14 21:07"_s);
    WithdrawStockApproval(st.sys(), 6);
    row = LoadProfitLossDocuments(st.sys()).value(0);
    EXPECT_FALSE(row.approved);
    EXPECT_TRUE(st.scalar(u"select DJ_ShenHeRenNo from CK_DanJu where DJ_ID=6"_s).isNull());
}
