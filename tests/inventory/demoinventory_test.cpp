/*
 * Seeds the demo venue into a test station and checks that its inventory data hangs together. It
 * checks thirty goods in a category tree at least three levels deep, warehouses never below zero,
 * and draws that fit their batches. It also checks the stock figures that FIFO allocation and the
 * batch-add lists read from that data. The fixture copies the seeded carry-forward date from
 * CK_CanShu into the station settings before each test, so the code under test works from the
 * demo's own date.
 */
#include <gtest/gtest.h>

#include "admin/democommands.h"
#include "inventory/batchadd.h"
#include "inventory/categorytree.h"
#include "inventory/fifoallocation.h"
#include "inventory/stocklines.h"
#include "inventory/stockquantity.h"
#include "link/db/query.h"
#include "support/teststation.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// The demo venue seeded at the test clock (2026-03-14), with its carry-forward date.
class DemoInventory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_THROW(admin::LoadDemoVenue(station.db(), station.clock().now(), ScramblerKeys{}));
        // The date is read back from the seeded parameter rows rather than set by hand, so
        // settings and data agree.
        station.sys().CarryForwardDate =
            station.scalar(u"select CKCS_Value from CK_CanShu where CKCS_Name=?"_s, {u"结转日期"_s}).toString();
    }
    int count(const QString& sql) { return station.scalar(sql).toInt(); }
    TestStation station;
};

}  // namespace

TEST_F(DemoInventory, ThirtyGoodsInThreeLevelsOfCategories) {
    // Thirty goods, and none points at a category id that does not exist.
    EXPECT_EQ(count(u"select count(*) from CK_HuoPin"_s), 30);
    EXPECT_EQ(count(u"select count(*) from CK_HuoPin H where not exists "
                    u"(select 1 from CK_HuoPinLeiBie C where C.HPLB_ID=H.HPLB_ID)"_s), 0);
    const CategoryTree tree = LoadCategoryTree(station.sys());
    ASSERT_GE(tree.topNodes.size(), 3);
    // The second top node is taken as the drinks branch, and one of its children must have
    // children of its own.
    const CategoryNode& drinks = tree.topNodes[1];
    ASSERT_FALSE(drinks.children.isEmpty());
    EXPECT_FALSE(drinks.children[0].children.isEmpty());  // a third level
    // At least 13 dishes are tied to goods by FD_WaveInterFaceCode matching HP_No.
    EXPECT_GE(count(u"select count(*) from Food F join CK_HuoPin H on H.HP_No=F.FD_WaveInterFaceCode"_s), 13);
}

// Warehouses never go below zero and every draw stays within its batch.
TEST_F(DemoInventory, StockAndDrawsAddUp) {
    // Money() is zero, so every goods in both warehouses is held to a floor of zero; the unsaved
    // document id leaves no document out of the count.
    for (const QString& warehouse : {u"01"_s, u"02"_s})
        for (int goods = 1; goods <= 30; ++goods)
            EXPECT_GE(GetWarehouseStockQty(station.sys(), kUnsavedDocumentId, warehouse, goods), Money())
                << warehouse.toStdString() << " " << goods;
    EXPECT_EQ(GetWarehouseStockQty(station.sys(), kUnsavedDocumentId, u"01"_s, 1), Money::fromWhole(192));
    EXPECT_EQ(GetWarehouseStockQty(station.sys(), kUnsavedDocumentId, u"02"_s, 5), Money::fromWhole(18));
    // Drawn no more than a batch holds; each transfer line is the sum of its draws.
    EXPECT_EQ(count(u"select count(*) from (select CKMX_PiHaoID B, sum(CKMX_ShuLiang) Q from CK_ChuKuMingXi "
                    u"group by CKMX_PiHaoID) D where D.Q > coalesce((select sum(KCJZ_KuCunShuLiang) from "
                    u"CK_KuCunJieZhuan where KCJZ_PiHaoID=D.B),0) + coalesce((select sum(DJMX_ShuLiang) "
                    u"from CK_DanJuMingXi where DJMX_PiHaoID=D.B),0)"_s), 0);
    // Each outgoing transfer line (DJ_DanJuLeiBie 3, DJ_FangXiang 1) must equal the sum of its
    // draws in quantity, and in amount to within 0.00001.
    EXPECT_EQ(count(u"select count(*) from CK_DanJuMingXi L join CK_DanJu D on D.DJ_ID=L.DJ_ID "
                    u"where D.DJ_DanJuLeiBie=3 and D.DJ_FangXiang=1 and (L.DJMX_ShuLiang <> (select "
                    u"sum(CKMX_ShuLiang) from CK_ChuKuMingXi C where C.DJMX_ID=L.DJMX_ID) or "
                    u"abs(L.DJMX_JinE - (select sum(CKMX_JinE) from CK_ChuKuMingXi C where "
                    u"C.DJMX_ID=L.DJMX_ID)) > 0.00001)"_s), 0);
    // Sales issue lines split exactly into their reasons.
    EXPECT_EQ(count(u"select count(*) from CK_DanJuMingXi L join CK_DanJu D on D.DJ_ID=L.DJ_ID where "
                    u"D.DJ_DanJuLeiBie=4 and L.DJMX_ShuLiang <> L.DJMX_XS+L.DJMX_DH+L.DJMX_TCP+L.DJMX_LS+L.DJMX_ZS"_s), 0);
}

// A new transfer of 200 beers draws the snapshot batch's rest and then the purchase.
TEST_F(DemoInventory, FirstInFirstOutOverTheDemoBatches) {
    MemoryLineSet lines;
    // 200 are asked for but goods 1 has only 192 in warehouse 01. The two lines take the 72 left
    // in the carried-forward batch at 8.5, then 120 at 8.8: together the 192 on hand.
    AllocateFifo(station.sys(), 1, u"01"_s, lines, kUnsavedDocumentId, Money::fromWhole(200));
    ASSERT_EQ(lines.lines().size(), 2);
    EXPECT_EQ(lines.lines()[0].DJMX_ShuLiang, Money::fromWhole(72));
    EXPECT_EQ(lines.lines()[0].DJMX_DanJia.toText(4), u"8.5000"_s);
    EXPECT_EQ(lines.lines()[1].DJMX_ShuLiang, Money::fromWhole(120));
    EXPECT_EQ(lines.lines()[1].DJMX_DanJia.toText(4), u"8.8000"_s);
    // The second line's id equals the DJMX_ID serial's current value, so allocation draws line ids
    // from AutoSerialNo.
    const int next = count(u"select ASN_NO from AutoSerialNo where ASN_TYPE='DJMX_ID'"_s);
    EXPECT_EQ(lines.lines()[1].DJMX_ID, next);
}

TEST_F(DemoInventory, TheBarsRowsShowItsStock) {
    BatchAddList bar(station.sys());
    // In bar mode every one of the 30 goods is a row, the first with 58 in stock. In chosen-batch
    // mode on the warehouse the rows are batches: the carried-forward one first with its 72, then
    // batch 16.
    ASSERT_TRUE(bar.setup(u"01"_s, HolderKind::Bar, OutMode::Fifo));
    ASSERT_EQ(bar.allRows().size(), 30);
    EXPECT_EQ(bar.allRows()[0].HP_KuCunShu, Money::fromWhole(58));
    BatchAddList batches(station.sys());
    ASSERT_TRUE(batches.setup(u"01"_s, HolderKind::Warehouse, OutMode::ChosenBatch));
    ASSERT_GE(batches.allRows().size(), 2);
    EXPECT_EQ(batches.allRows()[0].BeiZhu, u"结转"_s);
    EXPECT_EQ(batches.allRows()[0].HP_KuCunShu, Money::fromWhole(72));
    EXPECT_EQ(batches.allRows()[1].PiHaoID, 16);
}
