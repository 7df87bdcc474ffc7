/*
 * Tests the FIFO allocation of outbound quantities to stock batches with AllocateFifo,
 * AllocateFromBatch, RedrawLine and PurgeOrphanAllocations, plus the refusals of
 * SavedDocumentLines once a document is approved. Each case builds a fresh InventoryStation and
 * seeds batches through the fixture helpers. It then allocates into either a MemoryLineSet (an
 * unsaved document) or a SavedDocumentLines bound to document 50. The checks cover the resulting
 * lines' quantity, price and amount text, and the draw rows in CK_ChuKuMingXi that share a line's
 * DJMX_ChuKuGroupID.
 */
#include <gtest/gtest.h>

#include <functional>

#include "inventory/fifoallocation.h"
#include "inventory/stockdocument.h"
#include "inventory/stocklines.h"
#include "inventory/stockquantity.h"
#include "inventory_fixture.h"
#include "link/db/dberror.h"
#include "link/db/query.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Parses decimal text such as "2.5" into Money, so expected values read like the numbers in the
// database.
Money m(const QString& text) { return Money::fromText(text); }

// One draw row, with its money columns already rendered as fixed-decimal text so that tests
// compare plain strings.
struct Draw {
    int line, batch;
    QString price, quantity, amount;
};

// Ordering by rowid returns draws in insertion order, so index 0 is the first batch drawn.
QList<Draw> drawsOf(TestStation& st, int group) {
    SqlQuery q(st.db(), u"select DJMX_ID,CKMX_PiHaoID,CKMX_DanJia,CKMX_ShuLiang,CKMX_JinE from "
                        u"CK_ChuKuMingXi where CKMX_GroupID=? order by rowid"_s);
    q.bind(group).exec();
    QList<Draw> draws;
    while (q.next())
        draws.append({q.toInt(u"DJMX_ID"_s), q.toInt(u"CKMX_PiHaoID"_s),
                      q.money(u"CKMX_DanJia"_s).toText(4), q.money(u"CKMX_ShuLiang"_s).toText(2),
                      q.money(u"CKMX_JinE"_s).toText(4)});
    return draws;
}

// Quantity is compared at 2 decimals, and price and amount at 4, so 7 must be written "7.00" and
// 2.5 "2.5000".
void expectLine(const StockLine& line, const char* quantity, const char* price, const char* amount) {
    EXPECT_EQ(line.DJMX_ShuLiang.toText(2), QString::fromUtf8(quantity));
    EXPECT_EQ(line.DJMX_DanJia.toText(4), QString::fromUtf8(price));
    EXPECT_EQ(line.DJMX_JinE.toText(4), QString::fromUtf8(amount));
}

}  // namespace

// Batches of 4 and 6 at the same price 2.5 give one line of 7 at 2.5 (17.5). Two draws are still
// recorded, 4 from batch 11 and 3 from batch 12, and both point at that one line.
TEST(AllocateFifo, TwoBatchesAtOnePriceMakeOneLine) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"4"_s, u"2.5"_s, 11, u"10"_s);
    st.addInboundBatch(2, 1, u"6"_s, u"2.5"_s, 12, u"15"_s);
    MemoryLineSet lines;
    // The arguments are goods 1, warehouse "01", the line set, the document id and the quantity
    // asked.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"7"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    const StockLine& line = lines.lines()[0];
    expectLine(line, "7.00", "2.5000", "17.5000");
    EXPECT_EQ(line.HP_No, 1);
    EXPECT_EQ(line.DJ_ID, kUnsavedDocumentId);
    const QList<Draw> draws = drawsOf(st, line.DJMX_ChuKuGroupID);
    ASSERT_EQ(draws.size(), 2);
    EXPECT_EQ(draws[0].batch, 11);
    EXPECT_EQ(draws[0].quantity, u"4.00"_s);
    EXPECT_EQ(draws[1].batch, 12);
    EXPECT_EQ(draws[1].quantity, u"3.00"_s);
    EXPECT_EQ(draws[0].line, line.DJMX_ID);
    EXPECT_EQ(draws[1].line, line.DJMX_ID);
}

// 10 asked against 4 @ 2.5000 and 3 @ 3.0000: two lines, nothing for the missing 3.
TEST(AllocateFifo, ShortfallYieldsNoLineForTheRest) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"4"_s, u"2.5"_s, 11, u"10"_s);
    st.addInboundBatch(2, 1, u"3"_s, u"3"_s, 12, u"9"_s);
    MemoryLineSet lines;
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"10"_s));
    ASSERT_EQ(lines.lines().size(), 2);
    expectLine(lines.lines()[0], "4.00", "2.5000", "10.0000");
    expectLine(lines.lines()[1], "3.00", "3.0000", "9.0000");
    // Lines get increasing ids in the order their batches are drawn.
    EXPECT_LT(lines.lines()[0].DJMX_ID, lines.lines()[1].DJMX_ID);
    // The total is the 7 actually found (4 + 3), not the 10 asked.
    EXPECT_EQ(lines.totalQuantity(), m(u"7"_s));
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 2);
}

// The whole rest of a batch takes exactly the rest of its amount.
TEST(AllocateFifo, WholeRestOfABatchBooksItsExactAmount) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"3"_s, u"3.3333"_s, 11, u"10"_s);
    MemoryLineSet lines;
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"3"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    // 3 × 3.3333 would be 9.9999, but taking all that is left of the batch books its full
    // remaining amount of 10.0000.
    expectLine(lines.lines()[0], "3.00", "3.3333", "10.0000");
}

TEST(AllocateFifo, PartOfABatchIsPricedAtItsUnitPriceRoundedToFourDecimals) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"10"_s, u"3.3333"_s, 11, u"33.333"_s);
    MemoryLineSet lines;
    // 0.35 of a 10-unit batch is a part, so its amount is 0.35 × 3.3333 = 1.166655, shown rounded
    // to four decimals.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"0.35"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    expectLine(lines.lines()[0], "0.35", "3.3333", "1.1667");  // 1.166655 rounds up
}

// Even with nothing to draw, the call takes a group number from the CKMX_GROUPID counter (now 1),
// writes no draw rows and leaves no transaction open.
TEST(AllocateFifo, NoBatchesNoLinesButTheGroupIdIsUsed) {
    InventoryStation st;
    MemoryLineSet lines;
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"5"_s));
    EXPECT_TRUE(lines.lines().isEmpty());
    EXPECT_EQ(st.scalar(u"select ASN_NO from AutoSerialNo where ASN_TYPE='CKMX_GROUPID'"_s).toInt(), 1);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 0);
    EXPECT_FALSE(st.db().inTransaction());
}

// Every carry-forward batch is drawn, oldest batch id first, before the document batches.
TEST(AllocateFifo, WalksAllCarryForwardBatchesOldestFirst) {
    InventoryStation st;
    // Setting a carry-forward date makes snapshot rows of that date count as batches alongside the
    // documents.
    st.sys().CarryForwardDate = u"2026-03-01"_s;
    st.addSnapshotRow(1, u"01"_s, 0, u"2"_s, 7, u"5"_s, u"10"_s);  // inserted first, newer batch
    st.addSnapshotRow(1, u"01"_s, 0, u"3"_s, 4, u"4"_s, u"12"_s);
    st.addSnapshotRow(1, u"01"_s, 1, u"50"_s, 2, u"1"_s, u"50"_s);  // the bar's: not drawn
    st.addInboundBatch(1, 1, u"10"_s, u"6"_s, 20, u"60"_s);
    // Batch 4 held 3 worth 12. This earlier draw of 1 worth 4 leaves 2 worth 8.
    st.addDraw(500, 4, u"1"_s, u"4"_s);  // batch 4 has 2 left, worth 8
    MemoryLineSet lines;
    // Five asked: 2 from batch 4 (8, price 4), then 2 from batch 7 (10, price 5), then 1 from
    // document batch 20 at 6. Batch 4 goes first although batch 7 was inserted first.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"5"_s));
    ASSERT_EQ(lines.lines().size(), 3);
    expectLine(lines.lines()[0], "2.00", "4.0000", "8.0000");
    expectLine(lines.lines()[1], "2.00", "5.0000", "10.0000");
    expectLine(lines.lines()[2], "1.00", "6.0000", "6.0000");
    const QList<Draw> draws = drawsOf(st, lines.lines()[0].DJMX_ChuKuGroupID);
    ASSERT_EQ(draws.size(), 3);
    EXPECT_EQ(draws[0].batch, 4);
    EXPECT_EQ(draws[1].batch, 7);
    EXPECT_EQ(draws[2].batch, 20);
}

// Only open inbound lines with a batch id are batches.
TEST(AllocateFifo, DrawsOnlyOpenInboundBatchesOfTheWarehouse) {
    InventoryStation st;
    // Document arguments are id, kind, direction, warehouse, bar and the carried-forward flag.
    st.addDocument(1, 3, kDirectionOut, u"01"_s, u"01"_s);  // 拨出: not inbound
    st.addLine(11, 1, 1, u"5"_s, u"1"_s, 31, u"5"_s);
    st.addDocument(2, 3, kDirectionBack, u"01"_s, u"01"_s);  // 退拨: inbound
    st.addLine(21, 2, 1, u"2"_s, u"2"_s, 32, u"4"_s);
    st.addDocument(3, 1, kDirectionOut, u"01"_s, QVariant(), 1);  // carried forward
    st.addLine(31, 3, 1, u"5"_s, u"3"_s, 33, u"15"_s);
    st.addDocument(4, 1, kDirectionOut, u"02"_s);  // another warehouse
    st.addLine(41, 4, 1, u"5"_s, u"4"_s, 34, u"20"_s);
    st.addDocument(5, 1, kDirectionOut, u"01"_s);  // no batch id
    st.addLine(51, 5, 1, u"5"_s, u"5"_s, QVariant(), u"25"_s);
    MemoryLineSet lines;
    // Of the five candidate lines, only document 2's 2 @ 2 qualifies, so 9 asked yields one line
    // of 2 worth 4.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"9"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    expectLine(lines.lines()[0], "2.00", "2.0000", "4.0000");
}

// A chosen-batch draw records its amount, so the batch's rest is priced right later.
TEST(AllocateFromBatch, RecordsTheAmountSoTheRestIsPricedRight) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"3"_s, u"3.3333"_s, 11, u"10"_s);
    MemoryLineSet lines;
    // Arguments are goods 1, batch 11, the line set, document id, quantity 1 and unit price
    // 3.3333, giving an amount of 3.3333.
    AllocateFromBatch(st.sys(), 1, 11, lines, kUnsavedDocumentId, m(u"1"_s), m(u"3.3333"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    expectLine(lines.lines()[0], "1.00", "3.3333", "3.3333");
    const QList<Draw> first = drawsOf(st, lines.lines()[0].DJMX_ChuKuGroupID);
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0].amount, u"3.3333"_s);
    EXPECT_EQ(first[0].batch, 11);

    // The remaining 2 of batch 11 is its whole rest, so it takes 10 − 3.3333 = 6.6667, and 6.6667
    // / 2 = 3.33335 shows as 3.3334.
    AllocateFifo(st.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, m(u"2"_s));
    ASSERT_EQ(lines.lines().size(), 2);
    expectLine(lines.lines()[1], "2.00", "3.3334", "6.6667");
    EXPECT_EQ(lines.lines()[0].DJMX_JinE + lines.lines()[1].DJMX_JinE, m(u"10"_s));
}

// A saved document's lines reach the database together with their draws.
TEST(AllocateFifo, SavedDocumentGetsItsLinesInTheDatabase) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"4"_s, u"2.5"_s, 11, u"10"_s);
    st.addInboundBatch(2, 1, u"3"_s, u"3"_s, 12, u"9"_s);
    st.addDocument(50, 3, kDirectionOut, u"01"_s, u"01"_s);
    // A SavedDocumentLines bound to document 50 writes its lines to CK_DanJuMingXi, so a second
    // instance reading the same id sees them.
    SavedDocumentLines lines(st.sys(), 50);
    AllocateFifo(st.sys(), 1, u"01"_s, lines, 50, m(u"5"_s));
    ASSERT_EQ(lines.lines().size(), 2);
    SavedDocumentLines reread(st.sys(), 50);
    ASSERT_EQ(reread.lines().size(), 2);
    expectLine(reread.lines()[0], "4.00", "2.5000", "10.0000");
    // Five asked: 4 @ 2.5 from batch 11, then 1 @ 3 from batch 12.
    expectLine(reread.lines()[1], "1.00", "3.0000", "3.0000");
    EXPECT_EQ(reread.lines()[0].DJMX_ChuKuGroupID, reread.lines()[1].DJMX_ChuKuGroupID);
    EXPECT_EQ(reread.lines()[0].DJ_ID, 50);
}

// A failed line write leaves no draws behind.
TEST(AllocateFifo, FailureWritesNothing) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"4"_s, u"2.5"_s, 11, u"10"_s);
    st.addDocument(50, 3, kDirectionOut, u"01"_s, u"01"_s);
    SavedDocumentLines lines(st.sys(), 50);
    // The trigger makes every insert into CK_DanJuMingXi abort, so writing the first line throws.
    st.exec(u"create trigger no_lines before insert on CK_DanJuMingXi begin "
            u"select raise(abort, 'refused'); end"_s);
    EXPECT_THROW(AllocateFifo(st.sys(), 1, u"01"_s, lines, 50, m(u"2"_s)), DbError);
    // No draw rows survive, so the draws and the line write are undone together and the
    // transaction is closed.
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 0);
    EXPECT_TRUE(lines.lines().isEmpty());
    EXPECT_FALSE(st.db().inTransaction());
}

// Closing an unsaved document purges the draws of its own lines only: another station's
// window, still open on its own unsaved document, keeps what it drew.
TEST(PurgeOrphanAllocations, RemovesOnlyThisStationsDrawsOfLinesThatDoNotExist) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    MemoryLineSet unsaved;
    // Both line sets draw from batch 11 (10 @ 2), four and then three.
    AllocateFifo(st.sys(), 1, u"01"_s, unsaved, kUnsavedDocumentId, m(u"4"_s));
    MemoryLineSet elsewhere;  // another station's unsaved document
    AllocateFifo(st.sys(), 1, u"01"_s, elsewhere, kUnsavedDocumentId, m(u"3"_s));
    // The draws of unsaved documents do not lower the quantity reported here: it is still the full
    // 10.
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), m(u"10"_s));
    st.addDraw(1001, 11, u"1"_s, u"2"_s);  // the batch line itself exists: kept
    QList<int> mine = unsaved.lineIdsEverHeld();
    unsaved.clear();
    // Clearing drops the lines but keeps their ids, so their draws can still be purged.
    EXPECT_EQ(unsaved.lineIdsEverHeld(), mine);  // cleared lines' draws are still ours to purge
    PurgeOrphanAllocations(st.sys(), mine << 1001);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 2);
    MemoryLineSet again;
    // With 3 and 1 still drawn, 6 of the 10 are left, so 20 asked yields 6 @ 2 = 12.
    AllocateFifo(st.sys(), 1, u"01"_s, again, kUnsavedDocumentId, m(u"20"_s));
    ASSERT_EQ(again.lines().size(), 1);
    expectLine(again.lines()[0], "6.00", "2.0000", "12.0000");
}

// A chosen batch gives at most what is left of it; an empty one gives no line.
TEST(AllocateFromBatch, NeverDrawsMoreThanIsLeft) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"3"_s, u"2"_s, 11, u"6"_s);
    MemoryLineSet lines;
    // The return value is the quantity actually drawn: 3 of the 5 asked.
    EXPECT_EQ(AllocateFromBatch(st.sys(), 1, 11, lines, kUnsavedDocumentId, m(u"5"_s), m(u"2"_s)), m(u"3"_s));
    ASSERT_EQ(lines.lines().size(), 1);
    expectLine(lines.lines()[0], "3.00", "2.0000", "6.0000");
    // The batch is now empty, so the call returns an empty Money and adds no line.
    EXPECT_EQ(AllocateFromBatch(st.sys(), 1, 11, lines, kUnsavedDocumentId, m(u"1"_s), m(u"2"_s)), Money());
    EXPECT_EQ(lines.lines().size(), 1);
    EXPECT_EQ(st.scalar(u"select sum(CKMX_ShuLiang) from CK_ChuKuMingXi"_s).toInt(), 3);
}

// A line drawn again: its own draws make room first, the new draws set quantity, price and
// amount; what the warehouse lacks is not drawn; nothing left keeps the line at no cost.
TEST(RedrawLine, DrawsTheLineAgainFromItsOwnAndTheNextBatches) {
    struct Case {
        const char* what;
        QString quantity;
        int goods;
        QString drawn, price, amount;
    };
    // Each case starts from a line of 4 drawn from batch 11 (4 @ 2.5). Up to 6 gives 10 + 2 × 3 =
    // 16 at 2.6667, and 9 finds only 7, giving 19 at 19 / 7 = 2.7143.
    const QList<Case> cases = {
        {"down within the first batch", u"3"_s, 1, u"3.00"_s, u"2.5000"_s, u"7.5000"_s},
        {"up across two prices", u"6"_s, 1, u"6.00"_s, u"2.6667"_s, u"16.0000"_s},
        {"above the stock", u"9"_s, 1, u"7.00"_s, u"2.7143"_s, u"19.0000"_s},
        {"other goods without batches", u"2"_s, 2, u"0.00"_s, u"0.0000"_s, u"0.0000"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InventoryStation st;
        st.addInboundBatch(1, 1, u"4"_s, u"2.5"_s, 11, u"10"_s);
        st.addInboundBatch(2, 1, u"3"_s, u"3"_s, 12, u"9"_s);
        st.addDocument(50, 3, kDirectionOut, u"01"_s, u"01"_s);
        SavedDocumentLines lines(st.sys(), 50);
        AllocateFifo(st.sys(), 1, u"01"_s, lines, 50, m(u"4"_s));
        ASSERT_EQ(lines.lines().size(), 1);
        StockLine edited = lines.lines()[0];
        edited.DJMX_ShuLiang = m(c.quantity);
        edited.HP_No = c.goods;
        // RedrawLine returns the quantity it drew; goods 2 has no batches, so it returns 0.
        EXPECT_EQ(RedrawLine(st.sys(), u"01"_s, lines, edited).toText(2), c.drawn);
        SavedDocumentLines reread(st.sys(), 50);
        ASSERT_EQ(reread.lines().size(), 1);
        const StockLine& line = reread.lines()[0];
        // When nothing is drawn, the line keeps the entered quantity, with price and amount at
        // zero.
        const QByteArray quantity = (c.drawn == u"0.00"_s ? m(c.quantity).toText(2) : c.drawn).toUtf8();
        expectLine(line, quantity.constData(), c.price.toUtf8().constData(), c.amount.toUtf8().constData());
        // The sum of all draws equals the line's amount, so the line's earlier draws were
        // replaced, not added to.
        EXPECT_EQ(Money::fromVariant(st.scalar(u"select coalesce(sum(CKMX_JinE),0) from CK_ChuKuMingXi"_s))
                      .toText(4),
                  c.amount);
        EXPECT_EQ(line.HP_No, c.goods);
    }
}

// Every change of a saved document's lines is refused once it is approved, also when the
// approval came after the lines were read; nothing is written.
TEST(SavedDocumentLines, RefusesEveryChangeOfAnApprovedDocument) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"10"_s, u"2"_s, 11, u"20"_s);
    st.addDocument(50, 3, kDirectionOut, u"01"_s, u"01"_s);
    SavedDocumentLines lines(st.sys(), 50);
    AllocateFifo(st.sys(), 1, u"01"_s, lines, 50, m(u"4"_s));
    // The approval is written after `lines` has read the document, so the check must happen at
    // each change, not on load.
    st.exec(u"update CK_DanJu set DJ_ShenHeBiaoZhi=1 where DJ_ID=50"_s);
    const StockLine line = lines.lines()[0];
    StockLine changed = line;
    changed.DJMX_ShuLiang = m(u"1"_s);
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"append", [&] { lines.append({changed}); }},
        {"update", [&] { lines.update(changed); }},
        {"remove", [&] { lines.remove(line.DJMX_ID); }},
        {"clear", [&] { lines.clear(); }},
        {"redraw", [&] { RedrawLine(st.sys(), u"01"_s, lines, changed); }},
        {"allocate", [&] { AllocateFifo(st.sys(), 1, u"01"_s, lines, 50, m(u"1"_s)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        try {
            change();
            // Reached only if the change returned without throwing.
            ADD_FAILURE() << "not refused";
        } catch (const ApprovedDocumentError& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), u"单据已审核,不能修改!"_s);
        }
        // After each refusal there is still one line of quantity 4 and one draw row, and no
        // transaction is open.
        EXPECT_FALSE(st.db().inTransaction());
        EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJuMingXi where DJ_ID=50"_s).toInt(), 1);
        EXPECT_EQ(st.scalar(u"select DJMX_ShuLiang from CK_DanJuMingXi where DJ_ID=50"_s).toInt(), 4);
        EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 1);
    }
    // Deleting the approved document is refused too, and its header stays.
    EXPECT_THROW(DeleteStockDocument(st.sys(), 50), ApprovedDocumentError);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJu where DJ_ID=50"_s).toInt(), 1);
}
