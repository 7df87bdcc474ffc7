#pragma once

#include "inventory/ui/stockdocumentlistwindow.h"

namespace servora {

// The list of this bar's open transfer documents "调拨单", newest first, "退拨" in red.
class TfrmDiaoBoDanLieBiao final : public StockDocumentListWindow {
    Q_OBJECT
public:
    TfrmDiaoBoDanLieBiao(TSysset& sys, ReportEngine* engine, QString venueName,
                         QWidget* parent = nullptr);

protected:
    std::unique_ptr<StockDocumentWindow> makeEditor() override;
};

}  // namespace servora
