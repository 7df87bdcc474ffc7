/*
 * Gathers the station's shared database chores on the venue connection held by TSysset. It builds
 * an OLE DB connection string, runs queries and saves so that a failure answers false instead of
 * throwing, reads system parameters and the server clock, hands out counters, switches between the
 * live and training databases, and adds a missing column. SafeOpen is the one place that reacts to
 * a general failure: it writes the statement to SQLError.log and closes the shared connection.
 * Counter and schema code branch on the backend, with one T-SQL batch for SQL Server and separate
 * statements for SQLite.
 */
#include "link/db/dbhelpers.h"

#include <QDir>
#include <QFile>

#include "link/db/dberror.h"
#include "link/db/query.h"
#include "link/db/sysset.h"
#include "platform/core/clock.h"
#include "platform/core/prompter.h"
#include "platform/core/textutil.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {
const QString kCannotConnect = u"连接网络数据库失败，有部分功能暂时不能使用!"_s;
const QString kSaveFailed = u"数据保存失败,请检查网络连接是否正常"_s;
}  // namespace

QString BuildConnectionString(const QString& host, const QString& database, const QString& kind,
                              const QString& credentials) {
    // The text is split on carriage return: part 0 is the password and part 1 the user, so
    // "pw\rkitchen" gives password pw and user kitchen; fewer than two parts keep the user sa.
    const TSplitArray parts = SplitString(credentials, QChar(13));
    const QString user = parts.size() >= 2 ? parts.at(1) : u"sa"_s;
    const QString password = parts.isEmpty() ? QString() : parts.at(0);
    Q_UNUSED(kind);  // "SQL" is the only kind the station uses
    // Fills %1 with the password, %2 with the user, %3 with the database and %4 with the host.
    return u"Provider=SQLOLEDB;Password=%1;Persist Security Info=True;User ID=%2;"
           u"Initial Catalog=%3;Data Source=%4"_s.arg(password, user, database, host);
}

void WriteSqlErrorLog(const QString& directory, const QString& statement) {
    QFile file(QDir(directory).filePath(u"SQLError.log"_s));
    // Truncate keeps only the latest statement; a file that cannot be opened is skipped without a
    // message.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QString text;
    // Every line, the last included, is written with a CRLF ending, whether the statement used LF
    // or CRLF.
    for (const QString& line : statement.split(u'\n')) {
        QString l = line;
        if (l.endsWith(u'\r')) l.chop(1);
        text += l + u"\r\n"_s;
    }
    file.write(text.toUtf8());
}

bool SafeOpen(TSysset& sys, SqlQuery& query) {
    // A closed connection answers false without running the query, so nothing is thrown or logged
    // while the link is down.
    if (!query.connection().isOpen()) return false;
    try {
        query.exec();
        return true;
    } catch (const DbError& e) {
        // Only IoError and LinkLost close the connection; any other DbError answers false with no
        // prompt.
        if (e.isGeneralFailure()) {
            WriteSqlErrorLog(sys.LogDir, query.sql());
            query.connection().close();
        }
        return false;
    } catch (const std::exception& e) {
        sys.prompter().ShowPrompt(QString::fromUtf8(e.what()));
        return false;
    }
}

// Unlike SafeOpen, every DbError gets the same prompt, and the connection is left as it is.
bool SafePost(TSysset& sys, const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const DbError&) {
        sys.prompter().ShowPrompt(kSaveFailed);
        return false;
    } catch (const std::exception& e) {
        sys.prompter().ShowPrompt(QString::fromUtf8(e.what()));
        return false;
    }
}

// A missing version row answers 600; exec is called directly, so a failed query throws.
int DbVersion(TSysset& sys) {
    SqlQuery q(sys.venueDb, u"Select SP_Value from OK_SysPara Where SP_Name=?"_s);
    q.bind(u"收银系统版本号"_s).exec();
    if (!q.next()) return 600;
    return VariantToInt(q.value(u"SP_Value"_s), u"SP_Value"_s);
}

// Starts from the local clock's date as yyyy-MM-dd and replaces it with the stored value only when
// SafeOpen succeeds and a row comes back, so a down link still yields a date.
QString BusinessDate(TSysset& sys) {
    QString date = sys.clock().now().date().toString(u"yyyy-MM-dd"_s);
    SqlQuery qrySysDate(sys.venueDb, u"Select SP_Value from Ok_SysPara \nWhere SP_Name=?"_s);
    qrySysDate.bind(u"系统日期"_s);
    if (SafeOpen(sys, qrySysDate) && qrySysDate.next()) date = qrySysDate.text(u"SP_Value"_s);
    return date;
}

QDateTime ServerNow(TSysset& sys) {
    SqlQuery q(sys.venueDb, u"SELECT GetDate() as DataServerDate"_s);
    q.exec();
    if (!q.next()) throw DbError(u"服务器没有返回时间"_s, false, q.sql());
    const QVariant v = q.value(u"DataServerDate"_s);
    // The driver may hand back a QDateTime or a text; a text is tried with milliseconds on its
    // first 23 characters, then without them on its first 19, and anything else throws with the
    // raw value.
    QDateTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
    if (!t.isValid()) t = QDateTime::fromString(v.toString().left(23), u"yyyy-MM-dd hh:mm:ss.zzz"_s);
    if (!t.isValid()) t = QDateTime::fromString(v.toString().left(19), u"yyyy-MM-dd hh:mm:ss"_s);
    if (!t.isValid()) throw DbError(u"服务器时间无法识别: "_s + v.toString(), false, q.sql());
    return t;
}

// ServerNow throws before the local clock is touched.
void SyncClockToServer(TSysset& sys) { sys.clock().setSystemTime(ServerNow(sys)); }

int NextSerialNo(TSysset& sys, const QString& name) {
    if (name.isEmpty()) return 0;
    DbConnection& db = sys.venueDb;
    if (db.backend() == DbBackend::SqlServer) {
        // One batch, one transaction; the serializable update holds the row until commit.
        SqlQuery q(db,
                   u"declare @name nvarchar(100)\nset @name = ?\nbegin tran\nset nocount on \n"
                   u"update AutoSerialNo with (serializable) set ASN_NO=ASN_NO+1 where ASN_TYPE=@name\n"
                   u"if @@rowcount = 0  begin insert into AutoSerialNo  (ASN_NO,ASN_TYPE) values (1, @name) end\n"
                   u"select  ASN_NO from AutoSerialNo where ASN_TYPE=@name\ncommit tran"_s);
        // The name is bound once to @name and used by the update, the insert and the select of the
        // batch.
        q.bind(name).exec();
        if (!q.next()) throw DbError(u"计数器没有返回号码"_s, false, q.sql());
        return q.toInt(u"ASN_NO"_s);
    }
    // On SQLite the same update, insert-if-missing and select run as separate statements inside
    // one Transaction; a new name is inserted as 1, and the next call updates it to 2.
    Transaction tx(db);
    SqlQuery update(db, u"update AutoSerialNo set ASN_NO=ASN_NO+1 where ASN_TYPE=?"_s);
    update.bind(name).exec();
    // No updated row means this name has no counter row yet.
    if (update.numRowsAffected() == 0) {
        SqlQuery insert(db, u"insert into AutoSerialNo (ASN_NO,ASN_TYPE) values (1, ?)"_s);
        insert.bind(name).exec();
    }
    SqlQuery select(db, u"select ASN_NO from AutoSerialNo where ASN_TYPE=?"_s);
    select.bind(name).exec();
    if (!select.next()) throw DbError(u"计数器没有返回号码"_s, false, select.sql());
    const int number = select.toInt(u"ASN_NO"_s);
    select.finish();
    tx.commit();
    return number;
}

namespace {
// Points the venue connection at host and catalog and opens it; on failure it prompts
// kCannotConnect, and the answer says whether it opened.
bool reopen(TSysset& sys, const QString& host, const QString& catalog) {
    sys.pointConnectionAt(host, catalog);
    if (sys.venueDb.open()) return true;
    sys.prompter().ShowPrompt(kCannotConnect);
    return false;
}
}  // namespace

void RebuildConnection(TSysset& sys) {
    // DbHost records "." for a stand-alone station and MainServerIp otherwise.
    sys.DbHost = sys.isStandAlone() ? u"."_s : sys.MainServerIp;
    if (reopen(sys, sys.MainServerIp, sys.DbName))
        sys.prompter().ShowPrompt(u"网络数据已恢复连接!"_s);
}

void UseTrainingDb(TSysset& sys) {
    // Does nothing unless a training database is enabled; UsingTrainingDb is set whether or not
    // the reopen succeeds.
    if (!sys.TrainingDbEnabled) return;
    sys.venueDb.close();
    reopen(sys, sys.TrainingDbHost, sys.TrainingDbName);
    sys.UsingTrainingDb = true;
}

void UseLiveDb(TSysset& sys) {
    // The flag is cleared whether or not the live reopen succeeds.
    if (!sys.UsingTrainingDb) return;
    sys.venueDb.close();
    reopen(sys, sys.MainServerIp, sys.DbName);
    sys.UsingTrainingDb = false;
}

void EnsureSchema(TSysset& sys) {
    static const char16_t* const kTables[] = {u"App_TmpMaster", u"Folio", u"His_Folio"};
    DbConnection& db = sys.venueDb;
    if (db.backend() == DbBackend::SqlServer) {
        for (const char16_t* table : kTables) {
            const QString t = QString::fromUtf16(table);
            // On SQL Server App_TmpMaster is altered under the name APP_TmpMaster, while object_id
            // gets the name as listed.
            const QString alter = t == u"App_TmpMaster"_s ? u"APP_TmpMaster"_s : t;
            // The batch checks syscolumns first, so running it again on a table that already has
            // the column does nothing.
            SqlQuery q(db, u"if not exists(select name from syscolumns where id=object_id('%1') "
                           u"and Name = 'F_InputGroupCount')  alter TABLE %2 add "
                           u"F_InputGroupCount int not null DEFAULT 0 "_s.arg(t, alter));
            q.exec();
        }
        return;
    }
    for (const char16_t* table : kTables) {
        const QString t = QString::fromUtf16(table);
        SqlQuery info(db, u"select count(*) as n from pragma_table_info(?) where name = ?"_s);
        info.bind(t).bind(u"F_InputGroupCount"_s).exec();
        info.next();
        const bool hasColumn = info.toInt(u"n"_s) > 0;
        info.finish();
        SqlQuery exists(db, u"select count(*) as n from sqlite_master where type='table' and name=? collate nocase"_s);
        exists.bind(t).exec();
        exists.next();
        const bool hasTable = exists.toInt(u"n"_s) > 0;
        exists.finish();
        if (hasTable && !hasColumn) {
            SqlQuery alter(db, u"alter table "_s + t +
                                   u" add column F_InputGroupCount integer not null default 0"_s);
            alter.exec();
        }
    }
}

}  // namespace servora
