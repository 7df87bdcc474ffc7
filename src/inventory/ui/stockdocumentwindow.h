#pragma once

#include <QDateTime>
#include <QDialog>
#include <functional>
#include <memory>

#include "inventory/batchadd.h"
#include "inventory/documentstore.h"

class QComboBox;
class QDateEdit;
class QGridLayout;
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
class TfrmPiLiangTianJiaMingXi;
class TSysset;

// The edit window of one stock document, new (only in the window) or saved, with what the
// transfer and the profit/loss documents share: the header fields, the lines grid with its
// sums, the walk over the list window's rows, save, print, and the rules that keep the data
// right. An approved document is read-only: every command that would change it is off and,
// called anyway, refused with "单据已审核,不能修改!" (the database refuses it too when
// another station approved it meanwhile). Closing with unsaved changes asks first.
class StockDocumentWindow : public QDialog {
    Q_OBJECT
public:
    ~StockDocumentWindow() override;

    // How the batch-add window is shown; tests answer it without a modal loop.
    std::function<bool(TfrmPiLiangTianJiaMingXi&)> runBatchAdd;

    bool isNew() const { return documentId_ <= 0; }
    int documentId() const { return documentId_; }
    bool isApproved() const { return approved_; }
    bool hasUnsavedChanges() const { return dirty_; }
    const QList<StockLine>& lineRows() const;
    DocumentStatusBar& status() { return *status_; }

    // The window's actions, as the buttons run them.
    void btnNewClick();
    void loadCurrent();  // the list cursor's row
    void btnModifyClick();
    bool btnSaveClick();
    void btnPriorClick();
    void btnNextClick();
    void btnAddLinesClick();
    void btnDeleteLineClick();
    void btnDeleteAllClick();
    void btnPrintClick();

    QDateEdit* dtpDate = nullptr;
    QComboBox* cbDirection = nullptr;
    QComboBox* cbHandler = nullptr;
    QLineEdit* edtPaperNo = nullptr;
    QLineEdit* edtRemark = nullptr;
    QLabel* lblNo = nullptr;
    ApprovedStamp* stamp = nullptr;
    QTableView* grdLines = nullptr;
    GridFooter* footer = nullptr;
    QPushButton *btnNew = nullptr, *btnModify = nullptr, *btnSave = nullptr, *btnPrior = nullptr,
                *btnNext = nullptr, *btnPrint = nullptr, *btnReturn = nullptr;
    QPushButton *btnAddLines = nullptr, *btnDeleteLine = nullptr, *btnDeleteAll = nullptr;

protected:
    // What sets one kind of document apart.
    struct Kind {
        StockDocumentKind kind;
        QString caption;       // window caption, "调拨单"
        QString title;         // large title over the header
        QString reportNo;      // stored design of the printout
        QStringList directions;  // direction 1 first, then -1
        bool skipEmptyHandlers = false;
        bool withDeleteAll = false;    // "&L全部删除"
        bool purgeOnClose = false;     // allocation rows of lines that are gone
    };
    StockDocumentWindow(TSysset& sys, DocumentListCursor& cursor, ReportEngine* engine,
                        QString venueName, Kind kind, QWidget* parent);

    // Lays the window out once the specialisation made its own header fields: `header` holds
    // every field; `holderFields` are enabled and disabled with the common ones; `enterMoves`
    // say where Enter moves the focus; `afterSave` are buttons placed right after "&S保存".
    // Then opens it as a new window opens (business date, handlers, empty lines).
    static std::pair<QWidget*, QWidget*> EnterMove(QWidget* from, QWidget* to) { return {from, to}; }
    void finishSetup(QGridLayout* header, QList<QWidget*> holderFields,
                     QList<std::pair<QWidget*, QWidget*>> enterMoves, QList<QPushButton*> afterSave);

    // The specialisations.
    virtual void clearHolder() = 0;  // "&A.新增"
    virtual void showHolder(const StockDocumentRow& row) = 0;
    // The holder part of the header; false after showing why there is none.
    virtual bool readHolder(StockDocumentHeader* header) = 0;
    // The warnings shown before a save, which do not stop it; `checkId` is the document to
    // leave out of stock figures (-1 while new). Throws DbError.
    virtual QStringList saveWarnings(const StockDocumentHeader& header, int checkId) = 0;
    // The holder the batch-add window lists; false after showing why there is none.
    virtual bool batchAddHolder(QString* code, HolderKind* kind, QString* name) = 0;
    // Appends the chosen rows as lines; answers what the operator should be told.
    virtual QStringList addChosenRows(TfrmPiLiangTianJiaMingXi& picker) = 0;
    // Writes a line whose quantity or remark was typed in the grid.
    virtual void writeEditedLine(StockLine edited, Money before) = 0;
    // State hooks after the common part of each action.
    virtual void afterNew() {}
    virtual void afterLoad(const StockDocumentRow&) {}
    virtual void afterModify() {}
    virtual void afterSave() {}

    // Runs a change that writes: a database failure is reported the station's way, a refusal
    // because the document was approved elsewhere turns the window read-only. False on
    // either.
    bool post(const std::function<void()>& change);
    // Shows "单据已审核,不能修改!" and answers true when the document is approved.
    bool refuseIfApproved();
    // Shows the approval state: an approved document's commands off, the grid read-only.
    void setApproved(bool approved);
    void markDirty();
    void showNotes(const QStringList& notes);
    void refreshLines();
    void refreshFooter();
    StockLineSet& lines();
    StockDocumentHeader header();

    TSysset& sys_;
    DocumentListCursor& cursor_;
    Kind kind_;
    int documentId_ = 0;
    bool approved_ = false;
    bool loading_ = false;  // fields set by the window itself are not changes

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHeaderEnabled(bool enabled);
    void showLines(StockLineSet* lines);
    bool commitLine(const StockLine& edited);

    ReportEngine* engine_;
    QString venueName_;
    QDateTime started_;
    bool dirty_ = false;
    std::unique_ptr<MemoryLineSet> memoryLines_;
    std::unique_ptr<SavedDocumentLines> savedLines_;
    StockLinesModel* model_ = nullptr;
    std::unique_ptr<DocumentStatusBar> status_;
    QList<QWidget*> headerFields_;
    QList<std::pair<QWidget*, QWidget*>> enterMoves_;
};

}  // namespace servora
