#pragma once

#include <QList>
#include <QString>

#include "menu/storeddesign.h"

namespace servora {

class ReportEngine;
class TSysset;

// The report printing window's logic: the layouts of one module, previewed or printed with
// the six report variables that say who prints, where and for which business day.
class NPrintReport {
public:
    // `venueName` is the decoded venue name of the client information.
    NPrintReport(TSysset& sys, ReportEngine& engine, QString venueName);

    // Lists the module's layouts, one row per assignment. Throws DbError.
    void ShowReportList(const QString& module);
    const QList<StoredDesignRow>& rows() const { return rows_; }

    // Why the row cannot be previewed or printed, for the operator: "请选择报表" when none is
    // chosen, a note when its design is empty; empty when it can.
    QString refusal(int row) const;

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
    QList<StoredDesignRow> rows_;
};

}  // namespace servora
