#pragma once

#include <QDialog>
#include <memory>

#include "inventory/documentstore.h"
#include "menu/ui/reportparameterchooser.h"

class QPushButton;
class QTableView;

namespace servora {

class DocumentListCursor;
class DocumentListModel;
class TSysset;

// Picks one stock document of a kind for a report: the documents newest first, one tap
// selects, "确定" (or a double tap) takes it.
class StockDocumentPicker final : public QDialog {
    Q_OBJECT
public:
    using Loader = std::function<QList<StockDocumentRow>(TSysset&)>;
    // Reads the documents at once; rows of the `redDirection` ("退拨", "报损") are red, as in
    // the document lists. Throws DbError.
    StockDocumentPicker(TSysset& sys, const QString& caption, const Loader& load, const QString& redDirection,
                        QWidget* parent = nullptr);
    ~StockDocumentPicker() override;

    int documentCount() const;
    // DJ_ID of the chosen document; 0 when none is.
    int chosenDocumentId() const;

    QTableView* grdDocuments = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr;

private:
    std::unique_ptr<DocumentListCursor> cursor_;
    DocumentListModel* model_ = nullptr;
};

// The stock document designs' parameter "rmDanJuID" for "报表打印": a transfer of this print
// point for '11003', a profit/loss document for '11004', picked by the operator. Nothing
// to pick is said in words. A database failure is said too and picks nothing.
ReportParameterChooser StockDocumentReportChooser(TSysset& sys);

}  // namespace servora
