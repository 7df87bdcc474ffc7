#include "menu/reportprinting.h"

#include "link/dberror.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/prompter.h"
#include "platform/report/reportengine.h"
#include "platform/report/reporterror.h"

using namespace Qt::StringLiterals;

namespace servora {

NPrintReport::NPrintReport(TSysset& sys, ReportEngine& engine, QString venueName)
    : sys_(sys), engine_(engine), venueName_(std::move(venueName)) {}

void NPrintReport::ShowReportList(const QString& module) {
    rows_.clear();
    SqlQuery q(sys_.acOkSys,
               u"Select RD.RD_No,RD.RD_Name,RD.RD_DesignData  From Sys_ReportDesign RD,Sys_ModuleReports SMR "
               u"Where RD.RD_No=SMR.RD_No And SMR.SM_No=?"_s);
    q.bind(module).exec();
    while (q.next())
        rows_.append({q.text(u"RD_No"_s), q.text(u"RD_Name"_s), q.value(u"RD_DesignData"_s)});
}

QString NPrintReport::refusal(int row) const {
    if (row < 0 || row >= rows_.size()) return u"请选择报表"_s;
    if (!rows_.at(row).hasDesign()) return u"报表\""_s + rows_.at(row).RD_Name + u"\"还没有设计内容"_s;
    return {};
}

bool NPrintReport::PrepareReport(int row) {
    if (row < 0 || row >= rows_.size() || !rows_.at(row).hasDesign()) return false;
    const StoredDesignRow& r = rows_.at(row);
    engine_.clear();
    LoadStoredDesign(engine_, r);
    engine_.clearVariables();
    engine_.defineVariable(u"rmReportName"_s, r.RD_Name);
    engine_.defineVariable(u"rmCurClerkName"_s, sys_.CurClerkName);
    engine_.defineVariable(u"rmCurClerkNo"_s, sys_.CurClerkNo);
    engine_.defineVariable(u"rmUserName"_s, venueName_);
    engine_.defineVariable(u"rmSysDate"_s, BusinessDate(sys_));
    engine_.defineVariable(u"rmPrintPointNo"_s, sys_.PrintPointNo);
    return true;
}

bool NPrintReport::PrintReport(int row) {
    if (!PrepareReport(row)) return false;
    try {
        engine_.print();
        return true;
    } catch (const ReportError& e) {
        sys_.prompter().ShowPrompt(e.text());
    } catch (const DbError& e) {
        sys_.prompter().ShowPrompt(u"报表\""_s + rows_.at(row).RD_Name + u"\"读取数据失败: "_s + e.text());
    }
    return false;
}

}  // namespace servora
