#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "speed/speedexport.h"
#include "speed/speedgroup.h"

class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace servora {

class ReportEngine;
class TSysset;

// What the window asks of the world beyond the venue database and the log files.
struct SpeedWindowSeams {
    std::function<QString(QWidget* parent)> chooseExportFile;  // "" = cancelled
    // Shows the prepared report (the engine holds the design and the figures).
    std::function<void(ReportEngine& engine, QWidget* parent)> printPreview;
};

// "出品时效": how fast the print points served on a business day or a period. Per print
// point and hour the groups, items and waits (order -> ticket: median, 90th percentile,
// longest; ticket -> runner where runners confirm), a bar chart of the hourly median and
// 90th percentile against the target line, the 20 slowest groups (a tap shows a group's
// items), export to a spreadsheet and a printout through the report engine. Days the
// station's log does not cover come from the venue's minute times and say so.
class TfrmSpeed final : public QDialog {
    Q_OBJECT
public:
    TfrmSpeed(TSysset& sys, QStringList logFiles, int targetSeconds, ReportEngine* engine, SpeedWindowSeams seams,
              QWidget* parent = nullptr);

    void btnQueryClick();   // "&Q.查询"
    void btnExportClick();  // "导出Excel"
    void btnPrintClick();   // "&P.打印"
    void showSlowGroup(int row);

    const SpeedSummary& summary() const { return summary_; }
    const SpeedPeriod& period() const { return period_; }

    QRadioButton* rbDay = nullptr;
    QRadioButton* rbRange = nullptr;
    QDateEdit* edtDay = nullptr;
    QDateEdit* edtFrom = nullptr;
    QDateEdit* edtTo = nullptr;
    QComboBox* cbPoint = nullptr;
    QPushButton* btnQuery = nullptr;
    QTableWidget* tblHours = nullptr;
    QChartView* chartView = nullptr;
    QTableWidget* tblSlow = nullptr;
    QListWidget* lstItems = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnExport = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void loadPoints();
    void showHours();
    void showChart(const QList<SpeedGroup>& groups);
    void showSlowest();

    TSysset& sys_;
    QStringList logFiles_;
    int targetSeconds_;
    ReportEngine* engine_;
    SpeedWindowSeams seams_;
    SpeedSummary summary_;
    SpeedPeriod period_;
};

// The station's seams: a file dialog, the report preview.
SpeedWindowSeams StationSpeedSeams(TSysset& sys);

// Opens the window over the station's own log file and the other logs of its folder;
// `engine` prints (nullptr: the station has no report printer, printing is off).
void OpenSpeedWindow(TSysset& sys, const QString& logFile, int targetSeconds, ReportEngine* engine, QWidget* parent);

}  // namespace servora
