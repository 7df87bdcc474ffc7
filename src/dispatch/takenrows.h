#pragma once

#include <QList>
#include <QString>

#include "dispatch/dispatchstatements.h"

namespace servora {

class DbConnection;
struct PendingMark;

// Items of a printed group that another print point marked already in the mode (another
// point serving the same printers took them between our read and our write-back); rows
// marked under this group's own print group and point are not taken. Read inside the
// write-back's transaction. Throws DbError.
QList<qint64> ReadTakenItems(DbConnection& db, const DispatchStatements& statements,
                             const PendingMark& mark);

// The day's error-file line for a group whose rows were found taken.
QString TakenItemsLine(const PendingMark& mark, const QList<qint64>& taken);

}  // namespace servora
