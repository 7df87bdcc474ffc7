#include "inventory/billnumber.h"

#include "link/db/connection.h"
#include "link/db/dberror.h"
#include "link/db/dbhelpers.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

QString StockBillCounterKey(const QString& prefix, const QString& date) {
    QString compact = date;
    compact.remove(u'-');
    return prefix + compact;
}

namespace {

// Raises the key's counter and answers the new count. On SQL Server the update keeps its
// lock on the key until the commit, so a new key cannot be inserted twice; the embedded
// database's transaction takes the write lock at once.
int raiseCounter(DbConnection& db, const QString& key, const QString& date) {
    const QString hint = db.dialect().isSqlServer() ? u" with(ROWLOCK, HOLDLOCK)"_s : QString();
    Transaction tx(db);
    SqlQuery update(db, u"Update MasterAndBillNo"_s + hint +
                            u" Set MB_No=MB_No+1 Where MB_Type=:type"_s);
    update.bind(u":type"_s, key).exec();
    if (update.numRowsAffected() == 0) {
        SqlQuery insert(db, u"Insert Into MasterAndBillNo (MB_Type,MB_No,MB_Date) "
                            u"Values (:type,1,:date)"_s);
        insert.bind(u":type"_s, key).bind(u":date"_s, date).exec();
    }
    SqlQuery select(db, u"Select MB_No from MasterAndBillNo"_s + db.dialect().rowlock() +
                            u" Where MB_Type=:type"_s);
    select.bind(u":type"_s, key).exec();
    if (!select.next()) throw DbError(u"单据计数器没有返回号码"_s, false, select.sql());
    const int number = select.toInt(u"MB_No"_s);
    select.finish();
    tx.commit();
    return number;
}

}  // namespace

QString GetStockBillNo(TSysset& sys, const QString& prefix, const QString& date) {
    if (date.isEmpty()) return {};
    if (!sys.venueDb.isOpen()) return {};
    const QString key = StockBillCounterKey(prefix, date);
    int number = 0;
    if (!SafePost(sys, [&] { number = raiseCounter(sys.venueDb, key, date); })) return {};
    return key + QString::number(number).rightJustified(3, u'0');
}

}  // namespace servora
