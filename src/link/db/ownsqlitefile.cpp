#include "link/db/ownsqlitefile.h"

#include <QAtomicInteger>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

QAtomicInteger<quint64> connectionCounter;

}  // namespace

QString NewOwnConnectionName(const QString& prefix) { return prefix + QString::number(++connectionCounter); }

QString OpenOwnSqliteFile(const QString& name, const QString& path, int busyTimeoutMs, const QStringList& setup) {
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
        db.setDatabaseName(path);
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(busyTimeoutMs));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery q(db);
            for (const QString& statement : setup) {
                if (q.exec(statement)) continue;
                failure = q.lastError().text();
                break;
            }
        }
        if (!failure.isEmpty()) db.close();
    }
    if (!failure.isEmpty()) QSqlDatabase::removeDatabase(name);
    return failure;
}

void CloseOwnSqliteFile(const QString& name) {
    { QSqlDatabase db = QSqlDatabase::database(name, false); db.close(); }
    QSqlDatabase::removeDatabase(name);
}

}  // namespace servora
