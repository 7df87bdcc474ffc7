#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "speed/speedgroup.h"

namespace servora {

class TSysset;

// The groups of business days from..to (yyyy-MM-dd) as the venue's own rows tell them:
// items a print point printed (F_OutPrintSetNo, F_PrintGroupID), live and history tables,
// with the order (F_InputTime), print (F_PrintTime) and transfer (F_TransTime) times the
// venue keeps to the minute; every group comes marked `minuteResolution`. One print point
// or (empty) all. Throws DbError.
QList<SpeedGroup> LoadVenueSpeedGroups(TSysset& sys, const QString& fromDay, const QString& toDay,
                                       const QString& printPoint = {});

// The log's groups, and the venue's for each print point and business day the log does
// not cover (days before the log existed, points whose log is elsewhere).
QList<SpeedGroup> MergeSpeedSources(const QList<SpeedGroup>& logged, const QList<SpeedGroup>& venue);

// What a window or the admin command shows: the groups and what could not be read.
struct SpeedData {
    QList<SpeedGroup> groups;
    QString logProblem;    // a log file that could not be read (the venue's figures stand in)
};

// The log files' groups merged with the venue's (LoadVenueSpeedGroups throws DbError).
SpeedData LoadSpeedData(TSysset& sys, const QStringList& logFiles, const QString& fromDay, const QString& toDay,
                        const QString& printPoint = {});

}  // namespace servora
