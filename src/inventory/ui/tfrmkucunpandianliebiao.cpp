/*
 * Builds the profit/loss list window. The base list window gets the form name, the captions, the
 * notice, the columns, "报损" as the marked direction and LoadProfitLossDocuments as the loader. It
 * also adds an approve button that goes through the edit window. Each edit opens a
 * TfrmKuCunPanDianDanEdit on the list's cursor.
 */
#include "inventory/ui/tfrmkucunpandianliebiao.h"

#include <QPushButton>

#include "inventory/documentstore.h"
#include "inventory/ui/documentwindowparts.h"
#include "inventory/ui/tfrmkucunpandiandanedit.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
using C = DocumentListModel::Column;
}  // namespace

TfrmKuCunPanDianLieBiao::TfrmKuCunPanDianLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                                                 QWidget* parent)
    : StockDocumentListWindow(sys, engine, std::move(venueName),
                              Kind{u"frmKuCunPanDianLieBiao"_s, u"报盈报损单"_s, u"无直拨记录"_s,
                                   {{C::Approved, u"审核"_s}, {C::Date, u"单据日期"_s},
                                    {C::Number, u"流水号"_s}, {C::PaperNo, u"单据号"_s},
                                    {C::Warehouse, u"仓库"_s}, {C::Direction, u"方向"_s},
                                    {C::Handler, u"经手人"_s}, {C::Remark, u"备注"_s}},
                                   u"报损"_s, LoadProfitLossDocuments},
                              parent) {
    // Approving happens in the edit window.
    btnApprove = DocumentButton(u"&G.审核"_s, this);
    // The approve button sits right after the modify button.
    addButtonAfterModify(btnApprove);
    // Approve runs the same handler as modify, so approval always happens through the edit
    // window's own button.
    connect(btnApprove, &QPushButton::clicked, this, &TfrmKuCunPanDianLieBiao::btnModifyClick);
    // The list is filled after the extra button has been added.
    reloadList();
}

std::unique_ptr<StockDocumentWindow> TfrmKuCunPanDianLieBiao::makeEditor() {
    return std::make_unique<TfrmKuCunPanDianDanEdit>(sys_, cursor(), engine_, venueName_, this);
}

}  // namespace servora
