#include "link/db/connection.h"

#include <sqlite3.h>

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "link/db/dberror.h"
#include "link/db/dbfault.h"
#include "platform/core/clock.h"

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QString nextConnectionName() {
    static std::atomic<int> counter{0};
    return u"servora-"_s + QString::number(++counter);
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// T-SQL functions the station's statements use, for the embedded database. (IsNull cannot
// be one: SQLite parses ISNULL as an operator, so statements use Coalesce, which both
// databases know.)
void sqlGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* clock = static_cast<const Clock*>(sqlite3_user_data(ctx));
    const QByteArray text = clock->now().toString(u"yyyy-MM-dd hh:mm:ss.zzz"_s).toUtf8();
    sqlite3_result_text(ctx, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

QString argText(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// LEN ignores trailing blanks, as on SQL Server.
void sqlLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString s = argText(argv[0]);
    while (s.endsWith(u' ')) s.chop(1);
    sqlite3_result_int(ctx, static_cast<int>(s.size()));
}

void sqlLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}

void sqlRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}

void sqlCharIndex(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, static_cast<int>(argText(argv[1]).indexOf(argText(argv[0])) + 1));
}

struct SqliteFunction {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool deterministic;
};

constexpr SqliteFunction kFunctions[] = {
    {"GetDate", 0, sqlGetDate, false},
    {"Len", 1, sqlLen, true},           {"Left", 2, sqlLeft, true},
    {"Right", 2, sqlRight, true},       {"CharIndex", 2, sqlCharIndex, true},
};

}  // namespace

DbConnection::DbConnection(const Clock& clock, QString connectionName)
    : clock_(clock), name_(connectionName.isEmpty() ? nextConnectionName() : connectionName) {}

DbConnection::~DbConnection() {
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isValid()) db.close();
    }
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

void DbConnection::useSqlServer(const QString& oleDbConnectionString, const OdbcSettings& odbc) {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name_);
    db.setDatabaseName(OdbcConnectionString(oleDbConnectionString, odbc));
    db.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT="_s + QString::number(odbc.loginTimeoutSeconds));
    dialect_ = SqlDialect(DbBackend::SqlServer);
    connectionString_ = oleDbConnectionString;
    sqlitePath_.clear();
}

void DbConnection::useOdbcString(const QString& odbcConnectionString) {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QODBC"_s, name_);
    db.setDatabaseName(odbcConnectionString);
    dialect_ = SqlDialect(DbBackend::SqlServer);
    connectionString_ = odbcConnectionString;
    sqlitePath_.clear();
}

void DbConnection::useSqlite(const QString& path, bool mayCreate) {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name_);
    db.setDatabaseName(path);
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kLockWaitMs));
    dialect_ = SqlDialect(DbBackend::Sqlite);
    connectionString_ = path;
    sqlitePath_ = path;
    sqliteMayCreate_ = mayCreate;
    sqliteReadOnly_ = false;
}

void DbConnection::useSqliteReadOnly(const QString& path) {
    useSqlite(path, false);
    QSqlDatabase::database(name_, false).setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kLockWaitMs) +
                                                          u";QSQLITE_OPEN_READONLY"_s);
    sqliteReadOnly_ = true;
}

DbConnection::Target DbConnection::target() const {
    Target t;
    const QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isValid()) return t;
    t.driver = db.driverName();
    t.databaseName = db.databaseName();
    t.connectOptions = db.connectOptions();
    t.connectionString = connectionString_;
    t.sqlitePath = sqlitePath_;
    t.sqliteMayCreate = sqliteMayCreate_;
    t.backend = dialect_.backend();
    return t;
}

void DbConnection::useTarget(const Target& target) {
    close();
    if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
    if (target.driver.isEmpty()) return;
    QSqlDatabase db = QSqlDatabase::addDatabase(target.driver, name_);
    db.setDatabaseName(target.databaseName);
    db.setConnectOptions(target.connectOptions);
    dialect_ = SqlDialect(target.backend);
    connectionString_ = target.connectionString;
    sqlitePath_ = target.sqlitePath;
    sqliteMayCreate_ = target.sqliteMayCreate;
}

bool DbConnection::open(QString* error) {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.isValid()) {
        if (error) *error = u"数据库连接未设置"_s;
        return false;
    }
    if (db.isOpen()) return true;
    const bool memory = sqlitePath_ == u":memory:"_s || sqlitePath_.isEmpty();
    if (backend() == DbBackend::Sqlite && !memory && !sqliteMayCreate_ &&
        !QFileInfo::exists(sqlitePath_)) {
        if (error) *error = u"数据库文件不存在: "_s + sqlitePath_;
        return false;
    }
    if (!db.open()) {
        if (error) *error = OpenFailureText(db.lastError(), backend());
        return false;
    }
    // A transaction lost with the old connection is still being unwound by its owner.
    if (!transactionLost_) {
        transactionDepth_ = 0;
        rollbackOnly_ = false;
    }
    if (backend() == DbBackend::Sqlite) {
        registerSqliteFunctions();
        if (!memory && !sqliteReadOnly_) QSqlQuery(db).exec(u"PRAGMA journal_mode=WAL"_s);
    } else {
        // A lock held elsewhere makes a statement give way after the same short wait as on
        // the embedded database, instead of holding the window until the command time-out.
        // Forward only, so that it goes as a batch of its own: Qt's default scrollable query
        // would wrap it in a server cursor procedure, and a SET made inside a procedure ends
        // with it.
        QSqlQuery session(db);
        session.setForwardOnly(true);
        session.exec(u"SET LOCK_TIMEOUT "_s + QString::number(kLockWaitMs));
    }
    return true;
}

void DbConnection::close() {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isValid() && db.isOpen()) db.close();
    if (transactionDepth_ > 0) transactionLost_ = true;
}

QString LostTransactionText() { return u"数据库连接在保存过程中断开，本次操作没有保存，请重试"_s; }

bool DbConnection::isOpen() const {
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    return db.isValid() && db.isOpen();
}

QSqlDatabase DbConnection::database() const { return QSqlDatabase::database(name_, false); }

void DbConnection::registerSqliteFunctions() {
    sqlite3* handle = sqliteHandle(database());
    if (!handle) return;
    for (const SqliteFunction& f : kFunctions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(handle, f.name, f.args, flags,
                                   const_cast<Clock*>(&clock_), f.fn, nullptr, nullptr,
                                   nullptr);
    }
}

void DbConnection::execScript(const QString& script) {
    if (!isOpen()) throw DbError(u"数据库连接已关闭"_s, true, script);
    if (transactionLost_) throw DbError(LostTransactionText(), false, script);
    if (backend() == DbBackend::Sqlite) {
        sqlite3* handle = sqliteHandle(database());
        char* message = nullptr;
        const int rc = sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            const QString text = message ? QString::fromUtf8(message) : QString::number(rc);
            sqlite3_free(message);
            throw DbError(text, SqliteFault(rc), script);
        }
        return;
    }
    QSqlQuery query(database());
    // Forward only, so that it goes as a plain batch: a scrollable query would run it inside a
    // server cursor procedure, where a BEGIN TRAN or a SET ends up in the wrong scope.
    query.setForwardOnly(true);
    if (!query.exec(script))
        throw DbError(query.lastError().text(), FaultOfFailedStatement(*this, query), script);
}

void DbConnection::beginTransaction() {
    if (transactionDepth_++ > 0) return;
    rollbackOnly_ = false;
    try {
        execScript(backend() == DbBackend::Sqlite ? u"BEGIN IMMEDIATE"_s : u"BEGIN TRAN"_s);
    } catch (...) {
        transactionDepth_ = 0;
        throw;
    }
}

void DbConnection::commit() {
    if (transactionDepth_ == 0) return;
    if (--transactionDepth_ > 0) return;
    if (transactionLost_) {
        transactionLost_ = false;
        rollbackOnly_ = false;
        throw DbError(LostTransactionText(), false);
    }
    if (rollbackOnly_) {
        rollbackOnly_ = false;
        execScript(backend() == DbBackend::Sqlite ? u"ROLLBACK"_s : u"ROLLBACK TRAN"_s);
        throw DbError(u"事务中有语句失败，已回滚"_s, false);
    }
    try {
        execScript(backend() == DbBackend::Sqlite ? u"COMMIT"_s : u"COMMIT TRAN"_s);
    } catch (const DbError&) {
        // A commit that failed (a lock, a full disk) may leave the transaction open on the
        // database; undo it, or the next transaction could not begin.
        if (isOpen()) {
            try {
                execScript(backend() == DbBackend::Sqlite ? u"ROLLBACK"_s
                                                          : u"IF @@TRANCOUNT > 0 ROLLBACK TRAN"_s);
            } catch (const DbError&) {
                // SQLite already rolled back by itself: nothing was open any more.
            }
        }
        throw;
    }
}

void DbConnection::rollback() {
    if (transactionDepth_ == 0) return;
    if (--transactionDepth_ > 0) {
        rollbackOnly_ = true;  // an inner failure spoils the whole transaction
        return;
    }
    rollbackOnly_ = false;
    if (transactionLost_) {  // gone with the old connection; the new one has nothing to undo
        transactionLost_ = false;
        return;
    }
    if (isOpen())
        execScript(backend() == DbBackend::Sqlite ? u"ROLLBACK"_s : u"IF @@TRANCOUNT > 0 ROLLBACK TRAN"_s);
}

namespace {

// Splits "k1=v1;k2=v2" (OLE DB form) into lower-case keys and their values.
QHash<QString, QString> parseConnectionString(const QString& text) {
    QHash<QString, QString> parts;
    for (const QString& piece : text.split(u';')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq <= 0) continue;
        parts.insert(piece.left(eq).trimmed().toLower(), piece.mid(eq + 1));
    }
    return parts;
}

// ODBC values holding separators go inside braces, with closing braces doubled.
QString odbcValue(const QString& value) {
    if (!value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') &&
        value.trimmed() == value)
        return value;
    QString escaped = value;
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

}  // namespace

QString OdbcConnectionString(const QString& oleDb, const OdbcSettings& odbc) {
    const QHash<QString, QString> p = parseConnectionString(oleDb);
    QString server = p.value(u"data source"_s);
    int port = odbc.port;
    // "host,port" is SQL Server's own way of naming a port.
    if (const qsizetype comma = server.indexOf(u','); comma > 0) {
        bool ok = false;
        const int given = server.mid(comma + 1).trimmed().toInt(&ok);
        if (ok) port = given;
        server = server.left(comma).trimmed();
    }
    QStringList parts{
        u"DRIVER="_s + odbcValue(odbc.driver),
        u"SERVER="_s + odbcValue(server),
        u"PORT="_s + QString::number(port),
        u"DATABASE="_s + odbcValue(p.value(u"initial catalog"_s)),
        u"UID="_s + odbcValue(p.value(u"user id"_s)),
        u"PWD="_s + odbcValue(p.value(u"password"_s)),
        u"TDS_Version="_s + odbc.tdsVersion,
        u"ClientCharset="_s + odbc.clientCharset,
        // A reply that never comes (a server hung, a link that drops packets without a word)
        // is given up after this long: FreeTDS cancels the statement, which then fails.
        u"Timeout="_s + QString::number(odbc.queryTimeoutSeconds),
    };
    return parts.join(u';');
}

}  // namespace servora
