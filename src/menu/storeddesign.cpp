/*
 * Reads a stored layout by its number and hands its design bytes to the report engine.
 */
#include "menu/storeddesign.h"

#include "link/db/query.h"
#include "platform/report/reportengine.h"

using namespace Qt::StringLiterals;

namespace servora {

std::optional<StoredDesignRow> ReadStoredDesign(DbConnection& db, const QString& number) {
    SqlQuery q(db, u"Select * from Sys_ReportDesign  Where RD_No=?"_s);
    q.bind(number).exec();
    // An unknown number gives nullopt rather than an empty row.
    if (!q.next()) return std::nullopt;
    StoredDesignRow row{q.text(u"RD_No"_s), q.text(u"RD_Name"_s), q.value(u"RD_DesignData"_s)};
    q.finish();
    return row;
}

bool LoadStoredDesign(ReportEngine& engine, const StoredDesignRow& row) {
    if (!row.hasDesign()) return false;
    // A layout with an empty RD_Name is loaded under its RD_No instead.
    LoadReportDesign(engine, row.RD_DesignData, row.RD_Name.isEmpty() ? row.RD_No : row.RD_Name);
    return true;
}

}  // namespace servora
