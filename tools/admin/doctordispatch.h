#pragma once

#include <QList>

#include "admin/doctorchecks.h"

namespace servora {
class TSysset;
}

namespace servora::admin {

// The folder the print point keeps its journal of printed, unmarked tickets in
// ([Station] StateDir; the log folder when not set): whether a file can be written there.
DoctorLine CheckStateFolder(const TSysset& sys);

// Print points of one mode that share printer numbers, or one without printer numbers
// beside others: they would print the same orders. One line per finding; one passing line
// when there is none.
QList<DoctorLine> CheckPrintPointOverlaps(TSysset& sys, const QString& printPoint);

}  // namespace servora::admin
