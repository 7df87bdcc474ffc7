#pragma once

#include <QDialog>

#include "menu/reportprinting.h"
#include "menu/ui/reportparameterchooser.h"
#include "platform/core/tapguard.h"

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace servora {

class ReportEngine;
class TSysset;

// "报表打印": the layouts of one module in a one-column list, previewed or printed. A
// design that needs a value the operator chooses (a stock document) asks for it first; one
// this window cannot fill says so under the list as soon as it is chosen.
class TfrmNPrintReport : public QDialog {
public:
    TfrmNPrintReport(TSysset& sys, ReportEngine& engine, const QString& venueName,
                     QWidget* parent = nullptr);

    // The pickers for design parameters; without one, a design with parameters is refused.
    void setParameterChooser(ReportParameterChooser chooser);

    // Fills the list with the module's layouts. Throws DbError.
    void ShowReportList(const QString& module);

    QTableView* grdReports() const { return grdReports_; }
    QPushButton* btnPreview() const { return btnPreview_; }
    QPushButton* btnPrint() const { return btnPrint_; }
    QPushButton* btnClose() const { return btnClose_; }
    QLabel* doneLabel() const { return lblDone_; }  // "已打印: " + the report printed last
    QLabel* noteLabel() const { return lblNote_; }  // why the chosen report cannot print here

    void btnPreviewClick();
    void btnPrintClick();

private:
    int currentRow() const;
    void showNote();
    // The values the row's design needs, chosen by the operator; nothing when one was not.
    std::optional<ReportParameterValues> chooseParameters(int row);

    TSysset& sys_;
    ReportEngine& engine_;
    NPrintReport logic_;
    QStandardItemModel* model_;
    QTableView* grdReports_;
    QPushButton* btnPreview_;
    QPushButton* btnPrint_;
    QPushButton* btnClose_;
    QLabel* lblDone_ = nullptr;
    QLabel* lblNote_ = nullptr;
    ReportParameterChooser chooser_;
    TapGuard tapGuard_;
};

}  // namespace servora
