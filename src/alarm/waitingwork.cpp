#include "alarm/waitingwork.h"

#include "dispatch/dispatchstatements.h"
#include "dispatch/pointstatus.h"
#include "link/dbhelpers.h"
#include "link/query.h"
#include "link/sysset.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

WaitingWork ReadWaitingWork(TSysset& sys, const QStringList& printerNos) {
    WaitingWork work;
    if (printerNos.isEmpty()) return work;
    const SqlDialect dialect = sys.acOkSys.dialect();
    const DispatchStatements statements(DispatchMode::fromSettings(sys), printerNos,
                                        sys.TransFoodLocate, dialect);
    // The same count `servora-admin status` reports for the point.
    const SqlPart part = PointStatusStatements::pending(statements);
    SqlQuery q(sys.acOkSys, part.text);
    part.bindTo(q);
    q.exec();
    if (q.next()) {
        work.rows = VariantToInt(q.value(u"PendingRows"_s), u"PendingRows"_s);
        work.groups = VariantToInt(q.value(u"InputGroups"_s), u"InputGroups"_s) +
                      VariantToInt(q.value(u"LoneItems"_s), u"LoneItems"_s);
        work.oldestInput = DateTimeFromVariant(q.value(u"OldestInput"_s));
    }
    q.finish();
    // Entry times are the waiters' terminals', near the database's clock, not the station's.
    work.countedAt = ServerNow(sys);
    return work;
}

}  // namespace servora
