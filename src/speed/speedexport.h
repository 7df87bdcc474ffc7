#pragma once

#include <QJsonObject>
#include <QString>

#include "speed/speedsummary.h"

namespace servora {

// What the figures cover, for headings.
struct SpeedPeriod {
    QString fromDay;
    QString toDay;
    QString point;        // empty: every print point
    int targetSeconds = 0;
};

// The summary as one JSON object: "period", "target", "points" and "hours" (rows with
// "point", "hour", "groups", "items", "untimed", "returns", "reprints", "ticket" and
// "runner" {count, median, p90, longest} in seconds, "minuteResolution"), "total", and
// "slowest" (groups with their times and items).
QJsonObject SpeedSummaryJson(const SpeedSummary& summary, const SpeedPeriod& period);

// Writes the summary as an .xlsx workbook: a sheet of hours and points, a sheet of the
// slowest groups. Answers false with the reason in *error.
bool WriteSpeedXlsx(const QString& path, const SpeedSummary& summary, const SpeedPeriod& period,
                    QString* error = nullptr);

// "1:05" for 65 seconds, "-" for none.
QString SpeedDurationText(double seconds);

}  // namespace servora
