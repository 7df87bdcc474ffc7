/*
 * Edits a transfer document (调拨单), which moves goods out of a warehouse into a bar, on top of
 * StockDocumentWindow. It adds a warehouse combo backed by a parallel list of codes and a bar
 * lookup, and it fills the base window's hooks: showHolder and readHolder move the header,
 * clearHolder prepares a new document, and addChosenRows and writeEditedLine draw quantities from
 * the warehouse's stock. drawnFrom_ records the warehouse a new document's lines were drawn from.
 * A change of warehouse redraws those lines, and afterSave or clearHolder forgets it.
 */
#include "inventory/ui/tfrmdiaobodanedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QGridLayout>
#include <QLabel>

#include "inventory/documentreport.h"
#include "inventory/fifoallocation.h"
#include "inventory/stockdocument.h"
#include "inventory/stockquantity.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/db/query.h"
#include "link/db/statementlookupsource.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/dbbtnedit.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmDiaoBoDanEdit::TfrmDiaoBoDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                                     QString venueName, QWidget* parent)
    : StockDocumentWindow(sys, cursor, engine, std::move(venueName),
                          Kind{StockDocumentKind::Transfer, u"调拨单"_s, u"调 拨 单"_s, kTransferReportNo,
                               {u"拨出"_s, u"退拨"_s}, true, true, true},
                          parent) {
    setObjectName(u"frmDiaoBoDanEdit"_s);
    cbWarehouse = new QComboBox(this);
    MakeComboFingerSized(cbWarehouse);
    edtBar = new TDBBtnEdit(this);
    // Each bar is listed from PrintFoodSet, and its PFS_No serves as both the key and the typed
    // short call.
    edtBar->setSource(std::make_shared<StatementLookupSource>(
        sys_.venueDb, u"Select PFS_No Code,PFS_Name ShowName,PFS_No ShortCall From PrintFoodSet PFS "_s));
    LookupSettings lookup;
    lookup.keyField = u"Code"_s;
    lookup.shownField = u"ShowName"_s;
    lookup.inputField = u"ShortCall"_s;
    lookup.columns = {LookupColumn{u"ShowName"_s, u"吧台"_s, 0}};
    edtBar->setSettings(lookup);
    {
        // Each combo item and its code are appended in the same loop, so combo index i matches
        // warehouseCodes_[i].
        SqlQuery q(sys_.venueDb, u" Select CK_No,CK_Name From CK_CangKu CK"_s);
        q.exec();
        while (q.next()) {
            cbWarehouse->addItem(q.text(u"CK_Name"_s).trimmed());
            warehouseCodes_ << q.text(u"CK_No"_s).trimmed();
        }
    }
    // No warehouse is selected at first; readHolder refuses to save until one is chosen.
    cbWarehouse->setCurrentIndex(-1);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(u"日期:"_s, this), 0, 0);
    head->addWidget(dtpDate, 0, 1);
    head->addWidget(new QLabel(u"调出仓库:"_s, this), 0, 2);
    head->addWidget(cbWarehouse, 0, 3);
    head->addWidget(new QLabel(u"调入吧台:"_s, this), 0, 4);
    head->addWidget(edtBar, 0, 5);
    head->addWidget(new QLabel(u"单号:"_s, this), 1, 0);
    head->addWidget(edtPaperNo, 1, 1);
    head->addWidget(new QLabel(u"经手人:"_s, this), 1, 2);
    head->addWidget(cbHandler, 1, 3);
    head->addWidget(new QLabel(u"方向:"_s, this), 1, 4);
    head->addWidget(cbDirection, 1, 5);
    head->addWidget(new QLabel(u"备注:"_s, this), 2, 0);
    head->addWidget(edtRemark, 2, 1, 1, 5);
    finishSetup(head, {cbWarehouse},
                {EnterMove(dtpDate, cbWarehouse), EnterMove(cbWarehouse, edtPaperNo),
                 EnterMove(edtPaperNo, cbHandler), EnterMove(cbHandler, cbDirection),
                 EnterMove(cbDirection, edtRemark)},
                {});
    // The signal is connected only after the combo is filled and cleared, so filling it does not
    // mark the document dirty.
    connect(cbWarehouse, &QComboBox::currentIndexChanged, this, &TfrmDiaoBoDanEdit::warehouseChanged);
}

QString TfrmDiaoBoDanEdit::warehouseCode() const {
    const int w = cbWarehouse->currentIndex();
    // Index -1 (nothing selected) or an index out of range yields an empty code.
    return w >= 0 && w < warehouseCodes_.size() ? warehouseCodes_.at(w) : QString();
}

void TfrmDiaoBoDanEdit::clearHolder() {
    // A new document's bar is this station's print point, and the user cannot change it.
    edtBar->setValueByKey(sys_.PrintPointNo);
    edtBar->setEnabled(false);
    drawnFrom_.clear();
}

void TfrmDiaoBoDanEdit::showHolder(const StockDocumentRow& row) {
    // A code that is not in the list gives indexOf -1, which clears the selection.
    cbWarehouse->setCurrentIndex(static_cast<int>(warehouseCodes_.indexOf(row.DJ_CangKuNo)));
    edtBar->setValueByKey(row.DJ_ChuPinDianNo);
}

// A loaded document's bar cannot be changed either.
void TfrmDiaoBoDanEdit::afterLoad(const StockDocumentRow&) { edtBar->setEnabled(false); }

void TfrmDiaoBoDanEdit::afterSave() { drawnFrom_.clear(); }

// Both fields are filled before checking, and the check for the warehouse comes first. Focus moves
// to the first empty field.
bool TfrmDiaoBoDanEdit::readHolder(StockDocumentHeader* h) {
    h->warehouse = warehouseCode();
    h->bar = edtBar->value(u"Code"_s).toString().trimmed();
    if (h->warehouse.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择调出仓库!"_s);
        cbWarehouse->setFocus();
        return false;
    }
    if (h->bar.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择调入吧台!"_s);
        edtBar->setFocus();
        return false;
    }
    return true;
}

QStringList TfrmDiaoBoDanEdit::saveWarnings(const StockDocumentHeader& h, int checkId) {
    return TransferSaveWarnings(sys_, h, lineRows(), checkId);
}

bool TfrmDiaoBoDanEdit::batchAddHolder(QString* code, HolderKind* kind, QString* name) {
    *code = warehouseCode();
    if (code->isEmpty()) {
        sys_.prompter().ShowPrompt(u"请先选择调出仓库!"_s);
        return false;
    }
    *kind = HolderKind::Warehouse;
    *name = cbWarehouse->currentText();
    return true;
}

QStringList TfrmDiaoBoDanEdit::addChosenRows(TfrmPiLiangTianJiaMingXi& picker) {
    const QString warehouse = warehouseCode();
    // An unsaved document's draws are made under kUnsavedDocumentId.
    const int id = isNew() ? kUnsavedDocumentId : documentId_;
    const bool fifo = picker.outMode() == OutMode::Fifo;
    QStringList notes;
    for (const BatchAddRow& row : picker.list().chosenRows()) {
        // FIFO draws across the warehouse's batches; otherwise the quantity is drawn from the
        // batch the row names, at its last purchase price.
        const Money drawn = fifo ? AllocateFifo(sys_, row.HP_No, warehouse, lines(), id, row.MX_ShuLiang)
                                 : AllocateFromBatch(sys_, row.HP_No, row.PiHaoID, lines(), id,
                                                     row.MX_ShuLiang, row.HP_LastInPrice);
        // A draw smaller than the requested quantity adds a note about the shortfall.
        if (drawn < row.MX_ShuLiang) notes << ShortfallText(row.HP_Name, drawn, drawn, false);
    }
    // Only a new document records the warehouse its lines were drawn from.
    if (isNew()) drawnFrom_ = warehouse;
    return notes;
}

void TfrmDiaoBoDanEdit::writeEditedLine(StockLine edited, Money before) {
    // A line with no draw group, or one whose quantity is unchanged, is simply stored as edited.
    if (edited.DJMX_ChuKuGroupID <= 0 || edited.DJMX_ShuLiang == before) {
        lines().update(edited);
        return;
    }
    // A new quantity is drawn again: the old draws go, the new ones set the amount.
    const QString warehouse = isNew() && !drawnFrom_.isEmpty() ? drawnFrom_ : warehouseCode();
    const Money drawn = RedrawLine(sys_, warehouse, lines(), edited);
    const QString name = LookUpGoods(sys_, edited.HP_No).HP_Name;
    // Nothing drawn gets a message reporting zero stock; a partial draw gets the shortfall text.
    if (drawn <= Money())
        sys_.prompter().ShowPrompt(name + u"的出库数量大于现有库存:"_s + Money().toText(2) + u"!"_s);
    else if (drawn < edited.DJMX_ShuLiang)
        sys_.prompter().ShowPrompt(ShortfallText(name, drawn, drawn));
}

void TfrmDiaoBoDanEdit::warehouseChanged() {
    markDirty();
    // The lines of a new document follow the warehouse at once; a saved document's lines
    // follow it when the header is saved.
    const QString warehouse = warehouseCode();
    // A redraw is needed only for a new document whose lines were drawn from a different,
    // non-empty warehouse, and not while it is loading.
    if (loading_ || !isNew() || drawnFrom_.isEmpty() || warehouse.isEmpty() || warehouse == drawnFrom_ ||
        lineRows().isEmpty())
        return;
    QStringList notes;
    // The loop runs over a copy of the rows, because RedrawLine changes lines() while it works.
    post([&] {
        const QList<StockLine> drawnLines = lineRows();
        for (const StockLine& line : drawnLines) {
            const Money drawn = RedrawLine(sys_, warehouse, lines(), line);
            if (drawn < line.DJMX_ShuLiang)
                notes << ShortfallText(LookUpGoods(sys_, line.HP_No).HP_Name, drawn, drawn);
        }
    });
    // From here on, later edits redraw from the new warehouse.
    drawnFrom_ = warehouse;
    showNotes(notes);
    refreshLines();
}

}  // namespace servora
