#pragma once

#include <QDateTime>
#include <QStringList>

namespace servora {

class TSysset;

// The print point's pending work: the groups waiting for a ticket (an item without an
// input group is a group of its own), its items, the entry time of the oldest and the
// database's clock at that moment.
struct WaitingWork {
    int groups = 0;
    int rows = 0;
    QDateTime oldestInput;  // invalid when nothing waits or no entry time is stored
    QDateTime countedAt;    // the database's clock at the count (what ages are measured by)
};

// Reads the pending work of the print point whose printers are `printerNos`, with the
// same pending condition and filters as its dispatch. Throws DbError.
WaitingWork ReadWaitingWork(TSysset& sys, const QStringList& printerNos);

}  // namespace servora
