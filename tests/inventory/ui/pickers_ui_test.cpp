/*
 * Tests the goods picker, the category picker and the batch-add window over a station whose
 * categories form a five-level chain under 01 plus a second branch 02. Each test builds its own
 * PickerStation and opens a window on its sys(). It then drives the window through tree selection,
 * line edits, buttons and model setData, checking grid cells, footer sums and the chosen result.
 * shoot() saves a picture of the final state under the source tree's docs folder. The batch-add
 * test also shows how setup() picks the holder kind and which out modes it offers.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QApplication>
#include <QKeyEvent>

#include "../inventory_fixture.h"
#include "inventory/ui/categorytreewidget.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "inventory/ui/tfrmselectwave.h"
#include "inventory/ui/tfrmxuanzehuopinleibie.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// 酒水 (01) > 啤酒 (0101) > 进口啤酒 (010101) > 德国 (01010101) > 慕尼黑 (0101010101);
// 食品 (02) > 干果 (0201).
class PickerStation : public InventoryStation {
public:
    // Each level adds two digits to its parent's code; the level-5 entry exists only to prove that
    // the trees stop at level 4. Goods 1 moves into 010101 so that it sits two levels below the
    // top.
    PickerStation() {
        addCategory(u"0101"_s, u"啤酒"_s, 2, u"01"_s);
        addCategory(u"010101"_s, u"进口啤酒"_s, 3, u"0101"_s);
        addCategory(u"01010101"_s, u"德国"_s, 4, u"010101"_s);
        addCategory(u"0101010101"_s, u"慕尼黑"_s, 5, u"01010101"_s);
        addCategory(u"02"_s, u"食品"_s, 1, QString());
        addCategory(u"0201"_s, u"干果"_s, 2, u"02"_s);
        exec(u"update CK_HuoPin set HPLB_ID='010101' where HP_No=1"_s);
        addGoods(3, u"开心果"_s, u"KXG"_s, u"0201"_s);
        addGoods(4, u"百利甜"_s, u"BLT"_s, u"01"_s);
    }
    void addCategory(const QString& id, const QString& name, int level, const QString& parent) {
        // An empty parent is stored as SQL NULL rather than as an empty string, which makes the
        // category top-level.
        insert(u"CK_HuoPinLeiBie"_s, {{"HPLB_ID", id}, {"HPLB_Name", name}, {"HPLB_BianMaDengJi", level},
                                      {"HPLB_ShangJiBianMa", parent.isEmpty() ? QVariant() : QVariant(parent)}});
    }
};

QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& name) {
    // Searches the whole tree for exact text and returns the first match, or nullptr so that a
    // missing node fails an assertion instead of crashing.
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void shoot(QWidget& window, const QString& name) {
    window.show();
    // Processing events first lets the window lay itself out before it is grabbed; mkpath creates
    // the folder when it does not exist.
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("SERVORA_SOURCE_DIR") + u"/docs/screenshots"_s;
    QDir().mkpath(dir);
    EXPECT_TRUE(window.grab().save(dir + u'/' + name));
}

// Types as the user does: key presses and releases.
void typeInto(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) {
        // Key events carrying text make QLineEdit emit textEdited as well as textChanged, unlike
        // setText, so handlers wired to typing run. With Key_unknown, the event text alone decides
        // what is inserted.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

QString cell(QTableView* grid, int row, int column) {
    return grid->model()->index(row, column).data().toString();
}

}  // namespace

// The three trees: a grandchild under its own parent, level 4 shown, level 5 not.
TEST(PickerTrees, GrandchildUnderItsParentAndNothingBelowLevelFour) {
    PickerStation st;
    TfrmSelectWave goods(st.sys());
    TfrmXuanZeHuoPinLeiBie categories(st.sys());
    TfrmPiLiangTianJiaMingXi batch(st.sys());
    batch.setup(u"01"_s, HolderKind::Bar);
    for (CategoryTreeWidget* tree : {goods.tvCategory, categories.tvCategory, batch.tvCategory}) {
        // The all-categories root plus the two top categories 01 and 02.
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), u"全部类别"_s);
        QTreeWidgetItem* grandchild = findItem(tree, u"进口啤酒"_s);
        ASSERT_NE(grandchild, nullptr);
        ASSERT_NE(grandchild->parent(), nullptr);
        EXPECT_EQ(grandchild->parent()->text(0), u"啤酒"_s);
        EXPECT_NE(findItem(tree, u"德国"_s), nullptr);
        EXPECT_EQ(findItem(tree, u"慕尼黑"_s), nullptr);
    }
    // The batch-add window starts on the root.
    ASSERT_TRUE(batch.tvCategory->currentRec().has_value());
    EXPECT_TRUE(batch.tvCategory->currentRec()->code.isEmpty());
}

TEST(TfrmXuanZeHuoPinLeiBie, ChoosingANodeGivesItsPathAndCode) {
    PickerStation st;
    TfrmXuanZeHuoPinLeiBie window(st.sys());
    // Select with nothing current neither accepts the dialog nor fills the path.
    window.btnSelectClick();  // nothing chosen: nothing happens
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_TRUE(window.pathText().isEmpty());

    window.tvCategory->setCurrentItem(findItem(window.tvCategory, u"进口啤酒"_s));
    window.btnSelectClick();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.pathText(), u"..\\酒水\\啤酒\\进口啤酒"_s);
    EXPECT_EQ(window.categoryCode(), u"010101"_s);

    window.tvCategory->setCurrentItem(window.tvCategory->topLevelItem(0));
    window.btnSelectClick();
    EXPECT_EQ(window.pathText(), u"..\\全部类别"_s);
    EXPECT_TRUE(window.categoryCode().isEmpty());
    shoot(window, u"inventory-category-picker.png"_s);
}

TEST(TfrmSelectWave, CategoryFilterSearchesAndTheChosenRow) {
    PickerStation st;
    TfrmSelectWave window(st.sys());
    EXPECT_EQ(window.grdGoods->model()->rowCount(), 4);
    EXPECT_EQ(cell(window.grdGoods, 0, 0), u"00001"_s);

    // Picking 啤酒 also shows goods filed under its child 进口啤酒, so the filter covers the whole
    // subtree. The group box takes the node's name, and column 2 shows each goods' own category.
    window.tvCategory->setCurrentItem(findItem(window.tvCategory, u"啤酒"_s));
    EXPECT_EQ(window.grpCategory->title(), u"啤酒"_s);
    ASSERT_EQ(window.grdGoods->model()->rowCount(), 1);
    EXPECT_EQ(cell(window.grdGoods, 0, 1), u"百威啤酒"_s);
    EXPECT_EQ(cell(window.grdGoods, 0, 2), u"进口啤酒"_s);

    // "啤" with "PJ": the code alone decides; the category stays in force.
    window.tvCategory->setCurrentItem(findItem(window.tvCategory, u"酒水"_s));
    window.edtName->setText(u"啤"_s);
    window.edtCode->setText(u"PJ"_s);
    window.btnFind->click();
    EXPECT_EQ(window.grdGoods->model()->rowCount(), 2);
    // With no match there is no row to select, so chosenGoods is empty.
    window.edtCode->setText(u"XXX"_s);
    window.btnFind->click();
    EXPECT_EQ(window.grdGoods->model()->rowCount(), 0);
    EXPECT_FALSE(window.chosenGoods().has_value());

    window.edtCode->clear();
    window.edtName->clear();
    window.btnFind->click();
    // After both fields are cleared and the search runs again, row 1 is goods 2.
    window.grdGoods->selectRow(1);
    ASSERT_TRUE(window.chosenGoods().has_value());
    EXPECT_EQ(window.chosenGoods()->HP_No, 2);
    EXPECT_EQ(window.chosenGoods()->HP_Name, u"青岛啤酒"_s);
    window.tvCategory->setCurrentItem(window.tvCategory->topLevelItem(0));
    shoot(window, u"inventory-goods-picker.png"_s);
}

TEST(TfrmPiLiangTianJiaMingXi, SearchesOutModeAndFooter) {
    PickerStation st;
    st.sys().CarryForwardDate = u"2026-03-01"_s;
    // The carry-forward snapshot holds 10 of goods 1, and the draw leaves 5 in that batch. The
    // document adds a batch of 8 of goods 1 and one of goods 3.
    st.addSnapshotRow(1, u"01"_s, 0, u"10"_s, 1, u"2"_s, u"20"_s);
    st.addDraw(900, 1, u"5"_s, u"10"_s);
    st.addDocument(1, 1, kDirectionOut, u"01"_s, QVariant(), 0, u"2026-03-05"_s, u"采购入库"_s);
    st.addLine(11, 1, 1, u"8"_s, u"2.2"_s, 2, u"17.6"_s);
    st.addLine(12, 1, 3, u"20"_s, u"30"_s, 3, u"600"_s);

    TfrmPiLiangTianJiaMingXi window(st.sys());
    // Given a warehouse, setup shows its name in a locked field and offers chosen-batch mode.
    window.setup(u"01"_s, HolderKind::Warehouse, u"总仓库"_s);
    EXPECT_EQ(window.edtWarehouse->text(), u"总仓库"_s);
    EXPECT_FALSE(window.edtWarehouse->isEnabled());
    EXPECT_TRUE(window.rbChosenBatch->isEnabled());
    QAbstractItemModel* model = window.grdRows->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(cell(window.grdRows, 0, 0), u"000001"_s);
    EXPECT_EQ(cell(window.grdRows, 0, 9), u"18.00"_s);  // snapshot 10 + batch 8; draws are not stock
    // Column 10 takes typed quantities and refuses negative or non-numeric text; the footer sums
    // the accepted 3 and 1.5 to 4.50.
    ASSERT_TRUE(model->setData(model->index(0, 10), u"3"_s));
    ASSERT_TRUE(model->setData(model->index(2, 10), u"1.5"_s));
    EXPECT_FALSE(model->setData(model->index(1, 10), u"-1"_s));
    EXPECT_FALSE(model->setData(model->index(1, 10), u"abc"_s));
    EXPECT_EQ(window.footer->text(10), u"4.50"_s);

    // Typing "pj" in "拼音码:" matches the stored "PJ".
    typeInto(window.edtCode, u"pj"_s);
    // Only the rows matching the code stay, so the footer drops the 1.5 typed into a hidden row
    // and reads 3.00.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(window.footer->text(10), u"3.00"_s);
    window.edtCode->clear();
    window.btnFind->click();
    EXPECT_EQ(model->rowCount(), 4);

    // Chosen batches: the carry-forward batch (5 of 10 left) before the document batch (8).
    window.rbChosenBatch->setChecked(true);
    EXPECT_EQ(window.outMode(), OutMode::ChosenBatch);
    // Goods 1's two batches come first, carry-forward before document, then goods 3's batch;
    // column 6 is the date, 7 the source and 9 what is left.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(window.grdRows, 0, 7), u"结转"_s);
    EXPECT_EQ(cell(window.grdRows, 0, 9), u"5.00"_s);
    EXPECT_EQ(cell(window.grdRows, 1, 7), u"采购入库"_s);
    EXPECT_EQ(cell(window.grdRows, 1, 9), u"8.00"_s);
    EXPECT_EQ(cell(window.grdRows, 1, 6), u"2026-03-05"_s);
    EXPECT_EQ(window.footer->text(10), u"0.00"_s);  // typed quantities are gone
    EXPECT_TRUE(window.list().chosenRows().isEmpty());
    // Quantities can still be typed in this mode.
    ASSERT_TRUE(model->setData(model->index(1, 10), u"2"_s));
    shoot(window, u"inventory-batch-add.png"_s);

    // For a bar, chosen-batch mode is disabled and the mode falls back to FIFO.
    window.setup(u"01"_s, HolderKind::Bar);
    EXPECT_FALSE(window.rbChosenBatch->isEnabled());
    EXPECT_TRUE(window.rbFifo->isChecked());
}
