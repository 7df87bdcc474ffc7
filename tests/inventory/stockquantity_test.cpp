/*
 * Tests the signs stock documents give to warehouse and bar quantities, the warehouse quantity
 * that adds open documents to the carry-forward snapshot in force, and deletion of a document with
 * its lines and draws. Each test builds its documents, lines, snapshot rows and draws through
 * InventoryStation, then reads the result by query or through the functions under test.
 */
#include <gtest/gtest.h>

#include "inventory/stockdocument.h"
#include "inventory/stockquantity.h"
#include "inventory_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {
Money qty(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
}  // namespace

// Kind 3 takes away on out and adds on back, kind 5 the reverse; bar stock rises on out and falls
// on back.
TEST(StockSigns, FollowKindAndDirection) {
    const Money five = qty("5");
    EXPECT_EQ(WarehouseStockChange(3, kDirectionOut, five), -five);
    EXPECT_EQ(WarehouseStockChange(3, kDirectionBack, five), five);
    EXPECT_EQ(WarehouseStockChange(5, kDirectionOut, five), five);
    EXPECT_EQ(WarehouseStockChange(5, kDirectionBack, five), -five);
    EXPECT_EQ(BarStockChange(kDirectionOut, five), five);
    EXPECT_EQ(BarStockChange(kDirectionBack, five), -five);
    EXPECT_TRUE(AddsToWarehouse(3, kDirectionBack));
    EXPECT_FALSE(AddsToWarehouse(3, kDirectionOut));
    EXPECT_TRUE(AddsToWarehouse(1, kDirectionOut));
    EXPECT_FALSE(AddsToWarehouse(5, kDirectionBack));
}

// Without a carry-forward date the quantity is the signed sum of the open documents.
TEST(GetWarehouseStockQty, SignedSumOfOpenDocumentsWithoutSnapshot) {
    // Worked: inbound 20, kind 3 out 5 gives 15, kind 3 back 5 gives 20, kind 5 back 0.5 gives
    // 19.5.
    InventoryStation st;
    st.addInboundBatch(1, 1, u"20"_s, u"2.5"_s, 11, u"50"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("20"));

    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);  // 拨出 5
    st.addLine(21, 2, 1, u"5"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("15"));

    st.addDocument(3, 3, kDirectionBack, u"01"_s, u"01"_s);  // 退拨 5
    st.addLine(31, 3, 1, u"5"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("20"));

    // A loss of 0.5 on a profit/loss document of the warehouse.
    st.addDocument(4, 5, kDirectionBack, u"01"_s);
    st.addLine(41, 4, 1, u"0.5"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("19.5"));

    // Carried forward documents, other warehouses and other goods do not count.
    st.addDocument(5, 1, kDirectionOut, u"01"_s, QVariant(), 1);
    st.addLine(51, 5, 1, u"100"_s);
    st.addDocument(6, 1, kDirectionOut, u"02"_s);
    st.addLine(61, 6, 1, u"100"_s);
    st.addLine(42, 4, 2, u"7"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("19.5"));
}

// Leaving out document 2 drops its −5, giving 20; leaving out the inbound document 1 leaves only
// −5.
TEST(GetWarehouseStockQty, LeavesOutOneDocument) {
    InventoryStation st;
    st.addInboundBatch(1, 1, u"20"_s, u"2.5"_s, 11, u"50"_s);
    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addLine(21, 2, 1, u"5"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), 2, u"01"_s, 1), qty("20"));
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), 1, u"01"_s, 1), qty("-5"));
}

// The snapshot for the carry-forward date gives 10 + 4.25 = 14.25; the older dated row and the bar
// row do not count; 14.25 − 5 = 9.25.
TEST(GetWarehouseStockQty, SnapshotInForcePlusOpenDocuments) {
    InventoryStation st;
    st.sys().CarryForwardDate = u"2026-03-01"_s;
    st.addSnapshotRow(1, u"01"_s, 0, u"10"_s, 1, u"2"_s, u"20"_s);
    st.addSnapshotRow(1, u"01"_s, 0, u"4.25"_s, 2, u"3"_s, u"12.75"_s);
    st.addSnapshotRow(1, u"01"_s, 0, u"99"_s, 3, u"3"_s, u"297"_s, u"2026-02-01"_s);  // older
    st.addSnapshotRow(1, u"01"_s, 1, u"99"_s);                                          // the bar
    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addLine(21, 2, 1, u"5"_s);
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 1), qty("9.25"));
    // Only the snapshot: the item stays with 0 documents.
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), 2, u"01"_s, 1), qty("14.25"));
    // Neither side: 0; an unknown item: 0.
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 2), Money());
    EXPECT_EQ(GetWarehouseStockQty(st.sys(), kUnsavedDocumentId, u"01"_s, 77), Money());
}

TEST(DeleteStockDocument, RemovesDrawsLinesThenHeader) {
    InventoryStation st;
    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addLine(21, 2, 1, u"5"_s);
    st.addLine(22, 2, 2, u"5"_s);
    st.addDocument(3, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addLine(31, 3, 1, u"1"_s);
    st.addDraw(21, 7, u"5"_s, u"10"_s);
    st.addDraw(31, 7, u"1"_s, u"2"_s);
    DeleteStockDocument(st.sys(), 2);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJu"_s).toInt(), 1);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJuMingXi"_s).toInt(), 1);
    EXPECT_EQ(st.scalar(u"select DJ_ID from CK_DanJuMingXi"_s).toInt(), 3);
    // The deleted lines' draws go with them; the other document's stay.
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 1);
    EXPECT_EQ(st.scalar(u"select DJMX_ID from CK_ChuKuMingXi"_s).toInt(), 31);
}
