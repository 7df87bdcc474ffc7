/*
 * Tests the transfer-document windows on an inventory station. TfrmDiaoBoDanLieBiao owns the
 * document cursor that TfrmDiaoBoDanEdit is built on, so a save, walk or reload in one shows up in
 * the other. The edit window's batch-add step is replaced through runBatchAdd with a callback that
 * types quantities, and prompts are read and answered through the station's prompter. Checks go
 * through the enabled states of the buttons and the warehouse combo, grid model data, footers and
 * direct counts of CK_DanJu, CK_DanJuMingXi and CK_ChuKuMingXi rows. The last test loads the demo
 * venue and saves screenshots.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "../inventory_fixture.h"
#include "screenshot_fixture.h"
#include "admin/democommands.h"
#include "inventory/documentcursor.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/tfrmdiaobodanedit.h"
#include "inventory/ui/tfrmdiaobodanliebiao.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/db/query.h"
#include "platform/ui/dbbtnedit.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Bar 01 with operator B01 周敏; warehouse 01 holds batch 11 of 10.5 百威啤酒 at 2.00.
class TransferStation : public InventoryStation {
public:
    TransferStation() {
        sys().PrintPointNo = u"01"_s;
        sys().CurClerkNo = u"B01"_s;
        sys().CurClerkName = u"周敏"_s;
        setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        addInboundBatch(1, 1, u"10.5"_s, u"2"_s, 11, u"21"_s);
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJMX_ID"_s}, {"ASN_NO", 5000}});
    }
};

// The states the state table speaks of, as one text: M S P N Print, header.
QString states(TfrmDiaoBoDanEdit& w) {
    // Adds '1' for each enabled button and '0' otherwise, in Modify, Save, Prior, Next, Print
    // order, then a space and the warehouse combo's state. For example, "01000 1" means only Save
    // is on and the warehouse can still be chosen.
    QString text;
    for (const QWidget* x : {static_cast<QWidget*>(w.btnModify), static_cast<QWidget*>(w.btnSave),
                             static_cast<QWidget*>(w.btnPrior), static_cast<QWidget*>(w.btnNext),
                             static_cast<QWidget*>(w.btnPrint)})
        text += x->isEnabled() ? u'1' : u'0';
    return text + u' ' + (w.cbWarehouse->isEnabled() ? u'1' : u'0');
}

// Types quantities into the batch-add window and confirms it.
std::function<bool(TfrmPiLiangTianJiaMingXi&)> typeQuantities(QList<std::pair<int, QString>> rows,
                                                              bool chosenBatch = false) {
    // Returns true so the edit window goes on to add the lines. The out mode is switched before
    // any quantity is typed.
    return [rows, chosenBatch](TfrmPiLiangTianJiaMingXi& picker) {
        if (chosenBatch) picker.list().setOutMode(OutMode::ChosenBatch);
        for (const auto& [row, quantity] : rows) picker.list().setQuantity(row, Money::fromText(quantity));
        return true;
    };
}


}  // namespace

// The edit window's state table: new, add lines, save, modify, walk, load.
TEST(TfrmDiaoBoDanEdit, StateTableThroughTheRealWindow) {
    TransferStation st;
    TfrmDiaoBoDanLieBiao list(st.sys(), nullptr, u"星光KTV"_s);
    TfrmDiaoBoDanEdit edit(st.sys(), list.cursor(), nullptr, u"星光KTV"_s);
    EXPECT_EQ(states(edit), u"11111 1"_s);  // a fresh window: everything on

    // A new document leaves only Save enabled and keeps the warehouse open for choice.
    edit.btnNewClick();
    EXPECT_EQ(states(edit), u"01000 1"_s);
    EXPECT_EQ(edit.edtBar->text(), u"吧台"_s);
    EXPECT_FALSE(edit.edtBar->isEnabled());
    EXPECT_EQ(edit.status().panelText(0), u"制单人:周敏"_s);
    EXPECT_EQ(edit.status().panelText(1), u"制单时间:2026-03-14 20:30"_s);
    EXPECT_EQ(edit.status().panelText(2), u"审核人:"_s);

    // Without a warehouse the lines cannot be added and the save stops.
    edit.btnAddLinesClick();
    EXPECT_EQ(st.prompter().texts.value(0), u"请先选择调出仓库!"_s);
    // btnSaveClick returns false when it stops, and the prompts are recorded in order, so this is
    // the second one.
    EXPECT_FALSE(edit.btnSaveClick());
    EXPECT_EQ(st.prompter().texts.value(1), u"请选择调出仓库!"_s);

    edit.cbWarehouse->setCurrentIndex(0);
    // Row 1 gets quantity 0 to show that a zero row is skipped.
    edit.runBatchAdd = typeQuantities({{0, u"4"_s}, {1, u"0"_s}});
    edit.btnAddLinesClick();
    ASSERT_EQ(edit.lineRows().size(), 1);  // the 0 row adds nothing
    // Footer column 3 is the quantity total of the single line.
    EXPECT_EQ(edit.footer->text(3), u"4.00"_s);
    st.prompter().clear();
    ASSERT_TRUE(edit.btnSaveClick());
    EXPECT_TRUE(st.prompter().texts.isEmpty());
    // After a save, Save is off and the warehouse is locked, while the walk, Modify and Print are
    // on.
    EXPECT_EQ(states(edit), u"10111 0"_s);
    // The save has moved the shared cursor onto the new document.
    EXPECT_EQ(list.cursor().currentRow()->DJ_No, u"DB20260314001"_s);
    EXPECT_EQ(list.cursor().currentRow()->DJ_ID, edit.documentId());

    edit.btnModifyClick();
    // Modify enables only Save and Print and unlocks the warehouse again.
    EXPECT_EQ(states(edit), u"01001 1"_s);
    ASSERT_TRUE(edit.btnSaveClick());
    EXPECT_EQ(states(edit), u"10111 0"_s);

    // A second document by another operator, then the walk onto it and back.
    st.addDocument(90, 3, kDirectionBack, u"01"_s, u"01"_s, 0, u"2026-03-13"_s);
    // Another maker on document 90 is what disables Modify once the walk reaches it.
    st.exec(u"update CK_DanJu set DJ_ZhiDanRenNo='B02', DJ_ZhiDanRen='吴强', DJ_No='DB20260313001' where DJ_ID=90"_s);
    // Reloading with the edit window's id keeps the cursor on it, so Next moves to document 90.
    list.reloadList(edit.documentId());
    edit.btnNextClick();
    EXPECT_EQ(edit.documentId(), 90);
    EXPECT_FALSE(edit.btnModify->isEnabled());  // another maker's document
    EXPECT_TRUE(edit.btnPrior->isEnabled());
    EXPECT_EQ(edit.cbDirection->currentText(), u"退拨"_s);
    // Next at the last document only disables itself; the loaded document stays.
    edit.btnNextClick();  // past the end
    EXPECT_FALSE(edit.btnNext->isEnabled());
    EXPECT_EQ(edit.documentId(), 90);
    edit.btnPriorClick();
    EXPECT_TRUE(edit.btnNext->isEnabled());
    EXPECT_TRUE(edit.btnModify->isEnabled());  // our own, not approved
    edit.btnPriorClick();  // before the start
    EXPECT_FALSE(edit.btnPrior->isEnabled());
}

// A "拨出" line above what the warehouse holds (another document drew the stock meanwhile)
// warns and still saves; an edited quantity is drawn again at once, and the line costs its
// draws on screen, in the database and after the next save.
TEST(TfrmDiaoBoDanEdit, StockWarningDoesNotStopTheSaveAndAmountsFollowTheDraws) {
    TransferStation st;
    // Batch 12 adds 20 at 3.00, so the warehouse holds 30.5 in total.
    st.addInboundBatch(2, 1, u"20"_s, u"3"_s, 12, u"60"_s);  // more stock for the allocation
    TfrmDiaoBoDanLieBiao list(st.sys(), nullptr, QString());
    TfrmDiaoBoDanEdit edit(st.sys(), list.cursor(), nullptr, QString());
    edit.btnNewClick();
    edit.cbWarehouse->setCurrentIndex(0);
    edit.runBatchAdd = typeQuantities({{0, u"2"_s}});
    edit.btnAddLinesClick();
    ASSERT_EQ(edit.lineRows().size(), 1);
    EXPECT_EQ(edit.lineRows()[0].DJMX_JinE.toText(2), u"4.00"_s);
    QAbstractItemModel* model = edit.grdLines->model();
    // 12 draws all 10.5 at 2.00 (21.00) and 1.5 at 3.00 (4.50), giving 25.50 and a unit price of
    // 25.50 / 12 = 2.1250.
    ASSERT_TRUE(model->setData(model->index(0, 3), u"12"_s));  // 10.5 at 2.00, 1.5 at 3.00
    EXPECT_EQ(edit.lineRows()[0].DJMX_JinE.toText(2), u"25.50"_s);
    EXPECT_EQ(model->index(0, 5).data().toString(), u"25.50"_s);
    EXPECT_EQ(model->index(0, 4).data().toString(), u"2.1250"_s);
    EXPECT_EQ(edit.footer->text(5), u"25.50"_s);
    // A zero quantity is refused, setData returns false, and the rule is prompted.
    EXPECT_FALSE(model->setData(model->index(0, 3), u"0"_s));
    EXPECT_EQ(st.prompter().texts.last(), u"数量应该大于0,不超过999999.99,最多两位小数!"_s);
    // Another station takes 20 of the 30.5 meanwhile.
    st.addDocument(70, 3, kDirectionOut, u"01"_s, u"02"_s);
    st.addLine(7001, 70, 1, u"20"_s);
    st.prompter().clear();
    // The stock warning is the only prompt, and the save still succeeds.
    ASSERT_TRUE(edit.btnSaveClick());
    EXPECT_EQ(st.prompter().texts, QStringList{u"百威啤酒的出库数量大于现有库存:10.50!"_s});
    // The stored amount stays at the cost of the earlier draws, not a recost against the reduced
    // stock.
    EXPECT_EQ(Money::fromVariant(st.scalar(u"select DJMX_JinE from CK_DanJuMingXi where DJ_ID=?"_s,
                                           {edit.documentId()}))
                  .toText(2),
              u"25.50"_s);
    edit.btnModifyClick();
    // Saving again after Modify keeps the same 25.50.
    ASSERT_TRUE(edit.btnSaveClick());
    EXPECT_EQ(edit.lineRows()[0].DJMX_JinE.toText(2), u"25.50"_s);
}

TEST(TfrmDiaoBoDanEdit, ChosenBatchesDeleteLineAndDeleteAll) {
    TransferStation st;
    st.addInboundBatch(2, 1, u"20"_s, u"3"_s, 12, u"60"_s);
    st.addInboundBatch(3, 2, u"5"_s, u"4"_s, 13, u"20"_s);
    TfrmDiaoBoDanLieBiao list(st.sys(), nullptr, QString());
    TfrmDiaoBoDanEdit edit(st.sys(), list.cursor(), nullptr, QString());
    edit.btnNewClick();
    edit.cbWarehouse->setCurrentIndex(0);
    // Two goods at three batch prices add three lines.
    edit.runBatchAdd = typeQuantities({{0, u"1"_s}, {1, u"2"_s}, {2, u"3"_s}}, true);
    edit.btnAddLinesClick();
    ASSERT_EQ(edit.lineRows().size(), 3);
    ASSERT_TRUE(edit.btnSaveClick());
    // Each saved line holds one draw row here.
    const int draws = st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt();
    EXPECT_EQ(draws, 3);

    edit.grdLines->setCurrentIndex(edit.grdLines->model()->index(0, 0));
    // Only the first delete is declined; the second click takes the prompter's default answer.
    st.prompter().answerNext(PromptNo);
    edit.btnDeleteLineClick();
    EXPECT_EQ(edit.lineRows().size(), 3);
    edit.btnDeleteLineClick();  // Yes
    EXPECT_EQ(edit.lineRows().size(), 2);
    // Deleting a line also removes its draw.
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 2);

    st.prompter().clear();
    // Delete-all empties the document's lines in the database without asking.
    edit.btnDeleteAllClick();  // at once, no question
    EXPECT_TRUE(st.prompter().texts.isEmpty());
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJuMingXi where DJ_ID=?"_s, {edit.documentId()}).toInt(), 0);
    // After delete-all the remaining draws belong to no line, and rejecting the window removes
    // them.
    edit.reject();  // closing purges the draws no line uses
    EXPECT_EQ(st.scalar(u"select count(*) from CK_ChuKuMingXi"_s).toInt(), 0);
}

TEST(TfrmDiaoBoDanLieBiao, OpenDocumentsOfThisBarDeleteRules) {
    TransferStation st;
    st.addDocument(20, 3, kDirectionOut, u"01"_s, u"01"_s);
    st.addDocument(21, 3, kDirectionBack, u"01"_s, u"01"_s);
    // Document 22 is excluded from the list, which therefore shows two rows.
    st.addDocument(22, 3, kDirectionOut, u"01"_s, u"01"_s, 1);  // carried forward
    st.exec(u"update CK_DanJu set DJ_ShenHeBiaoZhi=1 where DJ_ID=20"_s);
    st.addLine(201, 21, 1, u"1"_s);
    TfrmDiaoBoDanLieBiao list(st.sys(), nullptr, QString());
    QAbstractItemModel* model = list.grdDocuments->model();
    ASSERT_EQ(model->rowCount(), 2);
    // Row 0 is document 21 (退拨), drawn in red; row 1 is approved document 20, with its check set
    // and no colour.
    EXPECT_EQ(model->index(0, 6).data().toString(), u"退拨"_s);
    EXPECT_EQ(model->index(0, 6).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model->index(1, 6).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(list.btnModify->isEnabled());

    list.grdDocuments->selectRow(1);
    list.btnDeleteClick();
    // Deleting an approved document is refused with a prompt.
    EXPECT_EQ(st.prompter().texts.last(), u"单据已审核,不能删除!"_s);
    list.grdDocuments->selectRow(0);
    st.prompter().answerNext(PromptNo);
    list.btnDeleteClick();
    EXPECT_EQ(model->rowCount(), 2);
    list.btnDeleteClick();
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(st.scalar(u"select count(*) from CK_DanJuMingXi where DJ_ID=21"_s).toInt(), 0);

    // Once every document is carried forward, the list is empty and Modify is disabled.
    st.exec(u"update CK_DanJu set DJ_JieZhuanBiaoZhi=1"_s);
    list.reloadList();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(list.btnModify->isEnabled());
    // Delete and Modify on an empty list must return without touching anything.
    list.btnDeleteClick();  // an empty list: nothing happens
    list.btnModifyClick();
}

// Pictures of the list and a loaded document of the demo venue.
TEST(TransferWindows, DemoScreenshots) {
    TestStation st;
    ASSERT_NO_THROW(admin::LoadDemoVenue(st.db(), st.clock().now(), ScramblerKeys{}));
    st.sys().PrintPointNo = u"01"_s;
    st.sys().CurClerkNo = u"B01"_s;
    st.sys().CurClerkName = u"周敏"_s;
    st.sys().CarryForwardDate = u"2026-02-28"_s;
    TfrmDiaoBoDanLieBiao list(st.sys(), nullptr, u"星光KTV"_s);
    // The demo venue has four open transfer documents for this bar.
    ASSERT_EQ(list.grdDocuments->model()->rowCount(), 4);
    list.resize(1024, 768);
    SaveScreenshot(list, u"inventory-transfer-list.png"_s);
    // Puts the shared cursor on document 7, which loadCurrent then shows as approved and
    // read-only.
    list.cursor().reload(7);
    TfrmDiaoBoDanEdit edit(st.sys(), list.cursor(), nullptr, u"星光KTV"_s);
    edit.loadCurrent();
    EXPECT_EQ(edit.lineRows().size(), 4);
    EXPECT_TRUE(edit.stamp->isVisibleTo(&edit));
    EXPECT_FALSE(edit.btnDeleteLine->isEnabled());  // approved: read-only
    edit.resize(1024, 768);
    SaveScreenshot(edit, u"inventory-transfer-edit.png"_s);
}
