#pragma once

#include "inventory/ui/stockdocumentwindow.h"

class QComboBox;

namespace servora {

class TDBBtnEdit;

// The transfer document window "调拨单": one document between a warehouse and this bar. Its
// lines are drawn first in, first out on the warehouse's batches; a changed quantity, or a
// new warehouse, draws a line again, so that a line always costs what its draws cost.
// Closing it purges allocation rows no line uses.
class TfrmDiaoBoDanEdit final : public StockDocumentWindow {
    Q_OBJECT
public:
    // `engine` may be null: the print button then does nothing.
    TfrmDiaoBoDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                      QString venueName, QWidget* parent = nullptr);

    QComboBox* cbWarehouse = nullptr;
    TDBBtnEdit* edtBar = nullptr;

protected:
    void clearHolder() override;
    void showHolder(const StockDocumentRow& row) override;
    bool readHolder(StockDocumentHeader* header) override;
    QStringList saveWarnings(const StockDocumentHeader& header, int checkId) override;
    bool batchAddHolder(QString* code, HolderKind* kind, QString* name) override;
    QStringList addChosenRows(TfrmPiLiangTianJiaMingXi& picker) override;
    void writeEditedLine(StockLine edited, Money before) override;
    void afterLoad(const StockDocumentRow& row) override;
    void afterSave() override;

private:
    QString warehouseCode() const;
    void warehouseChanged();

    QStringList warehouseCodes_;
    QString drawnFrom_;  // the warehouse a new document's lines were drawn on
};

}  // namespace servora
