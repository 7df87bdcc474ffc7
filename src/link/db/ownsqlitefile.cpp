/*
 * Opens and closes the station's own SQLite files, each on a named Qt connection.
 * NewOwnConnectionName's atomic counter gives a fresh name on each call in this process.
 * OpenOwnSqliteFile registers the name, opens the file with a busy timeout and runs the setup
 * statements; on any failure it closes and removes the connection again.
 */
#include "link/db/ownsqlitefile.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace servora {

namespace {

// Starts at zero, so the first name ends in 1.
QAtomicInteger<quint64> connectionCounter;

}  // namespace

QString OwnFilePath(const QString& stateDir, const QString& stem, const QString& printPoint) {
    const QString point = printPoint.isEmpty() ? u"station"_s : printPoint;
    return QDir(stateDir).filePath(stem + point + u".db"_s);
}

QStringList OwnFilesIn(const QString& dir, const QString& stem) {
    QStringList files;
    const QDir folder(QFileInfo(dir).absoluteFilePath());
    for (const QString& name : folder.entryList({stem + u"*.db"_s}, QDir::Files, QDir::Name))
        files << folder.filePath(name);
    return files;
}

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
        // An open that failed, or a setup statement that failed, closes the file before the name
        // is removed.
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
