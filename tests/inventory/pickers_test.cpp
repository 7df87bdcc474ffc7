/*
 * Tests the inventory pickers against an InventoryStation seeded with extra rows. LoadCategoryTree
 * builds the goods category hierarchy, and CategoryPathText and InCategory describe and match
 * categories. GoodsPicker lists goods with a category filter and a name or code search.
 * BatchAddList lists the stock of a warehouse or bar, per goods or per batch, for batch entry, and
 * keeps typed quantities across filtering. Two helpers seed shared data: addCategoryChain adds a
 * chain of categories five levels deep under 01, plus a second root 02, and addBatches adds a
 * carry-forward batch and a document batch of goods 1 in warehouse 01.
 */
#include <gtest/gtest.h>

#include "inventory/batchadd.h"
#include "inventory/categorytree.h"
#include "inventory/goodspicker.h"
#include "inventory_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// A: 01 > 0101 (B) > 010101 (C) > 01010101 (D, level 4) > 0101010101 (E, level 5).
void addCategoryChain(TestStation& st) {
    // One category row; a null parent is stored as SQL NULL, which marks a top-level category.
    struct Row {
        const char16_t* id;
        const char16_t* name;
        int level;
        const char16_t* parent;
    };
    const Row rows[] = {{u"0101", u"B", 2, u"01"},
                        {u"010101", u"C", 3, u"0101"},
                        {u"01010101", u"D", 4, u"010101"},
                        {u"0101010101", u"E", 5, u"01010101"},
                        {u"02", u" 食品 ", 1, nullptr},
                        {u"0201", u"干果", 2, u"02"}};
    for (const Row& r : rows)
        st.insert(u"CK_HuoPinLeiBie"_s,
                  {{"HPLB_ID", QString::fromUtf16(r.id)}, {"HPLB_Name", QString::fromUtf16(r.name)},
                   {"HPLB_BianMaDengJi", r.level},
                   {"HPLB_ShangJiBianMa", r.parent ? QVariant(QString::fromUtf16(r.parent)) : QVariant()}});
}

}  // namespace

// The top nodes are a synthetic 全部类别 node (empty code, level 0, no children) followed by each
// level-1 category. Children hang under their own parent, down to level 4 only.
TEST(CategoryTree, RootBesideTopLevelAndChildrenUnderTheirParentDownToLevelFour) {
    InventoryStation st;  // 01 酒水
    addCategoryChain(st);
    const CategoryTree tree = LoadCategoryTree(st.sys());
    // Three top nodes: the synthetic node, 01 from the station and 02 from the chain.
    ASSERT_EQ(tree.topNodes.size(), 3);
    EXPECT_EQ(tree.topNodes[0].rec.name, u"全部类别"_s);
    EXPECT_TRUE(tree.topNodes[0].rec.code.isEmpty());
    EXPECT_EQ(tree.topNodes[0].rec.level, 0);
    EXPECT_TRUE(tree.topNodes[0].children.isEmpty());
    const CategoryNode& a = tree.topNodes[1];
    EXPECT_EQ(a.rec.code, u"01"_s);
    ASSERT_EQ(a.children.size(), 1);
    const CategoryNode& b = a.children[0];
    EXPECT_EQ(b.rec.name, u"B"_s);
    ASSERT_EQ(b.children.size(), 1);  // the grandchild C under its own parent B
    const CategoryNode& c = b.children[0];
    EXPECT_EQ(c.rec.code, u"010101"_s);
    ASSERT_EQ(c.children.size(), 1);
    const CategoryNode& d = c.children[0];
    EXPECT_EQ(d.rec.level, 4);
    EXPECT_TRUE(d.children.isEmpty());  // level 5 is not shown
    EXPECT_EQ(tree.topNodes[2].rec.name, u"食品"_s);  // trimmed
    ASSERT_EQ(tree.topNodes[2].children.size(), 1);
    EXPECT_EQ(tree.topNodes[2].children[0].rec.name, u"干果"_s);
}

// 0101 and 0102 name each other as parent, and 01 is then made a child of 0101. Loading must still
// return, with exactly two top nodes.
TEST(CategoryTree, AParentLoopInTheDataEnds) {
    InventoryStation st;
    st.insert(u"CK_HuoPinLeiBie"_s, {{"HPLB_ID", u"0101"_s}, {"HPLB_Name", u"X"_s},
                                     {"HPLB_BianMaDengJi", 2}, {"HPLB_ShangJiBianMa", u"0102"_s}});
    st.insert(u"CK_HuoPinLeiBie"_s, {{"HPLB_ID", u"0102"_s}, {"HPLB_Name", u"Y"_s},
                                     {"HPLB_BianMaDengJi", 2}, {"HPLB_ShangJiBianMa", u"0101"_s}});
    st.exec(u"update CK_HuoPinLeiBie set HPLB_ShangJiBianMa='0101' where HPLB_ID='01'"_s);
    const CategoryTree tree = LoadCategoryTree(st.sys());
    EXPECT_EQ(tree.topNodes.size(), 2);
}

// Path text starts with "..\" and joins the names with backslashes. InCategory matches on a code
// prefix, and an empty category matches every code.
TEST(CategoryTree, PathText) {
    EXPECT_EQ(CategoryPathText({TMyRec{QString(), u"全部类别"_s, 0}}), u"..\\全部类别"_s);
    EXPECT_EQ(CategoryPathText({TMyRec{u"01"_s, u"A"_s, 1}, TMyRec{u"0101"_s, u"B"_s, 2},
                                TMyRec{u"010101"_s, u"C"_s, 3}}),
              u"..\\A\\B\\C"_s);
    EXPECT_TRUE(InCategory(u"010203"_s, u"0102"_s));
    EXPECT_FALSE(InCategory(u"0201"_s, u"0102"_s));
    EXPECT_TRUE(InCategory(u"0201"_s, QString()));
}

// Goods 5 names category 99, which has no row, so four goods are listed. Category 0101 matches
// only goods 4, whose category 010101 begins with 0101, and its category name is its own
// category's name, C.
TEST(GoodsPicker, LoadsFiltersByCategoryAndSearches) {
    InventoryStation st;  // 1 百威啤酒 BWPJ, 2 青岛啤酒 QDPJ in 01
    addCategoryChain(st);
    st.addGoods(3, u"开心果"_s, u"KXG"_s, u"0201"_s);
    st.addGoods(4, u"啤酒杯"_s, u"BJB"_s, u"010101"_s);
    st.addGoods(5, u"孤儿"_s, u"GE"_s, u"99"_s);  // category missing: not listed
    GoodsPicker picker(st.sys());
    picker.load();
    EXPECT_EQ(picker.rows().size(), 4);
    picker.setCategory(u"0101"_s);
    ASSERT_EQ(picker.rows().size(), 1);
    EXPECT_EQ(picker.rows()[0].HP_Name, u"啤酒杯"_s);
    EXPECT_EQ(picker.rows()[0].HPLB_Name, u"C"_s);

    // "啤" and "PJ" together search by the code only; the category stays in force.
    picker.setCategory(u"01"_s);
    // With both fields filled, only the code is searched. PJ matches BWPJ and QDPJ but not BJB, so
    // 啤酒杯 is left out even though its name contains 啤.
    picker.search(u"啤"_s, u"PJ"_s);
    ASSERT_EQ(picker.rows().size(), 2);
    EXPECT_EQ(picker.rows()[0].HP_No, 1);
    EXPECT_EQ(picker.rows()[1].HP_No, 2);
    // A name-only search for 啤 finds all three 啤 goods within category 01.
    picker.search(u"啤"_s, QString());
    EXPECT_EQ(picker.rows().size(), 3);
    // A quote inside the search text simply matches nothing.
    picker.search(u"没有这个'货品"_s, QString());
    EXPECT_TRUE(picker.rows().isEmpty());
    picker.setCategory(QString());
    // A code of only spaces counts as no filter, so all four goods return.
    picker.search(QString(), u"  "_s);
    EXPECT_EQ(picker.rows().size(), 4);
}

namespace {

// Warehouse 01: carry-forward batch 1 of goods 1 (10, 5 drawn), document batch 2 (8).
void addBatches(InventoryStation& st) {
    // The carry-forward snapshot holds 10 of goods 1 at price 2, and 5 of that batch is drawn. The
    // purchase document dated 03-05 adds batch 2 with 8 at 2.2, and the price table gives 2.2 as
    // the last in-price.
    st.sys().CarryForwardDate = u"2026-03-01"_s;
    st.addSnapshotRow(1, u"01"_s, 0, u"10"_s, 1, u"2"_s, u"20"_s);
    st.addDraw(900, 1, u"5"_s, u"10"_s);
    st.addDocument(1, 1, kDirectionOut, u"01"_s, QVariant(), 0, u"2026-03-05"_s, u"采购入库"_s);
    st.addLine(11, 1, 1, u"8"_s, u"2.2"_s, 2, u"17.6"_s);
    st.insert(u"CK_PriceOfCangKu"_s, {{"CPCK_HpNo", 1}, {"CPCK_CangKuNo", u"01"_s},
                                      {"CPCK_LeiBie", 0}, {"CPCK_LastInPrice", u"2.2"_s}});
}

}  // namespace

// In per-goods mode the warehouse quantity is 10 (carry-forward) + 8 (bought) - 3 (transferred to
// the bar) = 15. The 5 drawn from batch 1 is not subtracted here. Goods 2 has no stock and no
// price but still gets a row.
TEST(BatchAddList, PerGoodsQuantitiesOfAWarehouse) {
    InventoryStation st;
    addBatches(st);
    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);  // 拨出 3 to the bar
    st.addLine(21, 2, 1, u"3"_s);
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Warehouse, OutMode::Fifo));
    ASSERT_EQ(list.allRows().size(), 2);
    const BatchAddRow& beer = list.allRows()[0];
    EXPECT_EQ(beer.HP_No, 1);
    EXPECT_EQ(beer.HP_KuCunShu, Money::fromText(u"15"_s));  // 10 + 8 - 3
    EXPECT_EQ(beer.HP_LastInPrice, Money::fromText(u"2.2"_s));
    EXPECT_EQ(beer.HPLB_Name, u"酒水"_s);
    EXPECT_EQ(beer.PiHaoID, 0);
    EXPECT_EQ(list.allRows()[1].HP_KuCunShu, Money());  // every goods item stays
    EXPECT_EQ(list.allRows()[1].HP_LastInPrice, Money());
    EXPECT_TRUE(list.outModeChoosable());
}

// The bar counts only its own snapshot: 6 + 4 transferred in - 1 reported as loss = 9. The
// warehouse's 100 belongs to another holder. A bar forces Fifo even when ChosenBatch is requested.
TEST(BatchAddList, PerGoodsQuantitiesOfABarFollowTheBarSigns) {
    InventoryStation st;
    st.sys().CarryForwardDate = u"2026-03-01"_s;
    st.addSnapshotRow(1, u"01"_s, 1, u"6"_s);
    st.addSnapshotRow(1, u"01"_s, 0, u"100"_s, 1);  // warehouse 01: another holder
    st.addDocument(2, 3, kDirectionOut, u"01"_s, u"01"_s);  // 拨出 4 into the bar
    st.addLine(21, 2, 1, u"4"_s);
    st.addDocument(3, 5, kDirectionBack, QVariant(), u"01"_s);  // 报损 1
    st.addLine(31, 3, 1, u"1"_s);
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Bar, OutMode::ChosenBatch));
    EXPECT_EQ(list.outMode(), OutMode::Fifo);  // a bar always draws first in, first out
    EXPECT_FALSE(list.outModeChoosable());
    ASSERT_EQ(list.allRows().size(), 2);
    EXPECT_EQ(list.allRows()[0].HP_KuCunShu, Money::fromText(u"9"_s));
}

// Chosen-batch mode lists the carry-forward batch (5 left of 10) before the document batch.
TEST(BatchAddList, ChosenBatchModeListsCarryForwardBatchFirst) {
    InventoryStation st;
    addBatches(st);
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Warehouse, OutMode::ChosenBatch));
    ASSERT_EQ(list.allRows().size(), 2);
    const BatchAddRow& carried = list.allRows()[0];
    EXPECT_EQ(carried.BeiZhu, u"结转"_s);
    EXPECT_EQ(carried.HP_KuCunShu, Money::fromText(u"5"_s));
    EXPECT_EQ(carried.PiHaoID, 1);
    EXPECT_EQ(carried.RuKuRiQi, u"2026-03-01"_s);
    EXPECT_EQ(carried.HP_LastInPrice, Money::fromText(u"2"_s));
    const BatchAddRow& bought = list.allRows()[1];
    EXPECT_EQ(bought.BeiZhu, u"采购入库"_s);
    EXPECT_EQ(bought.HP_KuCunShu, Money::fromText(u"8"_s));
    EXPECT_EQ(bought.PiHaoID, 2);
    EXPECT_EQ(bought.RuKuRiQi, u"2026-03-05"_s);
    EXPECT_EQ(bought.HP_LastInPrice, Money::fromText(u"2.2"_s));

    // Without a carry-forward date only the document batch is left.
    st.sys().CarryForwardDate.clear();
    // setOutMode reloads the rows, so clearing the carry-forward date drops batch 1.
    ASSERT_TRUE(list.setOutMode(OutMode::ChosenBatch));
    ASSERT_EQ(list.allRows().size(), 1);
    EXPECT_EQ(list.allRows()[0].PiHaoID, 2);
}

// Changing the out mode reloads the rows and drops every typed quantity; switching back does not
// bring them back.
TEST(BatchAddList, SwitchingTheOutModeResetsTypedQuantities) {
    InventoryStation st;
    addBatches(st);
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Warehouse, OutMode::Fifo));
    list.setQuantity(0, Money::fromText(u"3"_s));
    ASSERT_EQ(list.chosenRows().size(), 1);
    ASSERT_TRUE(list.setOutMode(OutMode::ChosenBatch));
    EXPECT_TRUE(list.chosenRows().isEmpty());
    EXPECT_EQ(list.visibleQuantity(), Money());
    ASSERT_TRUE(list.setOutMode(OutMode::Fifo));
    EXPECT_TRUE(list.chosenRows().isEmpty());
}

// Each filter replaces the previous one, but typed quantities survive filtering. visibleQuantity
// sums only the rows currently shown, so it gives 1.5 under category 02 and 2 + 1.5 = 3.5 once all
// rows show again.
TEST(BatchAddList, FiltersReplaceEachOther) {
    InventoryStation st;
    addCategoryChain(st);
    st.addGoods(3, u"开心果"_s, u"kxg"_s, u"0201"_s);  // stored in lower case: shown upper
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Bar, OutMode::Fifo));
    ASSERT_EQ(list.allRows().size(), 3);
    EXPECT_EQ(list.allRows()[2].HP_ZhuJiMa, u"KXG"_s);
    list.setQuantity(0, Money::fromText(u"2"_s));
    list.setQuantity(2, Money::fromText(u"1.5"_s));

    list.filterByCategory(u"02"_s);
    EXPECT_EQ(list.visibleRows(), QList<int>({2}));
    EXPECT_EQ(list.visibleQuantity(), Money::fromText(u"1.5"_s));
    // Codes are compared in upper case, so the caller upper-cases the typed text; the stored "kxg"
    // is likewise shown as "KXG".
    list.filterByCode(u"pj"_s.toUpper());  // typed "pj" matches the stored "PJ"
    EXPECT_EQ(list.visibleRows(), QList<int>({0, 1}));
    list.search(u"开心"_s, u"PJ"_s);  // both filled: the code decides
    EXPECT_EQ(list.visibleRows(), QList<int>({0, 1}));
    list.search(u"开心"_s, QString());
    EXPECT_EQ(list.visibleRows(), QList<int>({2}));
    list.search(QString(), QString());
    EXPECT_EQ(list.visibleRows().size(), 3);
    EXPECT_EQ(list.visibleQuantity(), Money::fromText(u"3.5"_s));
    EXPECT_EQ(list.chosenRows().size(), 2);
}

// A setup whose statement fails returns false and keeps the previous out mode and the quantities
// already typed.
TEST(BatchAddList, FailedStatementLeavesTheRows) {
    InventoryStation st;
    BatchAddList list(st.sys());
    ASSERT_TRUE(list.setup(u"01"_s, HolderKind::Warehouse, OutMode::Fifo));
    list.setQuantity(1, Money::fromText(u"4"_s));
    st.exec(u"drop table CK_DanJu"_s);
    EXPECT_FALSE(list.setup(u"01"_s, HolderKind::Warehouse, OutMode::ChosenBatch));
    EXPECT_EQ(list.outMode(), OutMode::Fifo);
    EXPECT_EQ(list.chosenRows().size(), 1);
}
