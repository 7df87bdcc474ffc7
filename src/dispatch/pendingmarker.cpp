/*
 * Counts the Folio rows that still have the mode's pending column at 0, and takes their highest
 * F_ID, within the statements' row filter. ReadPendingMarker answers nullopt when SafeOpen fails
 * or no row comes back. Otherwise it reads both values and finishes the query.
 */
#include "dispatch/pendingmarker.h"

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

SqlPart PendingMarkerStatement(const DispatchStatements& statements) {
    SqlPart part(u"Select Max(F_ID) HighestID, Count(*) PendingRows From Folio"_s +
                 statements.dialect().nolock() + u" Where ("_s + PendingColumn(statements.mode()) +
                 u"=0)"_s);
    part += statements.rowFilter();
    return part;
}

std::optional<PendingMarker> ReadPendingMarker(TSysset& sys, const DispatchStatements& statements) {
    const SqlPart statement = PendingMarkerStatement(statements);
    SqlQuery q(sys.venueDb, statement.text);
    statement.bindTo(q);
    if (!SafeOpen(sys, q) || !q.next()) return std::nullopt;
    PendingMarker marker;
    marker.highestId = q.value(u"HighestID"_s).toLongLong();  // NULL (nothing pending) is 0
    marker.pendingRows = q.value(u"PendingRows"_s).toLongLong();
    q.finish();
    return marker;
}

}  // namespace servora
