#pragma once

#include <QDateTime>

#include "dispatch/dispatchstatements.h"

namespace servora {

class DbConnection;

// The print point's pending work: the groups waiting for a ticket (an item without an
// input group is a group of its own), its items and the entry time of the oldest.
struct PendingWork {
    int groups = 0;
    int rows = 0;
    QDateTime oldestInput;  // invalid when nothing waits or no entry time is stored
};

// Counts the pending work with the same pending condition and filters as the dispatch
// (the count `servora-admin status` reports for the point). Throws DbError.
PendingWork ReadPendingWork(DbConnection& db, const DispatchStatements& statements);

}  // namespace servora
