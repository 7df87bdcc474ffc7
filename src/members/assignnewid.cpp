/*
 * Draws the key a new row gets in a column. When the column is an identity column, which is
 * checked per backend through the system catalogs, it answers nothing and the database fills it
 * in. Otherwise it raises a counter row in AutoSerialNo named after the column and table, seeding
 * it from the table's current maximum on first use, and reads the new value back. On SQL Server
 * every step runs as one batch inside a transaction. On the embedded backend the update, the
 * optional insert and the select run as separate statements inside one Transaction.
 */
#include "members/assignnewid.h"

#include <stdexcept>

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// On SQL Server colstat=1 in syscolumns marks an identity column of the object named by table, so
// any matching row means identity.
bool isIdentity(DbConnection& db, const QString& table, const QString& column) {
    if (db.backend() == DbBackend::SqlServer) {
        SqlQuery q(db, u"select colstat,name from syscolumns where id=object_id(?) and colstat=1 and name=?"_s);
        q.bind(table).bind(column).exec();
        const bool found = q.next();
        q.finish();
        return found;
    }
    // SQLite: an INTEGER PRIMARY KEY of an AUTOINCREMENT table is the identity column.
    SqlQuery pk(db, SqlDialect::sqliteOnly(
                        u"select count(*) as n from pragma_table_info(?) where name=? collate nocase and pk=1"_s));
    pk.bind(table).bind(column).exec();
    // count(*) always yields one row, so next() is not checked; pk=1 selects the first primary-key
    // column, with the name matched case-insensitively.
    pk.next();
    const bool primary = pk.toInt(u"n"_s) > 0;
    pk.finish();
    if (!primary) return false;
    SqlQuery sql(db, SqlDialect::sqliteOnly(
                         u"select sql from sqlite_master where type='table' and name=? collate nocase"_s));
    sql.bind(table).exec();
    // The table's CREATE text is searched for the keyword; a table missing from sqlite_master
    // yields no row and counts as not autoincrement.
    const bool autoIncrement = sql.next() && sql.text(u"sql"_s).contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive);
    sql.finish();
    return autoIncrement;
}

}  // namespace

std::optional<qint64> AssignNewId(TSysset& sys, const QString& table, const QString& column) {
    // Both names are pasted into SQL text below, so only names that pass the identifier check go
    // on.
    if (!SqlDialect::isSafeIdentifier(table) || !SqlDialect::isSafeIdentifier(column))
        throw std::invalid_argument(QString(u"表名或列名不正确: "_s + table + u"."_s + column).toStdString());
    DbConnection& db = sys.venueDb;
    if (isIdentity(db, table, column)) return std::nullopt;
    // The counter key joins column and table, e.g. column VKZXGDM_ID and table T give
    // "VKZXGDM_ID_T".
    const QString counter = column + u"_"_s + table;
    if (db.backend() == DbBackend::SqlServer) {
        // When the update touches no row, the counter is created at max(column)+1, which is 1 for
        // an empty table since isnull turns a null max into 0. Either way the final select answers
        // the counter's current value. The serializable hint keeps the counter row locked until
        // commit.
        SqlQuery q(db, u"declare @name nvarchar(100)\nset @name = ?\nbegin tran\nset nocount on \n"
                       u"update AutoSerialNo with (serializable) set ASN_NO=ASN_NO+1 where ASN_TYPE=@name\n"
                       u"if @@rowcount = 0  begin insert into AutoSerialNo  (ASN_NO,ASN_TYPE) select isnull(max("_s +
                           column + u"),0)+1,@name from "_s + table +
                           u"  end\nselect  ASN_NO from AutoSerialNo where ASN_TYPE=@name\ncommit tran"_s);
        q.bind(counter).exec();
        // No row after the batch means the counter could not be read; the DbError carries the SQL
        // text.
        if (!q.next()) throw DbError(u"计数器没有返回号码"_s, false, q.sql());
        return q.value(u"ASN_NO"_s).toLongLong();
    }
    // The embedded database: the same steps as the batch, in one write transaction.
    Transaction tx(db);
    SqlQuery update(db, SqlDialect::sqliteOnly(u"update AutoSerialNo set ASN_NO=ASN_NO+1 where ASN_TYPE=?"_s));
    update.bind(counter).exec();
    // First use of this counter: a table whose largest key is 41 gets a counter of 42, and 42 is
    // answered.
    if (update.numRowsAffected() == 0) {
        SqlQuery insert(db, SqlDialect::sqliteOnly(u"insert into AutoSerialNo (ASN_NO,ASN_TYPE) select Coalesce(max("_s +
                                                   column + u"),0)+1, ? from "_s + table));
        insert.bind(counter).exec();
    }
    SqlQuery select(db, SqlDialect::sqliteOnly(u"select ASN_NO from AutoSerialNo where ASN_TYPE=?"_s));
    select.bind(counter).exec();
    if (!select.next()) throw DbError(u"计数器没有返回号码"_s, false, select.sql());
    const qint64 id = select.value(u"ASN_NO"_s).toLongLong();
    select.finish();
    // The commit comes after the read, so the increment and the value read belong to one
    // transaction; an exception before it skips the commit.
    tx.commit();
    return id;
}

}  // namespace servora
