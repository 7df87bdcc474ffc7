#include "admin/doctorlock.h"

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora::admin {

DoctorLine CheckWriteLock(TSysset& sys) {
    const QString check = u"write lock"_s;
    DbConnection& db = sys.venueDb;
    if (!db.isOpen()) return {false, check, u"not checked: no database"_s, u"mend the database first"_s};
    try {
        // SQLite takes its write lock at the transaction's start (BEGIN IMMEDIATE, 1 s busy
        // wait); SQL Server locks the counters' rows for the update (SET LOCK_TIMEOUT 1000).
        Transaction tx(db);
        if (db.dialect().isSqlServer())
            SqlQuery(db, u"Update AutoSerialNo Set ASN_NO=ASN_NO"_s).exec();
        // Going out of scope rolls back: nothing is written.
    } catch (const DbError& e) {
        if (e.fault() == DbFault::Busy)
            return {false, check, QString::fromUtf16(kVenueLockedText),
                    db.dialect().isSqlServer()
                        ? u"find the session holding locks on AutoSerialNo (sp_who2, sys.dm_tran_locks) and end it"_s
                        : u"find the program holding the file (fuser %1) and close it; the station prints nothing "
                          u"while it holds the lock"_s.arg(sys.EmbeddedDbPath)};
        return {false, check, u"a short write failed: "_s + e.text(),
                u"let the station's login write to the venue database"_s};
    }
    return {true, check, u"a short write begins and rolls back at once"_s, {}};
}

}  // namespace servora::admin
