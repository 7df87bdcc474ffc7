#pragma once

#include "inventory/ui/stockdocumentwindow.h"

namespace servora {

class TDBBtnEdit;

// The profit/loss document window "报盈报损单": one stock-count result of a bar (or of a
// warehouse, made elsewhere), lines at the last issue price with their amounts computed at
// once, approval and its withdrawal by the approver only. A loss above the holder's stock
// is saved after a warning.
class TfrmKuCunPanDianDanEdit final : public StockDocumentWindow {
    Q_OBJECT
public:
    TfrmKuCunPanDianDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                            QString venueName, QWidget* parent = nullptr);

    // Points the holder lookup at the bars or at the warehouses.
    void useHolders(bool bars);
    void btnApproveClick();

    TDBBtnEdit* edtHolder = nullptr;
    QPushButton* btnApprove = nullptr;

protected:
    void clearHolder() override;
    void showHolder(const StockDocumentRow& row) override;
    bool readHolder(StockDocumentHeader* header) override;
    QStringList saveWarnings(const StockDocumentHeader& header, int checkId) override;
    bool batchAddHolder(QString* code, HolderKind* kind, QString* name) override;
    QStringList addChosenRows(TfrmPiLiangTianJiaMingXi& picker) override;
    void writeEditedLine(StockLine edited, Money before) override;
    void afterNew() override;
    void afterLoad(const StockDocumentRow& row) override;
    void afterModify() override;
    void afterSave() override;
};

}  // namespace servora
