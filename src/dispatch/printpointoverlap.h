#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace servora {

class TSysset;

// A print point as the overlap check sees it: its printer numbers and the column its
// dispatch marks (points that mark different columns never take each other's rows).
struct PrintPointPrinters {
    QString no;
    QString name;
    QStringList printerNos;  // empty: every printer
    QString markColumn;      // F_IfPrinted, F_MixPrint<n>; empty for points that go by room location
};

// Print points that will print the same orders, in words: two points of one mode sharing
// printer numbers, or one without printer numbers beside others of its mode. With
// `onlyPoint` given, only the warnings that concern that print point.
QStringList PrintPointOverlapWarnings(const QList<PrintPointPrinters>& points,
                                      const QString& onlyPoint = {});

// Reads every print point of the venue (PrintFoodSet) under the venue's hall pay mode.
// Throws DbError.
QList<PrintPointPrinters> ReadPrintPointPrinters(TSysset& sys, int hallPayMode);

// The warnings that concern the station's own print point, read with its settings; nothing
// when the print points cannot be read (the station says so elsewhere).
QStringList OwnPrintPointOverlapWarnings(TSysset& sys);

}  // namespace servora
