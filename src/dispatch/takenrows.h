#pragma once

#include <QList>
#include <QString>

#include "dispatch/dispatchstatements.h"

namespace servora {

class DbConnection;
struct PendingMark;

// Items of a printed group that are marked already in the print point's mode: another
// print point serving the same printers took them between our read and our write-back.
// Read inside the write-back's transaction. Throws DbError.
QList<qint64> ReadTakenItems(DbConnection& db, const DispatchStatements& statements,
                             const QList<qint64>& itemIds);

// The day's error-file line for a group whose rows were found taken.
QString TakenItemsLine(const PendingMark& mark, const QList<qint64>& taken);

}  // namespace servora
