/*
 * Counts the waiting work for a print point's printers in one aggregate query that joins rooms,
 * their masters and folio rows, narrowed by the dispatch statements' pending, row and location
 * conditions. The result gives the pending rows, the groups they form and the oldest input time.
 */
#include "shell/alarm/waitingwork.h"

#include "board/roomstate.h"
#include "dispatch/dispatchstatements.h"
#include "link/query.h"
#include "link/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

WaitingWork ReadWaitingWork(TSysset& sys, const QStringList& printerNos) {
    WaitingWork work;
    // With no printers it returns the default-constructed work and never touches the database.
    if (printerNos.isEmpty()) return work;
    const SqlDialect dialect = sys.acOkSys.dialect();
    const DispatchStatements statements(DispatchMode::fromSettings(sys), printerNos,
                                        sys.TransFoodLocate, dialect);
    const QString nl = dialect.nolock();
    SqlPart part(u"Select Count(F.F_ID) PendingRows, Count(Distinct F.F_InputGroupID) InputGroups,"
                 u" Sum(Case When F.F_InputGroupID Is Null Then 1 Else 0 End) LoneItems,"
                 u" Min(F.F_InputTime) OldestInput"
                 u" From OK_Room R"_s + nl + u" INNER JOIN Master MT"_s + nl +
                 u" ON R.R_No=MT.R_No INNER JOIN Folio F"_s + nl +
                 u" ON MT.MT_ID=F.MT_ID Where (F_Flag<>'P')"_s + statements.pendingCondition(true));
    part += statements.rowFilter();
    part += statements.locationFilter();
    SqlQuery q(sys.acOkSys, part.text);
    part.bindTo(q);
    q.exec();
    // When the query yields no row, the work stays at its defaults.
    if (q.next()) {
        work.rows = VariantToInt(q.value(u"PendingRows"_s), u"PendingRows"_s);
        // Each distinct input group counts once and each ungrouped row counts alone, since
        // Count(Distinct) skips nulls. Example: rows in group A (3), group B (1) and one ungrouped
        // row give 2 + 1 = 3 groups from 5 rows.
        work.groups = VariantToInt(q.value(u"InputGroups"_s), u"InputGroups"_s) +
                      VariantToInt(q.value(u"LoneItems"_s), u"LoneItems"_s);
        work.oldestInput = DateTimeFromVariant(q.value(u"OldestInput"_s));
    }
    q.finish();
    return work;
}

}  // namespace servora
