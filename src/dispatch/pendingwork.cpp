/*
 * Runs the shared pending statement on the given connection and turns its one aggregate row into a
 * PendingWork; with no row the zero counts and invalid time stand.
 */
#include "dispatch/pendingwork.h"

#include "dispatch/pointstatus.h"
#include "link/db/query.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

PendingWork ReadPendingWork(DbConnection& db, const DispatchStatements& statements) {
    PendingWork work;
    const SqlPart part = PointStatusStatements::pending(statements);
    SqlQuery q(db, part.text);
    part.bindTo(q);
    q.exec();
    if (q.next()) {
        work.rows = VariantToInt(q.value(u"PendingRows"_s), u"PendingRows"_s);
        // Count(Distinct) skips null groups, so items without an input group are added back from
        // LoneItems: 3 groups plus 2 lone items give 5.
        work.groups = VariantToInt(q.value(u"InputGroups"_s), u"InputGroups"_s) +
                      VariantToInt(q.value(u"LoneItems"_s), u"LoneItems"_s);
        work.oldestInput = DateTimeFromVariant(q.value(u"OldestInput"_s));
    }
    q.finish();
    return work;
}

}  // namespace servora
