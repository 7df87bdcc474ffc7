#include "inventory/ui/tfrmkucunpandiandanedit.h"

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
#include "inventory/stockarithmetic.h"
#include "inventory/stockdocument.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/gridfooter.h"
#include "inventory/ui/stocklinesmodel.h"
#include "inventory/ui/tfrmpiliangtianjiamingxi.h"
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
const QString kSurplus = u"报盈"_s;
const QString kLoss = u"报损"_s;
}  // namespace

TfrmKuCunPanDianDanEdit::TfrmKuCunPanDianDanEdit(TSysset& sys, DocumentListCursor& cursor,
                                                 ReportEngine* engine, QString venueName,
                                                 QWidget* parent)
    : QDialog(parent), sys_(sys), cursor_(cursor), engine_(engine), venueName_(std::move(venueName)),
      memoryLines_(std::make_unique<MemoryLineSet>()) {
    setObjectName(u"frmKuCunPanDianDanEdit"_s);
    setWindowTitle(u"报盈报损单"_s);
    resize(900, 620);
    runBatchAdd = [](TfrmPiLiangTianJiaMingXi& window) { return window.exec() == QDialog::Accepted; };

    auto* column = new QVBoxLayout(this);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(u"报 盈 报 损 单"_s, this);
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
    edtHolder = new TDBBtnEdit(this);
    cbDirection = new QComboBox(this);
    cbDirection->addItems({kSurplus, kLoss});
    cbHandler = new QComboBox(this);
    cbHandler->setEditable(true);
    edtPaperNo = new QLineEdit(this);
    edtRemark = new QLineEdit(this);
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
    column->addLayout(head);
    for (QWidget* w : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(cbDirection),
                       static_cast<QWidget*>(edtPaperNo), static_cast<QWidget*>(cbHandler)})
        w->installEventFilter(this);

    auto* body = new QHBoxLayout;
    auto* gridBox = new QVBoxLayout;
    gridBox->setSpacing(0);
    model_ = new StockLinesModel(sys_, true, this);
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
    lineButtons->addWidget(btnAddLines);
    lineButtons->addWidget(btnDeleteLine);
    lineButtons->addStretch(1);
    body->addLayout(lineButtons);
    column->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    btnNew = DocumentButton(u"&A.新增"_s, this);
    btnModify = DocumentButton(u"&M.修改"_s, this);
    btnSave = DocumentButton(u"&S保存"_s, this);
    btnApprove = DocumentButton(u"审核"_s, this);
    btnPrior = DocumentButton(u"&P.上一张"_s, this);
    btnNext = DocumentButton(u"&N.下一张"_s, this);
    btnPrint = DocumentButton(u"&P.打印"_s, this);
    btnReturn = DocumentButton(u"返回(&C)"_s, this);
    for (QPushButton* b : {btnNew, btnModify, btnSave, btnApprove, btnPrior, btnNext, btnPrint, btnReturn})
        buttons->addWidget(b);
    column->addLayout(buttons);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    status_ = std::make_unique<DocumentStatusBar>(bar);
    column->addWidget(bar);

    connect(btnNew, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnModifyClick);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnApprove, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnApproveClick);
    connect(btnPrior, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnPriorClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnNextClick);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnPrintClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAddLines, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnAddLinesClick);
    connect(btnDeleteLine, &QPushButton::clicked, this, &TfrmKuCunPanDianDanEdit::btnDeleteLineClick);
    connect(model_, &QAbstractItemModel::dataChanged, this, &TfrmKuCunPanDianDanEdit::refreshFooter);

    dtpDate->setDate(QDate::fromString(BusinessDate(sys_), u"yyyy-MM-dd"_s));
    QStringList handlers;
    if (!LoadHandlers(sys_, &handlers, false)) return;
    cbHandler->addItems(handlers);
    cbHandler->setCurrentIndex(-1);
    useHolders(true);
    showLines(memoryLines_.get());
    cbDirection->setCurrentIndex(0);
}

TfrmKuCunPanDianDanEdit::~TfrmKuCunPanDianDanEdit() { delete grdLines; }

void TfrmKuCunPanDianDanEdit::useHolders(bool bars) {
    const QString sql = bars ? u"Select PFS_No Code,PFS_Name ShowName,1 LeiBie From PrintFoodSet PFS"_s
                             : u"Select CK_No Code,CK_Name ShowName,0 LeiBie From CK_CangKu CK"_s;
    edtHolder->setSource(std::make_shared<StatementLookupSource>(sys_.acOkSys, sql));
    LookupSettings lookup;
    lookup.keyField = u"Code"_s;
    lookup.shownField = u"ShowName"_s;
    lookup.inputField = u"Code"_s;
    lookup.columns = {LookupColumn{u"ShowName"_s, bars ? u"吧台"_s : u"仓库"_s, 0},
                      LookupColumn{u"Code"_s, u"编号"_s, 0}};
    edtHolder->setSettings(lookup);
    edtHolder->clear();
}

const QList<StockLine>& TfrmKuCunPanDianDanEdit::lineRows() const {
    return savedLines_ ? savedLines_->lines() : memoryLines_->lines();
}

StockLineSet& TfrmKuCunPanDianDanEdit::lines() {
    if (savedLines_) return *savedLines_;
    return *memoryLines_;
}

void TfrmKuCunPanDianDanEdit::showLines(StockLineSet* set) {
    model_->setLines(set);
    refreshFooter();
}

void TfrmKuCunPanDianDanEdit::refreshFooter() {
    footer->setText(StockLinesModel::kQuantityColumn, lines().totalQuantity().toText(2));
}

void TfrmKuCunPanDianDanEdit::setHeaderEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(dtpDate), static_cast<QWidget*>(edtHolder),
                       static_cast<QWidget*>(cbDirection), static_cast<QWidget*>(cbHandler),
                       static_cast<QWidget*>(edtPaperNo), static_cast<QWidget*>(edtRemark)})
        w->setEnabled(enabled);
}

void TfrmKuCunPanDianDanEdit::btnNewClick() {
    documentId_ = 0;
    approved_ = false;
    started_ = sys_.clock().now();
    status_->setMaker(sys_.CurClerkName, started_.toString(kStamp));
    status_->setApprover({}, {});
    stamp->hide();
    btnApprove->setText(u"审核"_s);
    useHolders(true);
    lblNo->clear();
    edtPaperNo->clear();
    edtRemark->clear();
    savedLines_.reset();
    memoryLines_->clear();
    showLines(memoryLines_.get());
    btnModify->setEnabled(false);
    btnSave->setEnabled(true);
    btnApprove->setEnabled(false);
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
    btnPrint->setEnabled(false);
    setHeaderEnabled(true);
}

void TfrmKuCunPanDianDanEdit::loadCurrent() {
    const StockDocumentRow* row = cursor_.currentRow();
    if (!row) return;
    documentId_ = row->DJ_ID;
    approved_ = row->approved;
    lblNo->setText(row->DJ_No);
    dtpDate->setDate(QDate::fromString(row->DJ_DanJuRiQi, u"yyyy-MM-dd"_s));
    cbDirection->setCurrentIndex(row->DJ_FangXiang == kDirectionOut ? 0 : 1);
    edtPaperNo->setText(row->DJ_DanJuHao);
    cbHandler->setCurrentText(row->DJ_JingShouRen);
    edtRemark->setText(row->DJ_BeiZhu);
    if (!row->DJ_CangKuNo.isEmpty()) {
        useHolders(false);
        edtHolder->setValueByKey(row->DJ_CangKuNo);
    }
    if (!row->DJ_ChuPinDianNo.isEmpty()) {
        useHolders(true);
        edtHolder->setValueByKey(row->DJ_ChuPinDianNo);
    }
    status_->setMaker(row->DJ_ZhiDanRen, row->DJ_ZhiDanShiJian);
    if (row->approved) {
        stamp->show();
        status_->setApprover(row->DJ_ShenHeRen, row->DJ_ShenHeShiJian);
        btnApprove->setText(u"取消审核"_s);
        btnApprove->setEnabled(row->DJ_ShenHeRenNo == sys_.CurClerkNo);
        btnModify->setEnabled(false);
    } else {
        stamp->hide();
        status_->setApprover({}, {});
        btnApprove->setText(u"审核"_s);
        btnModify->setEnabled(row->DJ_ZhiDanRenNo == sys_.CurClerkNo);
    }
    btnSave->setEnabled(false);
    setHeaderEnabled(false);
    savedLines_ = std::make_unique<SavedDocumentLines>(sys_, documentId_);
    showLines(savedLines_.get());
}

void TfrmKuCunPanDianDanEdit::btnModifyClick() {
    setHeaderEnabled(true);
    btnApprove->setEnabled(false);
    btnSave->setEnabled(true);
    btnModify->setEnabled(false);
    btnPrior->setEnabled(false);
    btnNext->setEnabled(false);
}

bool TfrmKuCunPanDianDanEdit::btnSaveClick() {
    const QString code = edtHolder->value(u"Code"_s).toString().trimmed();
    if (edtHolder->text().isEmpty() || code.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请选择入库仓库!"_s);
        edtHolder->setFocus();
        return false;
    }
    StockDocumentHeader h;
    if (edtHolder->value(u"LeiBie"_s).toInt() != 0)
        h.bar = code;
    else
        h.warehouse = code;
    h.paperNo = edtPaperNo->text();
    h.date = dtpDate->date().toString(u"yyyy-MM-dd"_s);
    h.direction = cbDirection->currentText() == kLoss ? kDirectionBack : kDirectionOut;
    h.handler = cbHandler->currentText();
    h.remark = edtRemark->text();
    if (isNew()) {
        QString number;
        int id = 0;
        if (!SafePost(sys_, [&] {
                id = SaveNewStockDocument(sys_, static_cast<int>(StockDocumentKind::ProfitLoss), h,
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
    }
    cursor_.reload(documentId_);
    btnModify->setEnabled(true);
    btnSave->setEnabled(false);
    btnApprove->setEnabled(true);
    btnPrior->setEnabled(true);
    btnNext->setEnabled(true);
    btnPrint->setEnabled(true);
    setHeaderEnabled(false);
    return true;
}

void TfrmKuCunPanDianDanEdit::btnApproveClick() {
    if (isNew()) return;
    const QDateTime now = sys_.clock().now();
    try {
        if (approved_) {
            status_->setApprover({}, {});
            WithdrawStockApproval(sys_, documentId_);
        } else {
            status_->setApprover(sys_.CurClerkName, now.toString(kStamp));
            ApproveStockDocument(sys_, documentId_, now);
        }
    } catch (const std::exception& e) {
        sys_.prompter().ShowPrompt(QString::fromUtf8(e.what()));
        return;
    }
    approved_ = !approved_;
    cursor_.reload(documentId_);
    btnApprove->setText(approved_ ? u"取消审核"_s : u"审核"_s);
    btnModify->setEnabled(!approved_);
    stamp->setVisible(approved_);
}

void TfrmKuCunPanDianDanEdit::btnNextClick() {
    const bool moved = cursor_.next();
    if (!cursor_.atStart()) btnPrior->setEnabled(true);
    if (!moved) {
        btnNext->setEnabled(false);
        return;
    }
    loadCurrent();
}

void TfrmKuCunPanDianDanEdit::btnPriorClick() {
    const bool moved = cursor_.prior();
    btnNext->setEnabled(true);
    if (!moved) {
        btnPrior->setEnabled(false);
        return;
    }
    loadCurrent();
}

void TfrmKuCunPanDianDanEdit::btnAddLinesClick() {
    const QString code = edtHolder->value(u"Code"_s).toString().trimmed();
    if (edtHolder->text().isEmpty() || code.isEmpty()) {
        sys_.prompter().ShowPrompt(u"请先选择吧台!"_s);
        return;
    }
    TfrmPiLiangTianJiaMingXi picker(sys_, this);
    picker.setup(code, HolderKind::Bar);
    if (!runBatchAdd(picker)) return;
    QList<StockLine> added;
    for (const BatchAddRow& row : picker.list().chosenRows()) {
        StockLine line;
        line.HP_No = row.HP_No;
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
    if (!SafePost(sys_, [&] { lines().append(added); })) return;
    model_->reload();
    refreshFooter();
}

void TfrmKuCunPanDianDanEdit::btnDeleteLineClick() {
    const QModelIndex current = grdLines->currentIndex();
    if (!current.isValid() || current.row() >= lineRows().size()) return;
    if (sys_.prompter().ShowPrompt(u"是否确认删除?"_s, PromptYesNoButtons) == PromptNo) return;
    const int lineId = lineRows().at(current.row()).DJMX_ID;
    if (!SafePost(sys_, [&] { lines().remove(lineId); })) return;
    model_->reload();
    refreshFooter();
}

void TfrmKuCunPanDianDanEdit::btnPrintClick() {
    if (!engine_ || isNew()) return;
    if (!PrepareStockDocumentReport(sys_, *engine_, kProfitLossReportNo, venueName_, documentId_)) return;
    ShowReportPreview(*engine_, sys_.prompter(), this);
}

bool TfrmKuCunPanDianDanEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = watched == dtpDate       ? static_cast<QWidget*>(edtHolder)
                            : watched == cbDirection ? static_cast<QWidget*>(edtPaperNo)
                            : watched == edtPaperNo  ? static_cast<QWidget*>(cbHandler)
                            : watched == cbHandler   ? static_cast<QWidget*>(edtRemark)
                                                     : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace servora
