/*
 * Provides the shared editor for one stock document. The constructor creates the common header
 * widgets; the subclass adds its own fields and then calls finishSetup, which lays out the window,
 * wires every action and opens it as a new document. Lines live in `memoryLines_` until the
 * document has an id and in `savedLines_` after that; whenever `savedLines_` exists, lines() and
 * lineRows() use it. Each write goes through post, which turns a database refusal for an approved
 * document into a read-only window. `loading_` keeps the window's own field changes from counting
 * as edits, and `dirty_` decides whether closing asks to save.
 */
#include "inventory/ui/stockdocumentwindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/documentcursor.h"
#include "inventory/documentreport.h"
#include "inventory/fifoallocation.h"
#include "inventory/stockquantity.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/stocklinesmodel.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/db/connection.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/report/ui/reportpreviewdialog.h"
#include "platform/ui/touchentry.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
// Time format for the maker's timestamp in the status bar.
const QString kStamp = u"yyyy-MM-dd hh:mm"_s;
}  // namespace

// `memoryLines_` exists from construction, so a new document has a line set before finishSetup
// shows it. The default `runBatchAdd` runs the batch-add window as a modal dialog.
StockDocumentWindow::StockDocumentWindow(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                                         QString venueName, Kind kind, QWidget* parent)
    : QDialog(parent), sys_(sys), cursor_(cursor), kind_(std::move(kind)), engine_(engine),
      venueName_(std::move(venueName)), memoryLines_(std::make_unique<MemoryLineSet>()) {
    setWindowTitle(kind_.caption);
    resize(900, 620);
    runBatchAdd = [](TfrmPiLiangTianJiaMingXi& window) { return window.exec() == QDialog::Accepted; };
    dtpDate = new QDateEdit(this);
    dtpDate->setDisplayFormat(u"yyyy-MM-dd"_s);
    dtpDate->setCalendarPopup(true);
    MakeDateEditFingerSized(dtpDate);
    cbDirection = new QComboBox(this);
    cbDirection->addItems(kind_.directions);
    MakeComboFingerSized(cbDirection);
    cbHandler = new QComboBox(this);
    cbHandler->setEditable(true);
    MakeComboFingerSized(cbHandler);
    edtPaperNo = new QLineEdit(this);
    edtRemark = new QLineEdit(this);
}

// Members are destroyed after this body runs, and child widgets only later, in QWidget's
// destructor. Deleting the grid here lets an open cell editor commit while `memoryLines_` and
// `savedLines_` still exist.
StockDocumentWindow::~StockDocumentWindow() {
    delete grdLines;  // an open editor commits into the lines before they go
}

void StockDocumentWindow::finishSetup(QGridLayout* head, QList<QWidget*> holderFields,
                                      QList<std::pair<QWidget*, QWidget*>> enterMoves,
                                      QList<QPushButton*> afterSave) {
    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(kind_.title, this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    title->setFont(big);
    titleRow->addStretch(1);
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    stamp = new ApprovedStamp(this);
    titleRow->addWidget(stamp);
    lblNo = new QLabel(this);
    lblNo->setMinimumWidth(200);
    titleRow->addWidget(new QLabel(u"No."_s, this));
    titleRow->addWidget(lblNo);
    column->addLayout(titleRow);
    // The three field columns share the width, so that no field is squeezed at 1024 x 768.
    for (const int field : {1, 3, 5}) head->setColumnStretch(field, 1);
    column->addLayout(head);

    // The common fields followed by the subclass's fields; setHeaderEnabled switches all of them
    // together.
    headerFields_ = {dtpDate, cbDirection, cbHandler, edtPaperNo, edtRemark};
    headerFields_ += holderFields;
    enterMoves_ = std::move(enterMoves);
    // Only the "from" widgets are filtered; eventFilter finds the target by matching `watched`
    // against the pairs.
    for (const auto& move : enterMoves_) move.first->installEventFilter(this);

    auto* body = new QHBoxLayout;
    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    model_ = new StockLinesModel(sys_, this);
    // Each edit typed in the grid goes back through commitLine, so the approval check and post
    // also apply to cell edits.
    model_->setCommit([this](const StockLine& edited) { return commitLine(edited); });
    grdLines = new QTableView(this);
    grdLines->setModel(model_);
    grdLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdLines);
    grdLines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Quantities are typed at the counter by finger: one tap on the cell opens the keypad.
    grdLines->setItemDelegateForColumn(StockLinesModel::kQuantityColumn, new TouchNumberDelegate(grdLines));
    EditColumnOnTap(grdLines, StockLinesModel::kQuantityColumn);
    gridBox->addWidget(grdLines, 1);
    footer = new GridFooter(grdLines, this);
    gridBox->addWidget(footer);
    body->addLayout(gridBox, 1);
    auto* lineButtons = new QVBoxLayout;
    btnAddLines = DocumentButton(u"&A添加明细"_s, this);
    btnDeleteLine = DocumentButton(u"&D删除明细"_s, this);
    lineButtons->addWidget(btnAddLines);
    lineButtons->addWidget(btnDeleteLine);
    // When the kind has no delete-all, `btnDeleteAll` stays null; setApproved checks for that.
    if (kind_.withDeleteAll) {
        btnDeleteAll = DocumentButton(u"&L全部删除"_s, this);
        lineButtons->addWidget(btnDeleteAll);
        connect(btnDeleteAll, &QPushButton::clicked, this, &StockDocumentWindow::btnDeleteAllClick);
    }
    lineButtons->addStretch(1);
    body->addLayout(lineButtons);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnNew = DocumentButton(u"&A.新增"_s, this);
    btnModify = DocumentButton(u"&M.修改"_s, this);
    btnSave = DocumentButton(u"&S保存"_s, this);
    btnPrior = DocumentButton(u"&P.上一张"_s, this);
    btnNext = DocumentButton(u"&N.下一张"_s, this);
    btnPrint = DocumentButton(u"&P.打印"_s, this);
    btnReturn = DocumentButton(u"返回(&C)"_s, this);
    // Button order: New, Modify, Save, then the subclass's buttons, then Prior, Next, Print and
    // Return.
    QList<QPushButton*> row{btnNew, btnModify, btnSave};
    row += afterSave;
    row += {btnPrior, btnNext, btnPrint, btnReturn};
    for (QPushButton* b : row) buttons->addWidget(b);
    column->addLayout(buttons);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    status_ = std::make_unique<DocumentStatusBar>(bar);
    column->addWidget(bar);

    connect(btnNew, &QPushButton::clicked, this, &StockDocumentWindow::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &StockDocumentWindow::btnModifyClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrior, &QPushButton::clicked, this, &StockDocumentWindow::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &StockDocumentWindow::btnNextClick);
    connect(btnPrint, &QPushButton::clicked, this, &StockDocumentWindow::btnPrintClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddLines, &QPushButton::clicked, this, &StockDocumentWindow::btnAddLinesClick);
    connect(btnDeleteLine, &QPushButton::clicked, this, &StockDocumentWindow::btnDeleteLineClick);
    // The footer totals follow every cell change that the model signals.
    connect(model_, &QAbstractItemModel::dataChanged, this, &StockDocumentWindow::refreshFooter);
    // What the operator types into the header is a change to save.
    connect(dtpDate, &QDateEdit::dateChanged, this, &StockDocumentWindow::markDirty);
    connect(cbDirection, &QComboBox::currentIndexChanged, this, &StockDocumentWindow::markDirty);
    connect(cbHandler, &QComboBox::editTextChanged, this, &StockDocumentWindow::markDirty);
    connect(edtPaperNo, &QLineEdit::textChanged, this, &StockDocumentWindow::markDirty);
    connect(edtRemark, &QLineEdit::textChanged, this, &StockDocumentWindow::markDirty);

    // While `loading_` is set, the signals fired by filling the fields do not mark the document
    // dirty.
    loading_ = true;
    dtpDate->setDate(QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s));
    QStringList handlers;
    if (LoadHandlers(sys_, &handlers, kind_.skipEmptyHandlers)) {
        cbHandler->addItems(handlers);
        // The handler list is filled only when LoadHandlers succeeds; index -1 leaves the field
        // empty rather than selecting the first handler.
        cbHandler->setCurrentIndex(-1);
    }
    showLines(memoryLines_.get());
    cbDirection->setCurrentIndex(0);
    loading_ = false;
}

// The saved set takes priority whenever it exists, matching lines().
const QList<StockLine>& StockDocumentWindow::lineRows() const {
    return savedLines_ ? savedLines_->lines() : memoryLines_->lines();
}

StockLineSet& StockDocumentWindow::lines() {
    if (savedLines_) return *savedLines_;
    return *memoryLines_;
}

void StockDocumentWindow::showLines(StockLineSet* set) {
    model_->setLines(set);
    refreshLines();
}

void StockDocumentWindow::refreshLines() {
    model_->reload();
    refreshFooter();
}

// The amount is summed here from the lines, while the quantity comes from the line set's own
// total; both are shown with 2 decimals.
void StockDocumentWindow::refreshFooter() {
    Money amount;
    for (const StockLine& line : lineRows()) amount += line.DJMX_JinE;
    footer->setText(StockLinesModel::kQuantityColumn, lines().totalQuantity().toText(2));
    footer->setText(StockLinesModel::kAmountColumn, amount.toText(2));
}

void StockDocumentWindow::setHeaderEnabled(bool enabled) {
    for (QWidget* w : headerFields_) w->setEnabled(enabled);
}

// An edit counts only outside loading, while Save is enabled and on an unapproved document. A
// loaded document has Save disabled, so its fields count as edits only after "&M.修改".
void StockDocumentWindow::markDirty() {
    if (!loading_ && btnSave && btnSave->isEnabled() && !approved_) dirty_ = true;
}

void StockDocumentWindow::showNotes(const QStringList& notes) {
    for (const QString& note : notes) sys_.prompter().ShowPrompt(note);
}

StockDocumentHeader StockDocumentWindow::header() {
    StockDocumentHeader h;
    h.date = dtpDate->date().toString(u"yyyy-MM-dd"_s);
    h.paperNo = edtPaperNo->text();
    h.handler = cbHandler->currentText();
    // Index 1 gives the back direction; index 0, or -1 with nothing selected, gives the out
    // direction. This mirrors loadCurrent's mapping.
    h.direction = cbDirection->currentIndex() == 1 ? kDirectionBack : kDirectionOut;
    h.remark = edtRemark->text();
    return h;
}

// The inner catch records that the database refused because the document is approved and rethrows,
// so SafePost still reports the failure and `done` is false. The window then turns read-only and
// rereads the saved lines, so the grid shows what is stored.
bool StockDocumentWindow::post(const std::function<void()>& change) {
    bool refused = false;
    const bool done = SafePost(sys_, [&] {
        try {
            change();
        } catch (const ApprovedDocumentError&) {
            refused = true;
            throw;
        }
    });
    if (refused) {
        setApproved(true);
        if (savedLines_) SafePost(sys_, [this] { savedLines_->reload(); });
        refreshLines();
    }
    return done;
}

bool StockDocumentWindow::refuseIfApproved() {
    if (!approved_) return false;
    sys_.prompter().ShowPrompt(kApprovedNoChangeText);
    return true;
}

// Passing false re-enables only the line buttons and the grid; Modify, Save and the header are
// left for the caller to set.
void StockDocumentWindow::setApproved(bool approved) {
    approved_ = approved;
    stamp->setVisible(approved);
    model_->setReadOnly(approved);
    for (QPushButton* b : {btnAddLines, btnDeleteLine, btnDeleteAll})
        if (b) b->setEnabled(!approved);
    if (approved) {
        dirty_ = false;
        btnModify->setEnabled(false);
        btnSave->setEnabled(false);
        setHeaderEnabled(false);
    }
}

// `loading_` stays set throughout, so none of these resets count as edits. `started_` is the maker
// time shown now and passed to SaveNewStockDocument later. Resetting `savedLines_` points lines()
// back at the memory set, and Prior, Next and Print stay off until the document is saved.
void StockDocumentWindow::btnNewClick() {
    loading_ = true;
    documentId_ = 0;
    started_ = sys_.clock().now();
    status_->setMaker(sys_.CurClerkName, started_.toString(kStamp));
    status_->setApprover({}, {});
    setApproved(false);
    // A new document starts on the business day in the first direction, whatever document
    // the window showed before.
    dtpDate->setDate(QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s));
    cbDirection->setCurrentIndex(0);
    lblNo->clear();
    edtPaperNo->clear();
    edtRemark->clear();
    savedLines_.reset();
    memoryLines_->clear();
    showLines(memoryLines_.get());
    clearHolder();
    btnModify->setEnabled(false);
    btnSave->setEnabled(true);
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
    btnPrint->setEnabled(false);
    setHeaderEnabled(true);
    afterNew();
    dirty_ = false;
    loading_ = false;
}

// Does nothing when the cursor has no current row.
void StockDocumentWindow::loadCurrent() {
    const StockDocumentRow* row = cursor_.currentRow();
    if (!row) return;
    loading_ = true;
    documentId_ = row->DJ_ID;
    lblNo->setText(row->DJ_No);
    dtpDate->setDate(QDate::fromString(row->DJ_DanJuRiQi, u"yyyy-MM-dd"_s));
    cbDirection->setCurrentIndex(row->DJ_FangXiang == kDirectionOut ? 0 : 1);
    edtPaperNo->setText(row->DJ_DanJuHao);
    cbHandler->setCurrentText(row->DJ_JingShouRen);
    edtRemark->setText(row->DJ_BeiZhu);
    showHolder(*row);
    status_->setMaker(row->DJ_ZhiDanRen, row->DJ_ZhiDanShiJian);
    if (row->approved)
        status_->setApprover(row->DJ_ShenHeRen, row->DJ_ShenHeShiJian);
    else
        status_->setApprover({}, {});
    // Modify is enabled only for an unapproved document made by the current clerk (DJ_ZhiDanRenNo
    // equals CurClerkNo).
    btnModify->setEnabled(!row->approved && row->DJ_ZhiDanRenNo == sys_.CurClerkNo);
    btnSave->setEnabled(false);
    setHeaderEnabled(false);
    savedLines_ = std::make_unique<SavedDocumentLines>(sys_, documentId_);
    showLines(savedLines_.get());
    // Runs after showLines, so the approval state applies to the model that is already showing
    // this document's lines.
    setApproved(row->approved);
    afterLoad(*row);
    dirty_ = false;
    loading_ = false;
}

void StockDocumentWindow::btnModifyClick() {
    if (refuseIfApproved()) return;
    setHeaderEnabled(true);
    btnSave->setEnabled(true);
    btnModify->setEnabled(false);
    // Prior and Next are turned off while editing, because loadCurrent clears `dirty_` and walking
    // away would drop the edits without asking.
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
    afterModify();
}

bool StockDocumentWindow::btnSaveClick() {
    if (refuseIfApproved()) return false;
    StockDocumentHeader h = header();
    // When readHolder returns false, the save stops before anything is written.
    if (!readHolder(&h)) return false;
    QStringList warnings;
    // A new document passes kUnsavedDocumentId, so no stored document is left out of the stock
    // figures.
    const int checkId = isNew() ? kUnsavedDocumentId : documentId_;
    post([&] { warnings = saveWarnings(h, checkId); });
    showNotes(warnings);
    if (isNew()) {
        QString number;
        int id = 0;
        // A new document is written whole, with its memory lines and `started_`;
        // SaveNewStockDocument fills in the id and the number.
        if (!post([&] { id = SaveNewStockDocument(sys_, static_cast<int>(kind_.kind), h, lineRows(), started_, &number); }))
            return false;
        documentId_ = id;
        lblNo->setText(number);
        // From this point the lines are read from the database set for the new id, and the memory
        // set is emptied.
        memoryLines_->clear();
        savedLines_ = std::make_unique<SavedDocumentLines>(sys_, documentId_);
    } else {
        QStringList notes;
        // A saved document writes only its header here; its lines were written as they were
        // edited, added or deleted.
        if (!post([&] { notes = SaveStockDocumentHeader(sys_, documentId_, h); })) return false;
        showNotes(notes);
        SafePost(sys_, [this] { savedLines_->reload(); });
    }
    showLines(savedLines_.get());
    // Reloads the list cursor with this document's id, so Prior and Next walk a list that includes
    // the saved document.
    cursor_.reload(documentId_);
    btnModify->setEnabled(true);
    btnSave->setEnabled(false);
    btnPrior->setEnabled(true);
    btnNext->setEnabled(true);
    btnPrint->setEnabled(true);
    setHeaderEnabled(false);
    dirty_ = false;
    afterSave();
    return true;
}

// Prior is enabled whenever the cursor is past the first row. If the cursor cannot move, Next is
// turned off and the current document stays shown.
void StockDocumentWindow::btnNextClick() {
    const bool moved = cursor_.next();
    if (!cursor_.atStart()) btnPrior->setEnabled(true);
    if (!moved) {
        btnNext->setEnabled(false);
        return;
    }
    loadCurrent();
}

void StockDocumentWindow::btnPriorClick() {
    const bool moved = cursor_.prior();
    // Any move backward leaves a row after it, so Next is enabled.
    btnNext->setEnabled(true);
    if (!moved) {
        btnPrior->setEnabled(false);
        return;
    }
    loadCurrent();
}

void StockDocumentWindow::btnAddLinesClick() {
    if (refuseIfApproved()) return;
    QString holder;
    QString name;
    HolderKind holderKind = HolderKind::Bar;
    // When the subclass has no holder for the batch-add window, batchAddHolder has already told
    // the operator why.
    if (!batchAddHolder(&holder, &holderKind, &name)) return;
    TfrmPiLiangTianJiaMingXi picker(sys_, this);
    picker.setup(holder, holderKind, name);
    if (!runBatchAdd(picker)) return;
    QStringList notes;
    post([&] { notes = addChosenRows(picker); });
    // What was cut is said before the lines show.
    showNotes(notes);
    // The lines are written inside post, so only a new document becomes dirty here, and only when
    // it has lines.
    if (isNew() && !lineRows().isEmpty()) dirty_ = true;
    refreshLines();
}

void StockDocumentWindow::btnDeleteLineClick() {
    if (refuseIfApproved()) return;
    const QModelIndex current = grdLines->currentIndex();
    // Checks the row against the rows the window holds, not just against the grid, before reading
    // it.
    if (!current.isValid() || current.row() >= lineRows().size()) return;
    if (sys_.prompter().ShowPrompt(u"是否确认删除?"_s, PromptYesNoButtons) == PromptNo) return;
    // The id is read before the line is removed, and the transaction makes the draw deletion and
    // the line removal happen together or not at all.
    const int lineId = lineRows().at(current.row()).DJMX_ID;
    post([&] {
        Transaction tx(sys_.venueDb);
        DeleteLineDraws(sys_, lineId);
        lines().remove(lineId);
        tx.commit();
    });
    if (isNew()) dirty_ = true;
    refreshLines();
}

// Unlike deleting a single line, deleting all lines asks no confirmation.
void StockDocumentWindow::btnDeleteAllClick() {
    if (refuseIfApproved()) return;
    post([&] {
        // The draws go with their lines, so that they stop counting at once.
        Transaction tx(sys_.venueDb);
        for (const StockLine& line : lineRows()) DeleteLineDraws(sys_, line.DJMX_ID);
        lines().clear();
        tx.commit();
    });
    if (isNew()) dirty_ = true;
    refreshLines();
}

bool StockDocumentWindow::commitLine(const StockLine& edited) {
    if (refuseIfApproved()) return false;
    // The line is found by its id, and -1 rejects the edit. `before` is the quantity stored before
    // the edit, and writeEditedLine receives it.
    const int at = lines().indexOf(edited.DJMX_ID);
    if (at < 0) return false;
    const Money before = lineRows().at(at).DJMX_ShuLiang;
    // The grid shows the written line once the edit ends (the model signals the change).
    const bool written = post([&] { writeEditedLine(edited, before); });
    if (written && isNew()) dirty_ = true;
    return written;
}

void StockDocumentWindow::btnPrintClick() {
    // Printing needs a report engine and a saved document; the preview opens only when the report
    // was prepared.
    if (!engine_ || isNew()) return;
    if (!PrepareStockDocumentReport(sys_, *engine_, kind_.reportNo, venueName_, documentId_)) return;
    ShowReportPreview(*engine_, sys_.prompter(), this);
}

// Every close passes through here: Return, Esc and accept. Yes saves, and a failed save keeps the
// window open; No discards; any other answer, such as Cancel, keeps the window open.
void StockDocumentWindow::done(int result) {
    if (dirty_ && !approved_) {
        const int answer = sys_.prompter().ShowPrompt(u"单据已修改,是否保存?"_s, PromptYesNoCancelButtons);
        if (answer == PromptYes) {
            if (!btnSaveClick()) return;  // a save that failed keeps the window
        } else if (answer != PromptNo) {
            return;
        }
        dirty_ = false;
    }
    // Only the draws this window made for its unsaved lines; other stations keep theirs.
    if (kind_.purgeOnClose)
        SafePost(sys_, [this] { PurgeOrphanAllocations(sys_, memoryLines_->lineIdsEverHeld()); });
    QDialog::done(result);
}

// Return or Enter on a registered field moves the focus to its partner and consumes the key; the
// first matching pair wins. Other keys and widgets go on to QDialog.
bool StockDocumentWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (const auto& [from, to] : enterMoves_) {
                if (from != watched) continue;
                to->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace servora
