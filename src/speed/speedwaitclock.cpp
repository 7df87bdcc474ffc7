/*
 * Turns local times into epoch seconds with offsets_ and subtracts them, clamping waits at zero;
 * any time epochSeconds declines falls back to QDateTime::secsTo.
 */
#include "speed/speedwaitclock.h"

#include <algorithm>

namespace servora {

namespace {

constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
constexpr qint64 kSecondsPerDay = 86400;

}  // namespace

std::optional<qint64> SpeedWaitClock::ticketWait(const SpeedGroup& g) {
    const QDateTime ticket = g.ticketTime();
    if (!g.orderTime.isValid() || !ticket.isValid()) return std::nullopt;
    // A ticket stamped before its order counts as a zero wait, never a negative one.
    return std::max<qint64>(0, secsTo(g.orderTime, ticket));
}

std::optional<qint64> SpeedWaitClock::runnerWait(const SpeedGroup& g) {
    const QDateTime ticket = g.ticketTime();
    if (!g.runnerTime.isValid() || !ticket.isValid()) return std::nullopt;
    return std::max<qint64>(0, secsTo(ticket, g.runnerTime));
}

qint64 SpeedWaitClock::secsTo(const QDateTime& from, const QDateTime& to) {
    const auto a = epochSeconds(from);
    const auto b = a ? epochSeconds(to) : std::nullopt;
    if (!a || !b) return from.secsTo(to);
    return *b - *a;
}

std::optional<qint64> SpeedWaitClock::epochSeconds(const QDateTime& t) {
    if (!t.isValid() || t.timeSpec() != Qt::LocalTime || t.time().msec() != 0) return std::nullopt;
    const QDate day = t.date();
    const QTime time = t.time();
    const auto offset = offsets_.ofHour(day, time.hour());
    if (!offset) return std::nullopt;
    // Whole days since the epoch times 86400, plus seconds into the day, minus that hour's offset:
    // 1970-01-02 00:00:10 with offset 3600 gives 86400 + 10 - 3600 = 82810.
    return (day.toJulianDay() - kJulianDayOfEpoch) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000 - *offset;
}

}  // namespace servora
