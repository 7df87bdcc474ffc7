#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace servora {

class ReportEngine;
class TSysset;

// One stored layout assigned to a program module.
struct ReportListRow {
    QString RD_No;
    QString RD_Name;
    QVariant RD_DesignData;  // NULL when the layout has no design bytes
    bool hasDesign() const { return !RD_DesignData.isNull() && RD_DesignData.isValid(); }
};

// The report printing window's logic: the layouts of one module, previewed or printed with
// the six report variables that say who prints, where and for which business day.
class NPrintReport {
public:
    // `venueName` is the decoded venue name of the client information.
    NPrintReport(TSysset& sys, ReportEngine& engine, QString venueName);

    // Lists the module's layouts, one row per assignment. Throws DbError.
    void ShowReportList(const QString& module);
    const QList<ReportListRow>& rows() const { return rows_; }

    // Resets the engine, loads the row's design and sets "rmReportName", "rmCurClerkName",
    // "rmCurClerkNo", "rmUserName", "rmSysDate", "rmPrintPointNo" in that order. False, and
    // nothing done, for a row without design bytes.
    bool PrepareReport(int row);

    // Prints the row's report at once on the engine's printer, without a dialog. A report
    // that cannot print is explained through ShowPrompt. False when nothing was printed.
    bool PrintReport(int row);

private:
    TSysset& sys_;
    ReportEngine& engine_;
    QString venueName_;
    QList<ReportListRow> rows_;
};

}  // namespace servora
