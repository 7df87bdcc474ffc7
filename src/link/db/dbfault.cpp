#include "link/db/dbfault.h"

#include <sql.h>
#include <sqlext.h>

#include <QSqlQuery>
#include <QSqlResult>

#include "link/db/connection.h"

using namespace Qt::StringLiterals;

namespace servora {

DbFault SqliteFault(int resultCode) {
    switch (resultCode & 0xff) {
        case 5:   // BUSY
        case 6:   // LOCKED
            return DbFault::Busy;
        case 13:  // FULL
            return DbFault::DiskFull;
        case 10:  // IOERR
        case 11:  // CORRUPT
        case 14:  // CANTOPEN
        case 26:  // NOTADB
            return DbFault::IoError;
        default:
            return DbFault::Statement;
    }
}

namespace {

// SQL Server's message numbers: 1222 lock request time out (SET LOCK_TIMEOUT), 1205 deadlock
// victim, 1204 no more lock resources; 1105 filegroup full, 9002 transaction log full.
bool isBusyNumber(int n) { return n == 1222 || n == 1205 || n == 1204; }
bool isFullNumber(int n) { return n == 1105 || n == 9002; }

// FreeTDS numbers its own faults from 20000 on. These say the link itself failed: 20002
// connection failed, 20004 read failed, 20006 write failed, 20008 no socket, 20009 cannot
// connect, 20017 unexpected end of the stream, 20020 the stream is out of step.
bool isFreeTdsNumber(int n) { return n >= 20000 && n < 21000; }
bool isFreeTdsLinkNumber(int n) {
    return n == 20002 || n == 20004 || n == 20006 || n == 20008 || n == 20009 || n == 20017 || n == 20020;
}

bool isTimeoutState(const QString& state) { return state == u"HYT00"_s || state == u"S1T00"_s; }

// The statement handle of a QODBC result, while it still holds the failure's records.
SQLHANDLE statementHandle(const QSqlQuery& query) {
    const QSqlResult* result = query.result();
    if (!result) return nullptr;
    const QVariant handle = result->handle();
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHANDLE)) return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

// Qt's ODBC driver keeps only the last record's native number of a failure and drops the
// SQLSTATE; the statement handle still has all of them.
QList<DriverDiagnostic> diagnosticsOf(const QSqlQuery& query) {
    QList<DriverDiagnostic> records;
    if (SQLHANDLE stmt = statementHandle(query)) {
        for (SQLSMALLINT i = 1; i < 20; ++i) {
            SQLCHAR state[6] = {};
            SQLINTEGER native = 0;
            SQLSMALLINT length = 0;
            const SQLRETURN r = SQLGetDiagRecA(SQL_HANDLE_STMT, stmt, i, state, &native, nullptr, 0, &length);
            if (!SQL_SUCCEEDED(r)) break;
            records.append({QString::fromLatin1(reinterpret_cast<const char*>(state)), int(native)});
        }
    }
    if (records.isEmpty()) {
        bool ok = false;
        const int native = query.lastError().nativeErrorCode().toInt(&ok);
        records.append({QString(), ok ? native : 0});
    }
    return records;
}

// Asks the server for nothing: answers what its failure says, or nothing when it ran.
std::optional<DbFault> probe(DbConnection& db) {
    QSqlQuery probe(db.database());
    probe.setForwardOnly(true);
    if (probe.exec(u"SELECT 1"_s)) {
        probe.finish();
        return std::nullopt;
    }
    // A probe that fails for a reason nobody can name leaves a connection nobody can use.
    return SqlServerFault(diagnosticsOf(probe)).value_or(DbFault::LinkLost);
}

}  // namespace

std::optional<DbFault> SqlServerFault(const QList<DriverDiagnostic>& records) {
    bool serverNumber = false, busy = false, full = false;
    for (const DriverDiagnostic& r : records) {
        if (r.sqlState.startsWith(u"08"_s) || isFreeTdsLinkNumber(r.nativeCode)) return DbFault::LinkLost;
        busy = busy || isBusyNumber(r.nativeCode) || r.sqlState == u"40001"_s;
        full = full || isFullNumber(r.nativeCode);
        serverNumber = serverNumber || (r.nativeCode > 0 && !isFreeTdsNumber(r.nativeCode));
    }
    if (busy) return DbFault::Busy;
    if (full) return DbFault::DiskFull;
    if (serverNumber) return DbFault::Statement;
    return std::nullopt;
}

DbFault ClassifyDbFault(const QSqlError& error, DbBackend backend) {
    bool ok = false;
    const int native = error.nativeErrorCode().toInt(&ok);
    if (backend == DbBackend::Sqlite) {
        // Qt's SQLite driver files every failed step as a connection error; the result
        // code is what tells.
        if (ok) return SqliteFault(native);
        return error.type() == QSqlError::ConnectionError ? DbFault::LinkLost : DbFault::Statement;
    }
    if (const auto fault = SqlServerFault({{QString(), ok ? native : 0}})) return *fault;
    return error.type() == QSqlError::ConnectionError ? DbFault::LinkLost : DbFault::Statement;
}

DbFault FaultOfFailedStatement(DbConnection& db, const QSqlQuery& failed) {
    if (db.backend() == DbBackend::Sqlite) return ClassifyDbFault(failed.lastError(), db.backend());
    const QList<DriverDiagnostic> records = diagnosticsOf(failed);
    if (const auto fault = SqlServerFault(records)) return *fault;
    if (const auto fault = probe(db)) return *fault;
    // The server answers: a statement that ran out of time met a lock or a slow server.
    for (const DriverDiagnostic& r : records)
        if (isTimeoutState(r.sqlState) || r.nativeCode == 20003) return DbFault::Busy;
    return DbFault::Statement;
}

QString OpenFailureText(const QSqlError& error, DbBackend backend) {
    const QString detail = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    if (backend == DbBackend::Sqlite) return error.text();
    const int native = error.nativeErrorCode().toInt();
    QString plain;
    if (native == 18456) plain = u"数据库服务器拒绝登录: 用户名或密码不对"_s;
    else if (native == 4060) plain = u"数据库服务器上打不开这个数据库, 请检查数据库名称和权限"_s;
    else if (isFreeTdsNumber(native)) plain = u"连不上数据库服务器, 请检查网络、服务器地址和端口"_s;
    if (plain.isEmpty()) return detail;
    return plain + u" ("_s + detail + u')';
}

}  // namespace servora
