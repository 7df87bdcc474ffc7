#include "inventory/ui/tfrmdiaobodanedit.h"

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
#include "inventory/stockdocument.h"
#include "inventory/stockquantity.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/stocklinesmodel.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
#include "link/connection.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/statementlookupsource.h"
#include "link/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/report/ui/reportpreviewdialog.h"
#include "platform/ui/dbbtnedit.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
const QString kStamp = u"yyyy-MM-dd hh:mm"_s;
const QString kOut = u"拨出"_s;
const QString kBack = u"退拨"_s;
}  // namespace

TfrmDiaoBoDanEdit::TfrmDiaoBoDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                                     QString venueName, QWidget* parent)
    : QDialog(parent), sys_(sys), cursor_(cursor), engine_(engine), venueName_(std::move(venueName)),
      memoryLines_(std::make_unique<MemoryLineSet>()) {
    setObjectName(u"frmDiaoBoDanEdit"_s);
    setWindowTitle(u"调拨单"_s);
    resize(900, 620);
    runBatchAdd = [](TfrmPiLiangTianJiaMingXi& window) { return window.exec() == QDialog::Accepted; };

    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(u"调 拨 单"_s, this);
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

    auto* head = new QGridLayout;
    dtpDate = new QDateEdit(this);
    dtpDate->setDisplayFormat(u"yyyy-MM-dd"_s);
    dtpDate->setCalendarPopup(true);
    cbWarehouse = new QComboBox(this);
    edtPaperNo = new QLineEdit(this);
    cbHandler = new QComboBox(this);
    cbHandler->setEditable(true);
    cbDirection = new QComboBox(this);
    cbDirection->addItems({kOut, kBack});
    edtRemark = new QLineEdit(this);
    edtBar = new TDBBtnEdit(this);
    edtBar->setSource(std::make_shared<StatementLookupSource>(
        sys_.acOkSys, u"Select PFS_No Code,PFS_Name ShowName,PFS_No ShortCall From PrintFoodSet PFS "_s));
    LookupSettings lookup;
    lookup.keyField = u"Code"_s;
    lookup.shownField = u"ShowName"_s;
    lookup.inputField = u"ShortCall"_s;
    lookup.columns = {LookupColumn{u"ShowName"_s, u"吧台"_s, 0}};
    edtBar->setSettings(lookup);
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
    column->addLayout(head);
    enterOrder_ = {dtpDate, cbWarehouse, edtPaperNo, cbHandler, cbDirection, edtRemark};
    for (QWidget* w : enterOrder_) w->installEventFilter(this);

    auto* body = new QHBoxLayout;
    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    model_ = new StockLinesModel(sys_, false, this);
    grdLines = new QTableView(this);
    grdLines->setModel(model_);
    grdLines->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLines->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLines->verticalHeader()->setDefaultSectionSize(30);
    grdLines->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    gridBox->addWidget(grdLines, 1);
    footer = new GridFooter(grdLines, this);
    gridBox->addWidget(footer);
    body->addLayout(gridBox, 1);
    auto* lineButtons = new QVBoxLayout;
    btnAddLines = DocumentButton(u"&A添加明细"_s, this);
    btnDeleteLine = DocumentButton(u"&D删除明细"_s, this);
    btnDeleteAll = DocumentButton(u"&L全部删除"_s, this);
    for (QPushButton* b : {btnAddLines, btnDeleteLine, btnDeleteAll}) lineButtons->addWidget(b);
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
    for (QPushButton* b : {btnNew, btnModify, btnSave, btnPrior, btnNext, btnPrint, btnReturn})
        buttons->addWidget(b);
    column->addLayout(buttons);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    status_ = std::make_unique<DocumentStatusBar>(bar);
    column->addWidget(bar);

    connect(btnNew, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnModifyClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnPrior, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnNextClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnPrintClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddLines, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnAddLinesClick);
    connect(btnDeleteLine, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnDeleteLineClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmDiaoBoDanEdit::btnDeleteAllClick);
    connect(model_, &QAbstractItemModel::dataChanged, this, &TfrmDiaoBoDanEdit::refreshFooter);

    // Opening: business date, warehouses with their codes, handlers, empty lines, "拨出".
    dtpDate->setDate(QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s));
    {
        SqlQuery q(sys_.acOkSys, u" Select CK_No,CK_Name From CK_CangKu CK"_s);
        q.exec();
        while (q.next()) {
            cbWarehouse->addItem(q.text(u"CK_Name"_s).trimmed());
            warehouseCodes_ << q.text(u"CK_No"_s).trimmed();
        }
    }
    cbWarehouse->setCurrentIndex(-1);
    QStringList handlers;
    if (!LoadHandlers(sys_, &handlers, true)) return;
    cbHandler->addItems(handlers);
    cbHandler->setCurrentIndex(-1);
    showLines(memoryLines_.get());
    cbDirection->setCurrentIndex(0);
}

TfrmDiaoBoDanEdit::~TfrmDiaoBoDanEdit() {
    delete grdLines;  // an open editor commits into the lines before they go
}

const QList<StockLine>& TfrmDiaoBoDanEdit::lineRows() const {
    return savedLines_ ? savedLines_->lines() : memoryLines_->lines();
}

StockLineSet& TfrmDiaoBoDanEdit::lines() {
    if (savedLines_) return *savedLines_;
    return *memoryLines_;
}

void TfrmDiaoBoDanEdit::showLines(StockLineSet* set) {
    model_->setLines(set);
    refreshFooter();
}

void TfrmDiaoBoDanEdit::refreshFooter() {
    footer->setText(StockLinesModel::kQuantityColumn, lines().totalQuantity().toText(2));
}

void TfrmDiaoBoDanEdit::setHeaderEnabled(bool enabled) {
    for (QWidget* w : enterOrder_) w->setEnabled(enabled);
}

StockDocumentHeader TfrmDiaoBoDanEdit::header() const {
    StockDocumentHeader h;
    h.date = dtpDate->date().toString(u"yyyy-MM-dd"_s);
    const int w = cbWarehouse->currentIndex();
    h.warehouse = w >= 0 && w < warehouseCodes_.size() ? warehouseCodes_.at(w) : QString();
    h.bar = edtBar->value(u"Code"_s).toString().trimmed();
    h.paperNo = edtPaperNo->text();
    h.handler = cbHandler->currentText();
    h.direction = cbDirection->currentText() == kBack ? kDirectionBack : kDirectionOut;
    h.remark = edtRemark->text();
    return h;
}

void TfrmDiaoBoDanEdit::btnNewClick() {
    documentId_ = 0;
    started_ = sys_.clock().now();
    status_->setMaker(sys_.CurClerkName, started_.toString(kStamp));
    status_->setApprover({}, {});
    stamp->hide();
    lblNo->clear();
    edtPaperNo->clear();
    edtRemark->clear();
    savedLines_.reset();
    memoryLines_->clear();
    showLines(memoryLines_.get());
    edtBar->setValueByKey(sys_.PrintPointNo);
    edtBar->setEnabled(false);
    btnModify->setEnabled(false);
    btnSave->setEnabled(true);
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
    btnPrint->setEnabled(false);
    setHeaderEnabled(true);
}

void TfrmDiaoBoDanEdit::loadCurrent() {
    const StockDocumentRow* row = cursor_.currentRow();
    if (!row) return;
    documentId_ = row->DJ_ID;
    lblNo->setText(row->DJ_No);
    dtpDate->setDate(QDate::fromString(row->DJ_DanJuRiQi, u"yyyy-MM-dd"_s));
    cbWarehouse->setCurrentIndex(static_cast<int>(warehouseCodes_.indexOf(row->DJ_CangKuNo)));
    edtBar->setValueByKey(row->DJ_ChuPinDianNo);
    cbDirection->setCurrentIndex(row->DJ_FangXiang == kDirectionOut ? 0 : 1);
    edtPaperNo->setText(row->DJ_DanJuHao);
    cbHandler->setCurrentText(row->DJ_JingShouRen);
    edtRemark->setText(row->DJ_BeiZhu);
    status_->setMaker(row->DJ_ZhiDanRen, row->DJ_ZhiDanShiJian);
    if (row->approved) {
        stamp->show();
        status_->setApprover(row->DJ_ShenHeRen, row->DJ_ShenHeShiJian);
        btnModify->setEnabled(false);
    } else {
        stamp->hide();
        status_->setApprover({}, {});
        btnModify->setEnabled(row->DJ_ZhiDanRenNo == sys_.CurClerkNo);
    }
    btnSave->setEnabled(false);
    setHeaderEnabled(false);
    edtBar->setEnabled(false);
    savedLines_ = std::make_unique<SavedDocumentLines>(sys_, documentId_);
    showLines(savedLines_.get());
}

void TfrmDiaoBoDanEdit::btnModifyClick() {
    setHeaderEnabled(true);
    btnSave->setEnabled(true);
    btnModify->setEnabled(false);
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
}

bool TfrmDiaoBoDanEdit::btnSaveClick() {
    const StockDocumentHeader h = header();
    if (h.warehouse.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择调出仓库!"_s);
        cbWarehouse->setFocus();
        return false;
    }
    if (h.bar.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择调入吧台!"_s);
        edtBar->setFocus();
        return false;
    }
    const int checkId = isNew() ? kUnsavedDocumentId : documentId_;
    for (const QString& warning : TransferSaveWarnings(sys_, h, lineRows(), checkId))
        sys_.prompter().ShowPrompt(warning);
    if (isNew()) {
        QString number;
        int id = 0;
        if (!SafePost(sys_, [&] {
                id = SaveNewStockDocument(sys_, static_cast<int>(StockDocumentKind::Transfer), h,
                                          lineRows(), started_, &number);
            }))
            return false;
        documentId_ = id;
        lblNo->setText(number);
        memoryLines_->clear();
        savedLines_ = std::make_unique<SavedDocumentLines>(sys_, documentId_);
        showLines(savedLines_.get());
    } else if (!SafePost(sys_, [&] { SaveStockDocumentHeader(sys_, documentId_, h); })) {
        return false;
    } else {
        savedLines_->reload();
        showLines(savedLines_.get());
    }
    cursor_.reload(documentId_);
    btnModify->setEnabled(true);
    btnSave->setEnabled(false);
    btnPrior->setEnabled(true);
    btnNext->setEnabled(true);
    btnPrint->setEnabled(true);
    setHeaderEnabled(false);
    return true;
}

void TfrmDiaoBoDanEdit::btnNextClick() {
    const bool moved = cursor_.next();
    if (!cursor_.atStart()) btnPrior->setEnabled(true);
    if (!moved) {
        btnNext->setEnabled(false);
        return;
    }
    loadCurrent();
}

void TfrmDiaoBoDanEdit::btnPriorClick() {
    const bool moved = cursor_.prior();
    btnNext->setEnabled(true);
    if (!moved) {
        btnPrior->setEnabled(false);
        return;
    }
    loadCurrent();
}

void TfrmDiaoBoDanEdit::btnAddLinesClick() {
    const int w = cbWarehouse->currentIndex();
    if (w < 0 || w >= warehouseCodes_.size()) {
        sys_.prompter().ShowPrompt(u"请先选择调出仓库!"_s);
        return;
    }
    const QString warehouse = warehouseCodes_.at(w);
    TfrmPiLiangTianJiaMingXi picker(sys_, this);
    picker.setup(warehouse, HolderKind::Warehouse, cbWarehouse->currentText());
    if (!runBatchAdd(picker)) return;
    const int id = isNew() ? kUnsavedDocumentId : documentId_;
    const bool fifo = picker.outMode() == OutMode::Fifo;
    for (const BatchAddRow& row : picker.list().chosenRows()) {
        if (fifo)
            AllocateFifo(sys_, row.HP_No, warehouse, lines(), id, row.MX_ShuLiang);
        else
            AllocateFromBatch(sys_, row.HP_No, row.PiHaoID, lines(), id, row.MX_ShuLiang,
                              row.HP_LastInPrice);
    }
    model_->reload();
    refreshFooter();
}

void TfrmDiaoBoDanEdit::btnDeleteLineClick() {
    const QModelIndex current = grdLines->currentIndex();
    if (!current.isValid() || current.row() >= lineRows().size()) return;
    if (sys_.prompter().ShowPrompt(u"是否确认删除?"_s, PromptYesNoButtons) == PromptNo) return;
    const int lineId = lineRows().at(current.row()).DJMX_ID;
    Transaction tx(sys_.acOkSys);
    SqlQuery draws(sys_.acOkSys, u"Delete from CK_ChuKuMingXi Where DJMX_ID=?"_s);
    draws.bind(lineId).exec();
    lines().remove(lineId);
    tx.commit();
    model_->reload();
    refreshFooter();
}

void TfrmDiaoBoDanEdit::btnDeleteAllClick() {
    lines().clear();
    model_->reload();
    refreshFooter();
}

void TfrmDiaoBoDanEdit::btnPrintClick() {
    if (!engine_ || isNew()) return;
    if (!PrepareStockDocumentReport(sys_, *engine_, kTransferReportNo, venueName_, documentId_)) return;
    ShowReportPreview(*engine_, sys_.prompter(), this);
}

void TfrmDiaoBoDanEdit::done(int result) {
    SafePost(sys_, [this] { PurgeOrphanAllocations(sys_); });
    QDialog::done(result);
}

bool TfrmDiaoBoDanEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype at = enterOrder_.indexOf(static_cast<QWidget*>(watched));
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && at >= 0 &&
            at + 1 < enterOrder_.size()) {
            enterOrder_.at(at + 1)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace servora
