#pragma once

#include <QDateTime>
#include <QHash>
#include <optional>

#include "speed/speedgroup.h"

namespace servora {

// The waits of many groups, as SpeedGroup::ticketWait and runnerWait give them, without
// asking the time zone about every moment: QDateTime::secsTo converts each local time
// through the C library (a few microseconds each, a file check included), which made a
// month's summary take seconds. The zone's offset is looked up once per hour of the wall
// clock; an hour with a clock change in it, a time with milliseconds or one not in local
// time is left to QDateTime. One object per summary, on one thread.
class SpeedWaitClock {
public:
    std::optional<qint64> ticketWait(const SpeedGroup& g);
    std::optional<qint64> runnerWait(const SpeedGroup& g);
    // Same answer as from.secsTo(to).
    qint64 secsTo(const QDateTime& from, const QDateTime& to);

private:
    // Seconds since the epoch, or none where QDateTime has to answer.
    std::optional<qint64> epochSeconds(const QDateTime& t);
    std::optional<int> offsetOfHour(const QDate& day, int hour);

    QHash<qint64, std::optional<int>> offsetByHour_;  // wall-clock hour -> offset from UTC
};

}  // namespace servora
