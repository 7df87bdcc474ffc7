#pragma once

#include <QDialog>

#include "menu/reportprinting.h"
#include "platform/core/tapguard.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace servora {

class ReportEngine;
class TSysset;

// "报表打印": the layouts of one module in a one-column list, previewed or printed.
class TfrmNPrintReport : public QDialog {
public:
    TfrmNPrintReport(TSysset& sys, ReportEngine& engine, const QString& venueName,
                     QWidget* parent = nullptr);

    // Fills the list with the module's layouts. Throws DbError.
    void ShowReportList(const QString& module);

    QTableView* grdReports() const { return grdReports_; }
    QPushButton* btnPreview() const { return btnPreview_; }
    QPushButton* btnPrint() const { return btnPrint_; }
    QPushButton* btnClose() const { return btnClose_; }
    QLabel* doneLabel() const { return lblDone_; }  // "已打印: " + the report printed last

    void btnPreviewClick();
    void btnPrintClick();

private:
    int currentRow() const;

    TSysset& sys_;
    ReportEngine& engine_;
    NPrintReport logic_;
    QStandardItemModel* model_;
    QTableView* grdReports_;
    QPushButton* btnPreview_;
    QPushButton* btnPrint_;
    QPushButton* btnClose_;
    QLabel* lblDone_ = nullptr;
    TapGuard tapGuard_;
};

}  // namespace servora
