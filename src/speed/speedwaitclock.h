#pragma once

#include <QDateTime>
#include <optional>

#include "speed/speedgroup.h"
#include "speed/speedlocaloffsets.h"

namespace servora {

// The waits of many groups, as SpeedGroup::ticketWait and runnerWait give them, without
// asking the time zone about every local moment (QDateTime::secsTo converts both through
// the C library): the offset comes from LocalOffsets; an hour with a clock change, a time
// with milliseconds or one not in local time is left to QDateTime. One object per summary.
class SpeedWaitClock {
public:
    std::optional<qint64> ticketWait(const SpeedGroup& g);
    std::optional<qint64> runnerWait(const SpeedGroup& g);
    // Same answer as from.secsTo(to).
    qint64 secsTo(const QDateTime& from, const QDateTime& to);

private:
    // Seconds since the epoch, or none where QDateTime has to answer.
    std::optional<qint64> epochSeconds(const QDateTime& t);

    LocalOffsets offsets_;
};

}  // namespace servora
