#include "speed/speedlocaloffsets.h"

#include <QDateTime>

namespace servora {

namespace {

// The offset from UTC of a local time that exists exactly as written.
std::optional<int> offsetAt(const QDate& day, const QTime& time) {
    const QDateTime t(day, time);
    if (!t.isValid() || t.date() != day || t.time() != time) return std::nullopt;
    return t.offsetFromUtc();
}

}  // namespace

std::optional<int> LocalOffsets::ofHour(const QDate& day, int hour) {
    const qint64 key = day.toJulianDay() * 24 + hour;
    const auto known = byHour_.constFind(key);
    if (known != byHour_.cend()) return *known;
    // One offset from the second before the hour to the second after it.
    const std::optional<int> offsets[] = {
        offsetAt(day.addDays(hour == 0 ? -1 : 0), QTime((hour + 23) % 24, 59, 59)),
        offsetAt(day, QTime(hour, 0)),
        offsetAt(day, QTime(hour, 59, 59)),
        offsetAt(day.addDays(hour == 23 ? 1 : 0), QTime((hour + 1) % 24, 0)),
    };
    std::optional<int> offset = offsets[0];
    for (const auto& o : offsets)
        if (!o || o != offsets[0]) offset.reset();
    byHour_.insert(key, offset);
    return offset;
}

}  // namespace servora
