#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "dispatch/dispatchstatements.h"

namespace servora {

class TSysset;

// How one print point's dispatching stands, for venue IT (servora-admin status).
struct PointStatus {
    QString pointNo;
    QString pointName;
    int pendingRows = 0;    // items the point's next ticks would take, as its mode says
    int pendingGroups = 0;  // their input groups (an item without one counts alone)
    QDateTime oldestPending;     // input time of the oldest pending item; invalid when none
    qint64 oldestAgeSeconds = -1;  // how long it has waited by the database's clock; -1: none
    QString lastDispatch;        // print time of the point's last dispatched group ("" if none)
    QString lastPrintGroup;      // its print group number
    int printed = 0;             // items the point has marked printed
};

// The statements of one print point's status, in the venue's T-SQL with the dialect's
// fragments.
struct PointStatusStatements {
    // Pending rows, groups, items without a group and the oldest input time.
    static SqlPart pending(const DispatchStatements& statements);
    // The point's newest dispatched item: print time and print group number (for a mix-print
    // point its column set's group number, which has no time).
    static SqlPart lastDispatch(const DispatchMode& mode, const QString& pointNo,
                                const SqlDialect& dialect);
    static SqlPart printedCount(const QString& pointNo);
};

// Every print point of PrintFoodSet, in number order; ages are counted to `now`, the
// database's clock. The system parameters (HallPayMode, HallDispatchMode) must have been
// read into `sys`. Throws DbError, or std::invalid_argument for a point whose mix-print
// column suffix is not a plain name.
QList<PointStatus> ReadPointStatuses(TSysset& sys, const QDateTime& now);

}  // namespace servora
