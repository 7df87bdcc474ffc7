#pragma once

#include <QString>
#include <QStringList>

namespace servora {

// The station keeps a few SQLite files of its own beside the venue's database (the dispatch
// log, the screen's record), each on a Qt connection of its own name.

// The file `stem` + the print point + ".db" in the state folder ("servora-speed-01.db";
// "station" stands for a station without a print point).
QString OwnFilePath(const QString& stateDir, const QString& stem, const QString& printPoint);
// Every `stem`*.db file of the folder, by name.
QStringList OwnFilesIn(const QString& dir, const QString& stem);

// A connection name not used before in this program: `prefix` and a running number.
QString NewOwnConnectionName(const QString& prefix);

// Opens the SQLite file `path` on the connection `name`, waiting up to `busyTimeoutMs` for a
// lock held elsewhere, and runs `setup` (pragmas, tables) in order. Answers why the file
// cannot be used, empty when it is open; a file that cannot be used leaves no connection.
QString OpenOwnSqliteFile(const QString& name, const QString& path, int busyTimeoutMs, const QStringList& setup);

// Closes the connection and forgets its name.
void CloseOwnSqliteFile(const QString& name);

}  // namespace servora
