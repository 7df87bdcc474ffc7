/*
 * Edits one profit/loss document by filling the hooks of the base StockDocumentWindow. The header
 * grid holds the date, the holder lookup, the direction, the paper number, the handler and the
 * remark. The holder lookup switches between bars and warehouses by changing its SQL. A loaded row
 * shows whichever code it carries, and saving writes the chosen code to the bar or the warehouse
 * field according to the lookup's LeiBie column. Batch-added lines take the last issue price and
 * get their amount at once, with negative ids while the document is new. Approving and withdrawing
 * write straight to the database and then reload the cursor row.
 */
#include "inventory/ui/tfrmkucunpandiandanedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "inventory/documentcursor.h"
#include "inventory/documentreport.h"
#include "inventory/stockarithmetic.h"
#include "inventory/stockquantity.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/db/dbhelpers.h"
#include "link/db/statementlookupsource.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/ui/dbbtnedit.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// Minute-precision format for the approval time passed to the status line.
const QString kStamp = u"yyyy-MM-dd hh:mm"_s;
}  // namespace

TfrmKuCunPanDianDanEdit::TfrmKuCunPanDianDanEdit(TSysset& sys, DocumentListCursor& cursor,
                                                 ReportEngine* engine, QString venueName,
                                                 QWidget* parent)
    : StockDocumentWindow(sys, cursor, engine, std::move(venueName),
                          Kind{StockDocumentKind::ProfitLoss, u"报盈报损单"_s, u"报 盈 报 损 单"_s,
                               kProfitLossReportNo, {u"报盈"_s, u"报损"_s}, false, false, false},
                          parent) {
    setObjectName(u"frmKuCunPanDianDanEdit"_s);
    edtHolder = new TDBBtnEdit(this);
    btnApprove = DocumentButton(u"审核"_s, this);
    auto* head = new QGridLayout;
    head->addWidget(new QLabel(u"日期:"_s, this), 0, 0);
    head->addWidget(dtpDate, 0, 1);
    head->addWidget(new QLabel(u"吧台:"_s, this), 0, 2);
    head->addWidget(edtHolder, 0, 3);
    head->addWidget(new QLabel(u"方向:"_s, this), 0, 4);
    head->addWidget(cbDirection, 0, 5);
    head->addWidget(new QLabel(u"单号:"_s, this), 1, 0);
    head->addWidget(edtPaperNo, 1, 1);
    head->addWidget(new QLabel(u"经手人:"_s, this), 1, 2);
    head->addWidget(cbHandler, 1, 3);
    head->addWidget(new QLabel(u"备注:"_s, this), 2, 0);
    head->addWidget(edtRemark, 2, 1, 1, 5);
    // Starts on the bar lookup, the same state clearHolder gives a blank document. This call needs
    // edtHolder, which is created above.
    useHolders(true);
    finishSetup(head, {edtHolder},
                {EnterMove(dtpDate, edtHolder), EnterMove(cbDirection, edtPaperNo),
                 EnterMove(edtPaperNo, cbHandler), EnterMove(cbHandler, edtRemark)},
                {btnApprove});
    connect(btnApprove, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnApproveClick);
    // Choosing a holder counts as a change to the document.
    connect(edtHolder, &TDBBtnEdit::rowChosen, this, &TfrmKuCunPanDianDanEdit::markDirty);
}

void TfrmKuCunPanDianDanEdit::useHolders(bool bars) {
    // Both statements return the same three columns, Code, ShowName and LeiBie. LeiBie is 1 for a
    // bar and 0 for a warehouse, and readHolder uses it to tell the two apart.
    const QString sql = bars ? u"Select PFS_No Code,PFS_Name ShowName,1 LeiBie From PrintFoodSet PFS"_s
                             : u"Select CK_No Code,CK_Name ShowName,0 LeiBie From CK_CangKu CK"_s;
    edtHolder->setSource(std::make_shared<StatementLookupSource>(sys_.venueDb, sql));
    LookupSettings lookup;
    lookup.keyField = u"Code"_s;
    lookup.shownField = u"ShowName"_s;
    lookup.inputField = u"Code"_s;
    lookup.columns = {LookupColumn{u"ShowName"_s, bars ? u"吧台"_s : u"仓库"_s, 0},
                      LookupColumn{u"Code"_s, u"编号"_s, 0}};
    edtHolder->setSettings(lookup);
    // The current choice is dropped, because a code taken from the other source would not match
    // the new lookup.
    edtHolder->clear();
}

void TfrmKuCunPanDianDanEdit::clearHolder() { useHolders(true); }

// The warehouse code is applied first and the bar code second, so a row carrying both ends up
// showing the bar. A row carrying neither leaves the lookup's source and value as they were.
void TfrmKuCunPanDianDanEdit::showHolder(const StockDocumentRow& row) {
    if (!row.DJ_CangKuNo.isEmpty()) {
        useHolders(false);
        edtHolder->setValueByKey(row.DJ_CangKuNo);
    }
    if (!row.DJ_ChuPinDianNo.isEmpty()) {
        useHolders(true);
        edtHolder->setValueByKey(row.DJ_ChuPinDianNo);
    }
}

bool TfrmKuCunPanDianDanEdit::readHolder(StockDocumentHeader* h) {
    const QString code = edtHolder->value(u"Code"_s).toString().trimmed();
    // A blank text or a blank Code stops the save with a prompt and puts focus back on the lookup.
    if (edtHolder->text().isEmpty() || code.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择入库仓库!"_s);
        edtHolder->setFocus();
        return false;
    }
    // Only one of the two header fields is set: the bar when LeiBie is nonzero, otherwise the
    // warehouse.
    if (edtHolder->value(u"LeiBie"_s).toInt() != 0)
        h->bar = code;
    else
        h->warehouse = code;
    return true;
}

QStringList TfrmKuCunPanDianDanEdit::saveWarnings(const StockDocumentHeader& h, int checkId) {
    // The warnings come from LossSaveWarnings, checked against the header and the window's current
    // lines.
    return LossSaveWarnings(sys_, h, lineRows(), checkId);
}

// The holder is always passed as a bar. The picker's setup enables its out-mode radio buttons only
// for a warehouse, so they stay disabled here.
bool TfrmKuCunPanDianDanEdit::batchAddHolder(QString* code, HolderKind* kind, QString* name) {
    *code = edtHolder->value(u"Code"_s).toString().trimmed();
    if (edtHolder->text().isEmpty() || code->isEmpty()) {
        sys_.prompter().ShowPrompt(u"请先选择吧台!"_s);
        return false;
    }
    *kind = HolderKind::Bar;
    *name = edtHolder->text();
    return true;
}

QStringList TfrmKuCunPanDianDanEdit::addChosenRows(TfrmPiLiangTianJiaMingXi& picker) {
    QList<StockLine> added;
    for (const BatchAddRow& row : picker.list().chosenRows()) {
        StockLine line;
        line.HP_No = row.HP_No;
        // Lines added to a saved document belong to it at once and take a serial id. Lines added
        // to a new document get DJ_ID -1.
        line.DJ_ID = isNew() ? -1 : documentId_;
        line.DJMX_ShuLiang = row.MX_ShuLiang;
        line.DJMX_DanJia = row.HP_LastOutPrice;
        line.DJMX_JinE = StockAmount(row.HP_LastOutPrice, row.MX_ShuLiang);
        if (!isNew()) line.DJMX_ID = NextSerialNo(sys_, u"DJMX_ID"_s);
        added.append(line);
    }
    if (isNew()) {
        // New lines get their ids when the document is saved; until then a negative id
        // tells them apart in the window.
        int next = -static_cast<int>(lineRows().size()) - 1;
        for (StockLine& line : added) line.DJMX_ID = next--;
    }
    lines().append(added);
    return {};
}

void TfrmKuCunPanDianDanEdit::writeEditedLine(StockLine edited, Money) {
    // The amount is always recomputed from price and quantity; the earlier amount passed in is
    // ignored.
    edited.DJMX_JinE = StockAmount(edited.DJMX_DanJia, edited.DJMX_ShuLiang);
    lines().update(edited);
}

// A new document cannot be approved until it has been saved.
void TfrmKuCunPanDianDanEdit::afterNew() {
    btnApprove->setText(u"审核"_s);
    btnApprove->setEnabled(false);
}

void TfrmKuCunPanDianDanEdit::afterLoad(const StockDocumentRow& row) {
    btnApprove->setText(row.approved ? u"取消审核"_s : u"审核"_s);
    // For an approved document the button withdraws the approval, and it is enabled only for the
    // clerk who approved it. For an unapproved document the enabled state is left as set earlier.
    if (row.approved) btnApprove->setEnabled(row.DJ_ShenHeRenNo == sys_.CurClerkNo);
}

// Any edit disables approval until the document is saved again.
void TfrmKuCunPanDianDanEdit::afterModify() { btnApprove->setEnabled(false); }

void TfrmKuCunPanDianDanEdit::afterSave() { btnApprove->setEnabled(true); }

void TfrmKuCunPanDianDanEdit::btnApproveClick() {
    // An unsaved document has no id to approve.
    if (isNew()) return;
    const QDateTime now = sys_.clock().now();
    // Whether this click withdraws or approves depends on the document's current approved state.
    const bool withdraw = approved_;
    // If either database call throws, the message is shown, and the approved flag, the cursor and
    // the button are left unchanged.
    try {
        if (withdraw) {
            status().setApprover({}, {});
            WithdrawStockApproval(sys_, documentId_);
        } else {
            status().setApprover(sys_.CurClerkName, now.toString(kStamp));
            ApproveStockDocument(sys_, documentId_, now);
        }
    } catch (const std::exception& e) {
        sys_.prompter().ShowPrompt(QString::fromUtf8(e.what()));
        return;
    }
    // Only after success is the state flipped and the cursor row reloaded, so the list shows it.
    // Editing is then locked for as long as the document stays approved.
    setApproved(!withdraw);
    cursor_.reload(documentId_);
    btnApprove->setText(approved_ ? u"取消审核"_s : u"审核"_s);
    btnModify->setEnabled(!approved_);
}

}  // namespace servora
