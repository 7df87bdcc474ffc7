/*
 * Two dispatch checks for doctor. One asks whether the state folder can hold the journal; the
 * other asks whether print points would print the same orders. The overlap check reads the venue
 * database and needs it open.
 */
#include "admin/doctordispatch.h"

#include "dispatch/printpointoverlap.h"
#include "dispatch/statefolder.h"
#include "link/db/dberror.h"
#include "link/db/sysset.h"
#include "startup/stationconfig.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

DoctorLine CheckStateFolder(const TSysset& sys) {
    const QString check = u"state folder"_s;
    if (sys.StateDir.trimmed().isEmpty())
        return {true, check, u"StateDir not set: the journal is kept in the log folder"_s, {}};
    const QString problem = StateFolderProblem(sys.StateDir);
    if (problem.isEmpty()) return {true, check, sys.StateDir, {}};
    return {false, check, problem,
            u"create the folder and give the station's user write access to it, or set [Station] "
            u"StateDir to one that is"_s};
}

QList<DoctorLine> CheckPrintPointOverlaps(TSysset& sys, const QString& printPoint) {
    const QString check = u"print point printers"_s;
    // Without an open database the check fails instead of passing silently, and points to the
    // database line.
    if (!sys.venueDb.isOpen()) return {{false, check, u"not checked: no database"_s, u"mend the database first"_s}};
    QList<DoctorLine> lines;
    try {
        // The venue's hall pay mode decides which column each print point marks.
        LoadSystemParams(sys);
        const QStringList warnings =
            PrintPointOverlapWarnings(ReadPrintPointPrinters(sys, sys.HallPayMode), printPoint);
        for (const QString& warning : warnings)
            lines.append(DoctorLine{false, check, warning,
                          u"give each print point printer numbers of its own (PFS_SetCode) in the "
                          u"venue's back office"_s});
    } catch (const DbError& e) {
        // A DbError on any read drops the findings gathered so far and answers a single failing
        // line.
        return {{false, check, e.text(), u"the database is not a venue database: servora-admin schema init"_s}};
    }
    if (lines.isEmpty()) lines.append(DoctorLine{true, check, u"no two print points print the same orders"_s, {}});
    return lines;
}

}  // namespace servora::admin
