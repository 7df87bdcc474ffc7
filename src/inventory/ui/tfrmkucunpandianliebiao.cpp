#include "inventory/ui/tfrmkucunpandianliebiao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "inventory/documentcursor.h"
#include "inventory/documentstore.h"
#include "inventory/stockdocument.h"
#include "inventory/ui/documentlistmodel.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/tfrmkucunpandiandanedit.h"
#include "link/dbhelpers.h"
#include "link/sysset.h"
#include "platform/core/prompter.h"
#include "platform/ui/noticetableview.h"

using namespace Qt::StringLiterals;

namespace servora {

TfrmKuCunPanDianLieBiao::TfrmKuCunPanDianLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                                                 QWidget* parent)
    : QDialog(parent), sys_(sys), engine_(engine), venueName_(std::move(venueName)),
      cursor_(std::make_unique<DocumentListCursor>([&sys] { return LoadProfitLossDocuments(sys); })) {
    setObjectName(u"frmKuCunPanDianLieBiao"_s);
    setWindowTitle(u"报盈报损单"_s);
    resize(900, 560);
    using C = DocumentListModel::Column;
    model_ = new DocumentListModel(*cursor_,
                                   {{C::Approved, u"审核"_s}, {C::Date, u"单据日期"_s},
                                    {C::Number, u"流水号"_s}, {C::PaperNo, u"单据号"_s},
                                    {C::Warehouse, u"仓库"_s}, {C::Direction, u"方向"_s},
                                    {C::Handler, u"经手人"_s}, {C::Remark, u"备注"_s}},
                                   u"报损"_s, this);
    auto* column = new QVBoxLayout(this);
    grdDocuments = new NoticeTableView(u"无直拨记录"_s, this);
    grdDocuments->setModel(model_);
    grdDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDocuments->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDocuments->verticalHeader()->setDefaultSectionSize(30);
    grdDocuments->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdDocuments->horizontalHeader()->setStretchLastSection(true);
    column->addWidget(grdDocuments, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnNew = DocumentButton(u"&A.新增"_s, this);
    btnModify = DocumentButton(u"&M.修改"_s, this);
    btnApprove = DocumentButton(u"&G.审核"_s, this);
    btnDelete = DocumentButton(u"&D.删除"_s, this);
    btnReturn = DocumentButton(u"&C.返回"_s, this);
    for (QPushButton* b : {btnNew, btnModify, btnApprove, btnDelete, btnReturn}) buttons->addWidget(b);
    column->addLayout(buttons);

    connect(btnNew, &QPushButton::clicked, this, &TfrmKuCunPanDianLieBiao::btnNewClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmKuCunPanDianLieBiao::btnModifyClick);
    connect(btnApprove, &QPushButton::clicked, this, &TfrmKuCunPanDianLieBiao::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmKuCunPanDianLieBiao::btnDeleteClick);
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdDocuments->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { cursor_->setCurrent(current.row()); });
    reloadList();
}

TfrmKuCunPanDianLieBiao::~TfrmKuCunPanDianLieBiao() = default;

void TfrmKuCunPanDianLieBiao::reloadList(int documentId) {
    cursor_->reload(documentId);
    model_->reload();
    if (cursor_->current() >= 0) grdDocuments->selectRow(cursor_->current());
    btnModify->setEnabled(!cursor_->rows().isEmpty());
}

void TfrmKuCunPanDianLieBiao::btnNewClick() {
    TfrmKuCunPanDianDanEdit edit(sys_, *cursor_, engine_, venueName_, this);
    edit.btnNewClick();
    edit.exec();
    reloadList(cursor_->currentRow() ? cursor_->currentRow()->DJ_ID : 0);
}

void TfrmKuCunPanDianLieBiao::btnModifyClick() {
    if (!cursor_->currentRow()) return;
    TfrmKuCunPanDianDanEdit edit(sys_, *cursor_, engine_, venueName_, this);
    edit.loadCurrent();
    edit.exec();
    reloadList(cursor_->currentRow() ? cursor_->currentRow()->DJ_ID : 0);
}

void TfrmKuCunPanDianLieBiao::btnDeleteClick() {
    const StockDocumentRow* row = cursor_->currentRow();
    if (!row) return;
    if (row->approved) {
        sys_.prompter().ShowPrompt(u"单据已审核,不能删除!"_s);
        return;
    }
    if (sys_.prompter().ShowPrompt(u"是否确认删除?"_s, PromptYesNoButtons) == PromptNo) return;
    const int id = row->DJ_ID;
    if (!SafePost(sys_, [&] { DeleteStockDocument(sys_, id); })) return;
    reloadList();
}

}  // namespace servora
