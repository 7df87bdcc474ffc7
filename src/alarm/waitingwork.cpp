#include "alarm/waitingwork.h"

#include "dispatch/dispatchstatements.h"
#include "dispatch/pendingwork.h"
#include "link/db/dbhelpers.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

WaitingWork ReadWaitingWork(TSysset& sys, const QStringList& printerNos) {
    WaitingWork work;
    if (printerNos.isEmpty()) return work;
    // The same count the dispatch engine and `servora-admin status` make for the point.
    const DispatchStatements statements(DispatchMode::fromSettings(sys), printerNos,
                                        sys.TransFoodLocate, sys.venueDb.dialect());
    const PendingWork pending = ReadPendingWork(sys.venueDb, statements);
    work.groups = pending.groups;
    work.rows = pending.rows;
    work.oldestInput = pending.oldestInput;
    // Entry times are the waiters' terminals', near the database's clock, not the station's.
    work.countedAt = ServerNow(sys);
    return work;
}

}  // namespace servora
