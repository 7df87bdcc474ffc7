#include "link/dbfault.h"

#include <QStringList>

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

DbFault ClassifyDbFault(const QSqlError& error, DbBackend backend) {
    const QString native = error.nativeErrorCode();
    if (backend == DbBackend::Sqlite) {
        // Qt's SQLite driver files every failed step as a connection error; the result
        // code is what tells.
        bool ok = false;
        const int code = native.toInt(&ok);
        if (ok) return SqliteFault(code);
        return error.type() == QSqlError::ConnectionError ? DbFault::LinkLost : DbFault::Statement;
    }
    if (error.type() == QSqlError::ConnectionError) return DbFault::LinkLost;
    const QString all = native + u' ' + error.text();
    // ODBC SQLSTATE class 08: connection exceptions ("08S01 Communication link failure").
    static const QStringList linkStates{u"08S01"_s, u"08001"_s, u"08003"_s, u"08004"_s,
                                        u"08007"_s, u"HYT01"_s};
    for (const QString& state : linkStates)
        if (all.contains(state)) return DbFault::LinkLost;
    // 1222 lock request time out (SET LOCK_TIMEOUT), 1205 deadlock victim, HYT00 query
    // time-out; 1105 filegroup full, 9002 transaction log full.
    static const QStringList busy{u"HYT00"_s, u"Lock request time out"_s, u"deadlock victim"_s,
                                  u"deadlocked"_s};
    for (const QString& text : busy)
        if (all.contains(text, Qt::CaseInsensitive)) return DbFault::Busy;
    static const QStringList full{u"filegroup is full"_s, u"transaction log for database"_s,
                                  u"Could not allocate space"_s};
    for (const QString& text : full)
        if (all.contains(text, Qt::CaseInsensitive)) return DbFault::DiskFull;
    return DbFault::Statement;
}

}  // namespace servora
