/*
 * Looks up a stored report design by number and loads it into the engine under its stored name, or
 * under the number when the name is blank. It then defines the variables a printed stock document
 * uses, passing the document id as text.
 */
#include "inventory/documentreport.h"

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

bool PrepareStockDocumentReport(TSysset& sys, ReportEngine& engine, const QString& designNo,
                                const QString& venueName, int documentId) {
    SqlQuery q(sys.venueDb, u"Select * from Sys_ReportDesign Where RD_No=?"_s);
    q.bind(designNo).exec();
    if (!q.next()) return false;
    const QVariant design = q.value(u"RD_DesignData"_s);
    const QString name = q.text(u"RD_Name"_s);
    q.finish();
    // A design column that is null or invalid counts as missing, and the function returns before
    // the engine is cleared.
    if (design.isNull() || !design.isValid()) return false;
    engine.clear();
    LoadReportDesign(engine, design, name.isEmpty() ? designNo : name);
    engine.defineVariable(u"rmReportName"_s, name);
    engine.defineVariable(u"rmCurClerkName"_s, sys.CurClerkName);
    engine.defineVariable(u"rmUserName"_s, venueName);
    engine.defineVariable(u"rmSysDate"_s, BusinessDate(sys));
    engine.defineVariable(u"rmDanJuID"_s, QString::number(documentId));
    return true;
}

}  // namespace servora
