#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

#include "inventory/documentstore.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace servora {

class ApprovedStamp;
class DocumentListCursor;
class DocumentStatusBar;
class GridFooter;
class MemoryLineSet;
class ReportEngine;
class SavedDocumentLines;
class StockLinesModel;
class TDBBtnEdit;
class TfrmPiLiangTianJiaMingXi;
class TSysset;

// The transfer document window "调拨单": one document between a warehouse and this bar,
// new (only in the window) or saved. Walks and reloads the list window's rows through the
// shared cursor; closing it purges allocation rows no line uses.
class TfrmDiaoBoDanEdit final : public QDialog {
    Q_OBJECT
public:
    // `engine` may be null: the print button then does nothing.
    TfrmDiaoBoDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                      QString venueName, QWidget* parent = nullptr);
    ~TfrmDiaoBoDanEdit() override;

    // How the batch-add window is shown; tests answer it without a modal loop.
    std::function<bool(TfrmPiLiangTianJiaMingXi&)> runBatchAdd;

    bool isNew() const { return documentId_ <= 0; }
    int documentId() const { return documentId_; }
    const QList<StockLine>& lineRows() const;
    DocumentStatusBar& status() { return *status_; }

    // The window's actions, as the buttons run them.
    void btnNewClick();
    void loadCurrent();  // the cursor's row
    void btnModifyClick();
    bool btnSaveClick();
    void btnPriorClick();
    void btnNextClick();
    void btnAddLinesClick();
    void btnDeleteLineClick();
    void btnDeleteAllClick();
    void btnPrintClick();

    QDateEdit* dtpDate = nullptr;
    QComboBox* cbWarehouse = nullptr;
    QLineEdit* edtPaperNo = nullptr;
    QComboBox* cbHandler = nullptr;
    QComboBox* cbDirection = nullptr;
    QLineEdit* edtRemark = nullptr;
    TDBBtnEdit* edtBar = nullptr;
    QLabel* lblNo = nullptr;
    ApprovedStamp* stamp = nullptr;
    QTableView* grdLines = nullptr;
    GridFooter* footer = nullptr;
    QPushButton *btnNew, *btnModify, *btnSave, *btnPrior, *btnNext, *btnPrint, *btnReturn;
    QPushButton *btnAddLines, *btnDeleteLine, *btnDeleteAll;

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeaderEnabled(bool enabled);
    void showLines(StockLineSet* lines);
    void refreshFooter();
    StockDocumentHeader header() const;
    StockLineSet& lines();

    TSysset& sys_;
    DocumentListCursor& cursor_;
    ReportEngine* engine_;
    QString venueName_;
    QStringList warehouseCodes_;
    int documentId_ = 0;
    QDateTime started_;
    std::unique_ptr<MemoryLineSet> memoryLines_;
    std::unique_ptr<SavedDocumentLines> savedLines_;
    StockLinesModel* model_ = nullptr;
    std::unique_ptr<DocumentStatusBar> status_;
    QList<QWidget*> enterOrder_;
};

}  // namespace servora
