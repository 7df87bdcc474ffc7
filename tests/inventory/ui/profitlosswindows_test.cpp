/*
 * Tests the profit-and-loss count list and its edit window, which share one document cursor. The
 * edit window is built on list.cursor(), its saves and approvals go through that cursor, and the
 * list's current row shows the result. states() packs the enabled flags of six buttons, the
 * direction combo and the approve caption into one string, so each step of the state table is a
 * single comparison. Adding lines normally opens the batch picker; the tests replace runBatchAdd
 * with typeQuantity so a quantity goes in without any dialog.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "../inventory_fixture.h"
#include "admin/democommands.h"
#include "inventory/documentcursor.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/tfrmkucunpandiandanedit.h"
#include "inventory/ui/tfrmkucunpandianliebiao.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "platform/ui/dbbtnedit.h"
#include "screenshot_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

// Bar 01, operators B01 周敏 and B02 吴强; 百威啤酒 issued at 12.5.
class CountStation : public InventoryStation {
public:
    CountStation() {
        sys().PrintPointNo = u"01"_s;
        asOperator(u"B01"_s, u"周敏"_s);
        setSysPara(u"系统日期"_s, u"2026-03-14"_s);
        // The last out price of 12.5 prices the issued goods 1; the serial counters start document
        // ids at 100 and line ids at 5000.
        exec(u"update CK_HuoPin set HP_LastOutPrice=12.5 where HP_No=1"_s);
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJ_ID"_s}, {"ASN_NO", 100}});
        insert(u"AutoSerialNo"_s, {{"ASN_TYPE", u"DJMX_ID"_s}, {"ASN_NO", 5000}});
    }
    // Changes only the current clerk; the edit window must call loadCurrent() to re-check who may
    // act.
    void asOperator(const QString& no, const QString& name) {
        sys().CurClerkNo = no;
        sys().CurClerkName = name;
    }
};

// M S approval P N Print, header; then the approval caption.
QString states(TfrmKuCunPanDianDanEdit& w) {
    // For example, 010000 1 审核 means only Save is enabled, the direction combo is editable and the
    // button offers approval.
    QString text;
    for (const QWidget* x : {static_cast<QWidget*>(w.btnModify), static_cast<QWidget*>(w.btnSave),
                             static_cast<QWidget*>(w.btnApprove), static_cast<QWidget*>(w.btnPrior),
                             static_cast<QWidget*>(w.btnNext), static_cast<QWidget*>(w.btnPrint)})
        text += x->isEnabled() ? u'1' : u'0';
    return text + u' ' + (w.cbDirection->isEnabled() ? u'1' : u'0') + u' ' + w.btnApprove->text();
}

std::function<bool(TfrmPiLiangTianJiaMingXi&)> typeQuantity(int row, const QString& quantity) {
    // Sets the row's quantity on the picker's list and returns true so that the batch add goes
    // ahead.
    return [row, quantity](TfrmPiLiangTianJiaMingXi& picker) {
        picker.list().setQuantity(row, Money::fromText(quantity));
        return true;
    };
}

}  // namespace

TEST(TfrmKuCunPanDianDanEdit, StateTableAmountsAndApproval) {
    CountStation st;
    TfrmKuCunPanDianLieBiao list(st.sys(), nullptr, QString());
    TfrmKuCunPanDianDanEdit edit(st.sys(), list.cursor(), nullptr, QString());
    edit.btnNewClick();
    EXPECT_EQ(states(edit), u"010000 1 审核"_s);

    // Without a holder, both adding lines and saving are refused, each with its own prompt.
    edit.btnAddLinesClick();
    EXPECT_EQ(st.prompter().texts.value(0), u"请先选择吧台!"_s);
    EXPECT_FALSE(edit.btnSaveClick());
    EXPECT_EQ(st.prompter().texts.value(1), u"请选择入库仓库!"_s);

    edit.edtHolder->setValueByKey(u"01"_s);
    EXPECT_EQ(edit.edtHolder->text(), u"吧台"_s);
    edit.runBatchAdd = typeQuantity(0, u"3"_s);
    edit.btnAddLinesClick();
    ASSERT_EQ(edit.lineRows().size(), 1);
    // 3 at 12.5 gives 37.50; editing column 3 to 4 recomputes the amount to 50.00.
    EXPECT_EQ(edit.lineRows()[0].DJMX_JinE.toText(2), u"37.50"_s);
    QAbstractItemModel* model = edit.grdLines->model();
    ASSERT_TRUE(model->setData(model->index(0, 3), u"4"_s));
    EXPECT_EQ(edit.lineRows()[0].DJMX_JinE.toText(2), u"50.00"_s);  // at once
    EXPECT_EQ(edit.footer->text(3), u"4.00"_s);

    edit.cbDirection->setCurrentIndex(1);  // 报损
    ASSERT_TRUE(edit.btnSaveClick());
    // After saving, Save is off while Modify, Approve, navigation and Print are on, and the
    // direction is locked.
    EXPECT_EQ(states(edit), u"101111 0 审核"_s);
    const StockDocumentRow* row = list.cursor().currentRow();
    ASSERT_NE(row, nullptr);
    // The number joins a prefix, the system date and a three-digit sequence; a bar document leaves
    // the warehouse column empty.
    EXPECT_EQ(row->DJ_No, u"PD20260314001"_s);
    EXPECT_EQ(row->DJ_ChuPinDianNo, u"01"_s);
    EXPECT_TRUE(row->DJ_CangKuNo.isEmpty());
    EXPECT_EQ(row->FangXiang, u"报损"_s);
    EXPECT_EQ(st.scalar(u"select DJMX_JinE from CK_DanJuMingXi where DJ_ID=?"_s, {row->DJ_ID}).toDouble(), 50.0);

    edit.btnModifyClick();
    // Modify turns Save and Print on and turns Modify, Approve and navigation off.
    EXPECT_EQ(states(edit), u"010001 1 审核"_s);
    ASSERT_TRUE(edit.btnSaveClick());

    // Approved by 周敏; 吴强 cannot withdraw it; after 周敏 withdraws, she may modify.
    edit.btnApproveClick();
    // Once approved, Modify is off and status panel 2 names the approver. Clerk B02 then finds
    // Approve disabled, because only the approving clerk may withdraw.
    EXPECT_EQ(edit.btnApprove->text(), u"取消审核"_s);
    EXPECT_FALSE(edit.btnModify->isEnabled());
    EXPECT_EQ(edit.status().panelText(2), u"审核人:周敏"_s);
    EXPECT_TRUE(list.cursor().currentRow()->approved);
    st.asOperator(u"B02"_s, u"吴强"_s);
    edit.loadCurrent();
    // right(4) reads the four-character caption at the end of the state string.
    EXPECT_EQ(states(edit).right(4), u"取消审核"_s);
    EXPECT_FALSE(edit.btnApprove->isEnabled());
    st.asOperator(u"B01"_s, u"周敏"_s);
    edit.loadCurrent();
    EXPECT_TRUE(edit.btnApprove->isEnabled());
    edit.btnApproveClick();
    EXPECT_EQ(edit.btnApprove->text(), u"审核"_s);
    EXPECT_TRUE(edit.btnModify->isEnabled());
    EXPECT_EQ(edit.status().panelText(2), u"审核人:"_s);
    EXPECT_FALSE(list.cursor().currentRow()->approved);
}

// A warehouse document made elsewhere loads with the warehouses and stays one when saved.
TEST(TfrmKuCunPanDianDanEdit, WarehouseDocumentStaysAWarehouseDocument) {
    CountStation st;
    st.addDocument(50, 5, kDirectionOut, u"01"_s);
    // The document is made by B01, the current clerk, which is what lets Modify be enabled.
    st.exec(u"update CK_DanJu set DJ_ZhiDanRenNo='B01' where DJ_ID=50"_s);
    TfrmKuCunPanDianLieBiao list(st.sys(), nullptr, QString());
    ASSERT_EQ(list.grdDocuments->model()->rowCount(), 1);
    TfrmKuCunPanDianDanEdit edit(st.sys(), list.cursor(), nullptr, QString());
    edit.loadCurrent();
    EXPECT_EQ(edit.edtHolder->text(), u"总仓库"_s);
    EXPECT_TRUE(edit.btnModify->isEnabled());
    edit.btnModifyClick();
    ASSERT_TRUE(edit.btnSaveClick());
    // Saving keeps the warehouse column and leaves the bar column NULL.
    EXPECT_EQ(st.scalar(u"select DJ_CangKuNo from CK_DanJu where DJ_ID=50"_s).toString(), u"01"_s);
    EXPECT_TRUE(st.scalar(u"select DJ_ChuPinDianNo from CK_DanJu where DJ_ID=50"_s).isNull());
}

TEST(TfrmKuCunPanDianLieBiao, EveryHolderLossInRedEmptyNotice) {
    CountStation st;
    TfrmKuCunPanDianLieBiao empty(st.sys(), nullptr, QString());
    EXPECT_EQ(empty.grdDocuments->model()->rowCount(), 0);
    // With no documents, Modify stays disabled.
    EXPECT_FALSE(empty.btnModify->isEnabled());
    st.addDocument(50, 5, kDirectionOut, u"01"_s);
    st.addDocument(51, 5, kDirectionBack, QVariant(), u"01"_s);
    TfrmKuCunPanDianLieBiao list(st.sys(), nullptr, QString());
    QAbstractItemModel* model = list.grdDocuments->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->index(0, 4).data().toString(), u"吧台"_s);
    EXPECT_EQ(model->index(0, 5).data().toString(), u"报损"_s);
    // Loss rows are drawn red; other rows return no foreground value, so the view's default colour
    // applies.
    EXPECT_EQ(model->index(0, 5).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model->index(1, 5).data(Qt::ForegroundRole).isValid());
}

TEST(ProfitLossWindows, DemoScreenshots) {
    TestStation st;
    // The demo venue is loaded with default ScramblerKeys and holds two count documents; the one
    // shown is approved, so the button offers withdrawal.
    ASSERT_NO_THROW(admin::LoadDemoVenue(st.db(), st.clock().now(), ScramblerKeys{}));
    st.sys().PrintPointNo = u"01"_s;
    st.sys().CurClerkNo = u"B01"_s;
    st.sys().CurClerkName = u"周敏"_s;
    TfrmKuCunPanDianLieBiao list(st.sys(), nullptr, u"星光KTV"_s);
    ASSERT_EQ(list.grdDocuments->model()->rowCount(), 2);
    list.resize(1024, 768);
    SaveScreenshot(list, u"inventory-profitloss-list.png"_s);
    list.cursor().reload(3);
    TfrmKuCunPanDianDanEdit edit(st.sys(), list.cursor(), nullptr, u"星光KTV"_s);
    edit.loadCurrent();
    EXPECT_EQ(edit.btnApprove->text(), u"取消审核"_s);
    edit.resize(1024, 768);
    SaveScreenshot(edit, u"inventory-profitloss-edit.png"_s);
}
