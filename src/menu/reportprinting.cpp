/*
 * Lists the report designs attached to a module and prints one of them through the report engine.
 * refusal and parametersToAsk read what a stored design needs and decide whether this window can
 * print it. The needs checked are datasets handed over by a program, statement variables and
 * parameters. PrepareReport loads the design and defines the six window variables plus the
 * caller's parameter values. PrintReport then prints and turns report and database errors into a
 * prompt.
 */
#include "menu/reportprinting.h"

#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/prompter.h"
#include "platform/report/designenvelope.h"
#include "platform/report/designneeds.h"
#include "platform/report/reportdesign.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// The variables the window sets for every design.
const QStringList kWindowVariables{u"rmReportName"_s, u"rmCurClerkName"_s, u"rmCurClerkNo"_s,
                                   u"rmUserName"_s,   u"rmSysDate"_s,      u"rmPrintPointNo"_s};

// Names match case-insensitively, so RMSYSDATE counts as set by the window.
bool setByWindow(const QString& name) { return kWindowVariables.contains(name, Qt::CaseInsensitive); }

// What the stored design needs; nothing when it cannot be read (the engine says why then).
ReportDesignNeeds needsOf(const StoredDesignRow& row) {
    // A missing design, an empty or plain stream, or a design that fails to parse all give empty
    // needs, and refusal then raises nothing about them.
    if (!row.hasDesign()) return {};
    const QByteArray stream = UnpackStoredDesign(row.RD_DesignData.toByteArray());
    ReportDesign design;
    QString error;
    if (stream.isEmpty() || IsPlainDesignStream(stream) || !ParseReportDesign(stream, &design, &error)) return {};
    return DesignNeeds(design);
}

QString quotedName(const StoredDesignRow& row) { return u"报表\""_s + row.RD_Name + u'"'; }

}  // namespace

NPrintReport::NPrintReport(TSysset& sys, ReportEngine& engine, QString venueName)
    : sys_(sys), engine_(engine), venueName_(std::move(venueName)) {}

void NPrintReport::ShowReportList(const QString& module) {
    rows_.clear();
    SqlQuery q(sys_.venueDb,
               u"Select RD.RD_No,RD.RD_Name,RD.RD_DesignData  From Sys_ReportDesign RD,Sys_ModuleReports SMR "
               u"Where RD.RD_No=SMR.RD_No And SMR.SM_No=?"_s);
    q.bind(module).exec();
    while (q.next())
        rows_.append({q.text(u"RD_No"_s), q.text(u"RD_Name"_s), q.value(u"RD_DesignData"_s)});
}

// Answers why the row cannot be printed here, or empty when it can. The checks run in order: no
// row, no design, handed datasets, statement variables the window does not set, then parameters
// neither set by the window nor answered by supply_.
QString NPrintReport::refusal(int row) const {
    if (row < 0 || row >= rows_.size()) return u"请选择报表"_s;
    const StoredDesignRow& r = rows_.at(row);
    if (!r.hasDesign()) return quotedName(r) + u"还没有设计内容"_s;
    const ReportDesignNeeds needs = needsOf(r);
    const QString elsewhere = u"，只能从打印它的窗口打印，这里不能预览或打印。"_s;
    if (!needs.handedDatasets.isEmpty())
        return quotedName(r) + u"要用打印时由程序交给它的数据 ("_s + needs.handedDatasets.join(u", "_s) + u')' + elsewhere;
    for (const QString& name : needs.statementVariables)
        if (!setByWindow(name)) return quotedName(r) + u"要用程序交给它的语句 ("_s + name + u')' + elsewhere;
    for (const QString& name : needs.parameters)
        if (!setByWindow(name) && !(supply_ && supply_(r.RD_No, name)))
            return quotedName(r) + u"需要参数 "_s + name + u"，这里无从选择"_s + elsewhere;
    return {};
}

QStringList NPrintReport::parametersToAsk(int row) const {
    if (row < 0 || row >= rows_.size()) return {};
    QStringList asked;
    // Unlike refusal, supply_ is not consulted here: every parameter the window does not set is
    // listed.
    for (const QString& name : needsOf(rows_.at(row)).parameters)
        if (!setByWindow(name)) asked << name;
    return asked;
}

bool NPrintReport::PrepareReport(int row, const ReportParameterValues& parameters) {
    if (row < 0 || row >= rows_.size() || !rows_.at(row).hasDesign()) return false;
    const StoredDesignRow& r = rows_.at(row);
    // The engine and its variables are cleared before each preparation, so nothing from the
    // previous report carries over.
    engine_.clear();
    LoadStoredDesign(engine_, r);
    engine_.clearVariables();
    engine_.defineVariable(u"rmReportName"_s, r.RD_Name);
    engine_.defineVariable(u"rmCurClerkName"_s, sys_.CurClerkName);
    engine_.defineVariable(u"rmCurClerkNo"_s, sys_.CurClerkNo);
    engine_.defineVariable(u"rmUserName"_s, venueName_);
    engine_.defineVariable(u"rmSysDate"_s, BusinessDate(sys_));
    engine_.defineVariable(u"rmPrintPointNo"_s, sys_.PrintPointNo);
    // Caller parameters are defined after the window variables, so a parameter sharing one of
    // their names is defined last.
    for (const auto& [name, value] : parameters) engine_.defineVariable(name, value);
    return true;
}

bool NPrintReport::PrintReport(int row, const ReportParameterValues& parameters) {
    if (!PrepareReport(row, parameters)) return false;
    try {
        engine_.print();
        return true;
    } catch (const ReportError& e) {
        sys_.prompter().ShowPrompt(e.text());
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(u"报表\""_s + rows_.at(row).RD_Name + u"\"读取数据失败: "_s + e.text());
    }
    // Both caught cases answer false after the prompt; any other exception passes through.
    return false;
}

}  // namespace servora
