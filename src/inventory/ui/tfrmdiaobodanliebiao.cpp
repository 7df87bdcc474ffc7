/*
 * Builds the transfer document list window. The base list window gets the form name, the captions
 * and the notice "无调拨单", the columns, "退拨" as the direction marked in red, and
 * LoadTransferDocuments as the loader. Each edit opens a TfrmDiaoBoDanEdit on the list's cursor.
 */
#include "inventory/ui/tfrmdiaobodanliebiao.h"

#include "inventory/documentstore.h"
#include "inventory/ui/tfrmdiaobodanedit.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
using C = DocumentListModel::Column;
}  // namespace

TfrmDiaoBoDanLieBiao::TfrmDiaoBoDanLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                                           QWidget* parent)
    : StockDocumentListWindow(sys, engine, std::move(venueName),
                              Kind{u"frmDiaoBoDanLieBiao"_s, u"调拨单"_s, u"无调拨单"_s,
                                   {{C::Approved, u"审核"_s}, {C::Date, u"单据日期"_s},
                                    {C::Number, u"流水号"_s}, {C::PaperNo, u"单据号"_s},
                                    {C::Warehouse, u"调出仓库"_s}, {C::Bar, u"调入吧台"_s},
                                    {C::Direction, u"方向"_s}, {C::Handler, u"经手人"_s},
                                    {C::Remark, u"备注"_s}},
                                   u"退拨"_s, LoadTransferDocuments},
                              parent) {
    // The list is filled only after the base is fully built, so the first load already uses this
    // kind's loader.
    reloadList();
}

// The editor is given the list's own cursor, so the editor and the list move over the same
// documents.
std::unique_ptr<StockDocumentWindow> TfrmDiaoBoDanLieBiao::makeEditor() {
    return std::make_unique<TfrmDiaoBoDanEdit>(sys_, cursor(), engine_, venueName_, this);
}

}  // namespace servora
