#include "speed/speedwaitclock.h"

#include <algorithm>

namespace servora {

namespace {

constexpr qint64 kJulianDayOfEpoch = 2440588;  // 1970-01-01
constexpr qint64 kSecondsPerDay = 86400;

// The offset from UTC of a local time that exists exactly as written.
std::optional<int> offsetAt(const QDate& day, const QTime& time) {
    const QDateTime t(day, time);
    if (!t.isValid() || t.date() != day || t.time() != time) return std::nullopt;
    return t.offsetFromUtc();
}

}  // namespace

std::optional<qint64> SpeedWaitClock::ticketWait(const SpeedGroup& g) {
    const QDateTime ticket = g.ticketTime();
    if (!g.orderTime.isValid() || !ticket.isValid()) return std::nullopt;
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
    const auto offset = offsetOfHour(day, time.hour());
    if (!offset) return std::nullopt;
    return (day.toJulianDay() - kJulianDayOfEpoch) * kSecondsPerDay + time.msecsSinceStartOfDay() / 1000 - *offset;
}

std::optional<int> SpeedWaitClock::offsetOfHour(const QDate& day, int hour) {
    const qint64 key = day.toJulianDay() * 24 + hour;
    const auto known = offsetByHour_.constFind(key);
    if (known != offsetByHour_.cend()) return *known;
    // One offset from the second before the hour to the second after it: no clock change
    // in the hour, and none at its edges (where a time can be skipped or come twice).
    const std::optional<int> offsets[] = {
        offsetAt(day.addDays(hour == 0 ? -1 : 0), QTime((hour + 23) % 24, 59, 59)),
        offsetAt(day, QTime(hour, 0)),
        offsetAt(day, QTime(hour, 59, 59)),
        offsetAt(day.addDays(hour == 23 ? 1 : 0), QTime((hour + 1) % 24, 0)),
    };
    std::optional<int> offset = offsets[0];
    for (const auto& o : offsets)
        if (!o || o != offsets[0]) offset.reset();
    offsetByHour_.insert(key, offset);
    return offset;
}

}  // namespace servora
