/*
 * Queries ChangeRoomList for the given day, binding the date as yyyy-MM-dd text and ordering by
 * descending CRL_ID; when SafeOpen reports a failure the caller gets an empty list.
 */
#include "returns/roomchanges.h"

#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

QList<QSqlRecord> LoadRoomChanges(TSysset& sys, const QDate& businessDate) {
    SqlQuery q(sys.venueDb, u"Select * from ChangeRoomList  Where CRL_Date=? Order By CRL_ID DESC"_s);
    q.bind(businessDate.toString(u"yyyy-MM-dd"_s));
    if (!SafeOpen(sys, q)) return {};
    return q.fetchAll();
}

}  // namespace servora
