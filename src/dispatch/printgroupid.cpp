/*
 * Hands out print group numbers per key from the AutoSerialNo_PrintID table. drawNumber increments
 * the key's row, or inserts it at 1, and reads the value back, all in one transaction.
 * DrawPrintGroupID skips empty keys. GetPrintGroupID wraps it and turns any error into 0 plus an
 * error-file line.
 */
#include "dispatch/printgroupid.h"

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;

namespace servora {

QString PrintGroupCounterKey(const QString& printPointNo, const QString& businessDate) {
    // Point "01" with business date text D gives "PRINTGROUPID01" followed by D; without a date
    // the key, and so its counter, never changes.
    return u"PRINTGROUPID"_s + printPointNo + businessDate;
}

namespace {

int drawNumber(DbConnection& db, const QString& key) {
    // On SQL Server the update keeps its lock on the key range until the commit, so a new
    // key cannot be inserted twice; SQLite's transaction takes the write lock at once.
    const QString hint = db.dialect().isSqlServer() ? u" with(ROWLOCK, HOLDLOCK)"_s : QString();
    Transaction tx(db);
    SqlQuery update(db, u"update AutoSerialNo_PrintID"_s + hint +
                            u" set ASN_NO=ASN_NO+1 where ASN_TYPE=:type"_s);
    update.bind(u":type"_s, key).exec();
    // When no row was updated the key is new and starts at 1. The update's held lock, or SQLite's
    // write lock, keeps a second station from inserting the same key meanwhile.
    if (update.numRowsAffected() == 0) {
        SqlQuery insert(db, u"insert into AutoSerialNo_PrintID (ASN_NO,ASN_TYPE) values (1,:type)"_s);
        insert.bind(u":type"_s, key).exec();
    }
    // The read-back happens inside the transaction, so it returns the value this station's own
    // increment or insert left.
    SqlQuery select(db, u"select  ASN_NO from AutoSerialNo_PrintID"_s + db.dialect().rowlock() +
                            u" where ASN_TYPE=:type"_s);
    select.bind(u":type"_s, key).exec();
    if (!select.next()) throw DbError(u"计数器没有返回号码"_s, false, select.sql());
    const int number = select.toInt(u"ASN_NO"_s);
    // The select is finished before the commit so nothing is still reading when the transaction
    // ends.
    select.finish();
    tx.commit();
    return number;
}

}  // namespace

int DrawPrintGroupID(TSysset& sys, const QString& key) {
    return key.isEmpty() ? 0 : drawNumber(sys.venueDb, key);
}

int GetPrintGroupID(TSysset& sys, const QString& key, bool* metLock) {
    if (metLock) *metLock = false;
    if (key.isEmpty()) return 0;
    try {
        return DrawPrintGroupID(sys, key);
    } catch (const DbError& e) {
        // Only a Busy fault sets metLock; other DbErrors and std::exceptions leave it false.
        if (metLock) *metLock = e.fault() == DbFault::Busy;
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"GetPrintGroupID Error:"_s, e.text());
    } catch (const std::exception& e) {
        AppendErrorLine(sys.LogDir, sys.clock().now(), u"GetPrintGroupID Error:"_s,
                        QString::fromUtf8(e.what()));
    }
    // Drawn numbers start at 1, so 0 marks an empty key or a failed draw.
    return 0;
}

}  // namespace servora
