#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

#include "menu/storeddesign.h"

namespace servora {

class ReportEngine;
class TSysset;

// A value a design needs beyond the six variables, given by the operator: its parameter
// name and value.
using ReportParameterValues = QList<std::pair<QString, QVariant>>;

// The report printing window's logic: the layouts of one module, previewed or printed with
// the six report variables that say who prints, where and for which business day, and
// any parameter the design's statements need beyond them (a stock document's number,
// chosen by the operator).
class NPrintReport {
public:
    // Whether the window can ask the operator for `parameter` of design `designNo`.
    using ParameterSupply = std::function<bool(const QString& designNo, const QString& parameter)>;

    // `venueName` is the decoded venue name of the client information.
    NPrintReport(TSysset& sys, ReportEngine& engine, QString venueName);

    void setParameterSupply(ParameterSupply supply) { supply_ = std::move(supply); }

    // Lists the module's layouts, one row per assignment. Throws DbError.
    void ShowReportList(const QString& module);
    const QList<StoredDesignRow>& rows() const { return rows_; }

    // Why the row cannot be previewed or printed, for the operator: "请选择报表" when none is
    // chosen, a note when its design is empty, a note naming what the design needs and
    // this window cannot give (a dataset only the dispatch hands over, a parameter
    // nobody here can choose); empty when it can.
    QString refusal(int row) const;

    // The parameters of the row's design that the operator is asked for before a preview
    // or print, in the order its statements use them.
    QStringList parametersToAsk(int row) const;

    // Resets the engine, loads the row's design and sets "rmReportName", "rmCurClerkName",
    // "rmCurClerkNo", "rmUserName", "rmSysDate", "rmPrintPointNo" in that order, then the
    // parameters given. False, and nothing done, for a row without design bytes.
    bool PrepareReport(int row, const ReportParameterValues& parameters = {});

    // Prints the row's report at once on the engine's printer, without a dialog. A report
    // that cannot print is explained through ShowPrompt. False when nothing was printed.
    bool PrintReport(int row, const ReportParameterValues& parameters = {});

private:
    TSysset& sys_;
    ReportEngine& engine_;
    QString venueName_;
    QList<StoredDesignRow> rows_;
    ParameterSupply supply_;
};

}  // namespace servora
