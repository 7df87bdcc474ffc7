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

// The profit/loss document window "报盈报损单": one stock-count result of a bar (or of a
// warehouse, made elsewhere), lines at the last issue price with their amounts computed at
// once, approval and its withdrawal by the approver only.
class TfrmKuCunPanDianDanEdit final : public QDialog {
    Q_OBJECT
public:
    TfrmKuCunPanDianDanEdit(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                            QString venueName, QWidget* parent = nullptr);
    ~TfrmKuCunPanDianDanEdit() override;

    std::function<bool(TfrmPiLiangTianJiaMingXi&)> runBatchAdd;

    bool isNew() const { return documentId_ <= 0; }
    int documentId() const { return documentId_; }
    const QList<StockLine>& lineRows() const;
    DocumentStatusBar& status() { return *status_; }
    // Points the holder lookup at the bars or at the warehouses.
    void useHolders(bool bars);

    void btnNewClick();
    void loadCurrent();
    void btnModifyClick();
    bool btnSaveClick();
    void btnApproveClick();
    void btnPriorClick();
    void btnNextClick();
    void btnAddLinesClick();
    void btnDeleteLineClick();
    void btnPrintClick();

    QDateEdit* dtpDate = nullptr;
    TDBBtnEdit* edtHolder = nullptr;
    QComboBox* cbDirection = nullptr;
    QComboBox* cbHandler = nullptr;
    QLineEdit* edtPaperNo = nullptr;
    QLineEdit* edtRemark = nullptr;
    QLabel* lblNo = nullptr;
    ApprovedStamp* stamp = nullptr;
    QTableView* grdLines = nullptr;
    GridFooter* footer = nullptr;
    QPushButton *btnNew, *btnModify, *btnSave, *btnApprove, *btnPrior, *btnNext, *btnPrint, *btnReturn;
    QPushButton *btnAddLines, *btnDeleteLine;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeaderEnabled(bool enabled);
    void showLines(StockLineSet* lines);
    void refreshFooter();
    StockLineSet& lines();

    TSysset& sys_;
    DocumentListCursor& cursor_;
    ReportEngine* engine_;
    QString venueName_;
    int documentId_ = 0;
    bool approved_ = false;
    QDateTime started_;
    std::unique_ptr<MemoryLineSet> memoryLines_;
    std::unique_ptr<SavedDocumentLines> savedLines_;
    StockLinesModel* model_ = nullptr;
    std::unique_ptr<DocumentStatusBar> status_;
};

}  // namespace servora
