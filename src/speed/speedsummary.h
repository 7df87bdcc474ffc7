#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "speed/speedgroup.h"

namespace servora {

// Median, 90th percentile and longest of a set of waits, in seconds. Percentiles
// interpolate linearly between the two nearest ranks (the spreadsheet's PERCENTILE.INC):
// the median of 10, 20, 30, 40 is 25.
struct WaitFigures {
    int count = 0;
    double median = 0;
    double p90 = 0;
    qint64 longest = 0;
};
WaitFigures FiguresOf(QList<qint64> waits);
// The p-th (0..1) percentile of sorted values.
double PercentileOfSorted(const QList<qint64>& sorted, double p);

// The figures of one print point in one hour of the day (hour -1: the whole period).
struct SpeedRow {
    QString point;
    int hour = -1;
    int groups = 0;        // groups sent out, returns left out
    int items = 0;
    int untimed = 0;       // groups without an order time (not in the waits)
    int returns = 0;       // return tickets (in no other figure)
    int reprints = 0;
    WaitFigures ticket;    // order -> ticket
    WaitFigures runner;    // ticket -> runner, where runners confirm
    bool minuteResolution = false;  // some of its groups come from the venue's minute times
};

struct SpeedSummary {
    QList<SpeedRow> hours;   // per point, then hour in the order of the business day
    QList<SpeedRow> points;  // per point, the whole period
    SpeedRow total;          // every point (point "")
    QList<SpeedGroup> slowest;  // the longest order -> ticket waits, longest first
};

// The hour a business day starts at: hours sort 06, 07, ... 23, 00, ... 05.
inline constexpr int kSpeedDayStartHour = 6;

// Summarises the groups: per print point and hour of the ticket, per point, overall, and
// the `slowestCount` slowest groups.
SpeedSummary SummariseSpeed(const QList<SpeedGroup>& groups, int slowestCount = 20);

// "06:00-07:00".
QString SpeedHourLabel(int hour);

}  // namespace servora
