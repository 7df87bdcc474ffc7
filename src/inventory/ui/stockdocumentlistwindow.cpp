/*
 * Lists one kind of stock document in a single-selection grid fed by a DocumentListCursor, whose
 * loader is the Kind's `load` bound to `sys`. Selecting a grid row moves the cursor's current row,
 * so the modify, delete and editor actions all act on what the operator selected. "&A.新增" and
 * "&M.修改" both go through runEditor: it builds the subclass's editor, runs it modally, destroys
 * it, then reloads the list. Delete refuses approved documents and asks for confirmation before it
 * writes.
 */
#include "inventory/ui/stockdocumentlistwindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/documentcursor.h"
#include "inventory/stockdocument.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/stockdocumentwindow.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"
#include "platform/ui/touchsizing.h"

using namespace Qt::StringLiterals;

namespace servora {

// The cursor's loader captures `sys` by reference and a copy of `kind.load` (an init-capture
// copies), so every reload reads through the same function after `kind` is gone.
StockDocumentListWindow::StockDocumentListWindow(TSysset& sys, ReportEngine* engine, QString venueName,
                                                 Kind kind, QWidget* parent)
    : QDialog(parent), sys_(sys), engine_(engine), venueName_(std::move(venueName)),
      cursor_(std::make_unique<DocumentListCursor>([&sys, load = kind.load] { return load(sys); })) {
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    resize(900, 560);
    // The model reads its rows from `*cursor_`, so each cursor reload must be followed by
    // `model_->reload()`, as reloadList does.
    model_ = new DocumentListModel(*cursor_, kind.columns, kind.redDirection, this);
    auto* column = new QVBoxLayout(this);
    grdDocuments = new NoticeTableView(kind.emptyNotice, this);
    grdDocuments->setModel(model_);
    grdDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocuments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    MakeRowsFingerSized(grdDocuments);
    grdDocuments->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdDocuments->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(grdDocuments, 1);
    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    btnNew = DocumentButton(u"&A.新增"_s, this);
    btnModify = DocumentButton(u"&M.修改"_s, this);
    btnDelete = DocumentButton(u"&D.删除"_s, this);
    btnReturn = DocumentButton(u"&C.返回"_s, this);
    for (QPushButton* b : {btnNew, btnModify, btnDelete, btnReturn}) buttons_->addWidget(b);
    column->addLayout(buttons_);

    connect(btnNew, &QPushButton::clicked, this, &StockDocumentListWindow::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &StockDocumentListWindow::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &StockDocumentListWindow::btnDeleteClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    // Keeps the cursor's current row in step with the grid selection; without this, modify and
    // delete would act on a stale row.
    connect(grdDocuments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { cursor_->setCurrent(current.row()); });
}

StockDocumentListWindow::~StockDocumentListWindow() = default;

void StockDocumentListWindow::addButtonAfterModify(QPushButton* button) {
    // Inserts at the index just past Modify. With stretch, New, Modify, Delete and Return at 0 to
    // 4, the button goes to 3, in front of Delete; a second call lands in front of the first one.
    buttons_->insertWidget(buttons_->indexOf(btnModify) + 1, button);
}

// `documentId` is passed to the cursor reload, 0 by default. A selection is restored only when the
// cursor has a current row, and Modify is enabled only while the list has rows.
void StockDocumentListWindow::reloadList(int documentId) {
    cursor_->reload(documentId);
    model_->reload();
    if (cursor_->current() >= 0) grdDocuments->selectRow(cursor_->current());
    btnModify->setEnabled(!cursor_->rows().isEmpty());
}

void StockDocumentListWindow::runEditor(bool fresh) {
    std::unique_ptr<StockDocumentWindow> edit = makeEditor();
    if (fresh)
        edit->btnNewClick();
    else
        edit->loadCurrent();
    edit->exec();
    // The editor is destroyed before the list reads again, so its destructor's work on the lines
    // is finished first.
    edit.reset();
    // Passes the DJ_ID of the cursor's current row to the reload, or 0 when there is no current
    // row.
    reloadList(cursor_->currentRow() ? cursor_->currentRow()->DJ_ID : 0);
}

void StockDocumentListWindow::btnNewClick() { runEditor(true); }

void StockDocumentListWindow::btnModifyClick() {
    if (!cursor_->currentRow()) return;
    runEditor(false);
}

void StockDocumentListWindow::btnDeleteClick() {
    const StockDocumentRow* row = cursor_->currentRow();
    if (!row) return;
    if (row->approved) {
        // An approved document is refused before the confirmation is asked.
        sys_.prompter().ShowPrompt(kApprovedNoDeleteText);
        return;
    }
    if (sys_.prompter().ShowPrompt(u"是否确认删除?"_s, PromptYesNoButtons) == PromptNo) return;
    // The id is copied out of the row before the delete, so the delete lambda does not read
    // through the row pointer.
    const int id = row->DJ_ID;
    SafePost(sys_, [&] { DeleteStockDocument(sys_, id); });
    reloadList();
}

}  // namespace servora
