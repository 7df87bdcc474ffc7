#pragma once

#include "inventory/ui/stockdocumentlistwindow.h"

namespace servora {

// The list of every open profit/loss document "报盈报损单" of every warehouse and bar, newest
// first, "报损" in red; "&G.审核" opens the document for approval.
class TfrmKuCunPanDianLieBiao final : public StockDocumentListWindow {
    Q_OBJECT
public:
    TfrmKuCunPanDianLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                            QWidget* parent = nullptr);

    QPushButton* btnApprove = nullptr;

protected:
    std::unique_ptr<StockDocumentWindow> makeEditor() override;
};

}  // namespace servora
