#pragma once

#include <QDate>
#include <QHash>
#include <optional>

namespace servora {

// The local clock's offset from UTC, looked up once per hour of the wall clock: a local
// QDateTime asks the C library about the zone whenever it is made or converted (a few
// microseconds, a check of the zone file included), which is what made reading and
// summarising a month take seconds. One object per piece of work, on one thread.
class LocalOffsets {
public:
    // Seconds east of UTC for every local time in that hour of that day, or none where the
    // hour or its edges hold a clock change (a time there may not exist or may come twice).
    std::optional<int> ofHour(const QDate& day, int hour);

private:
    QHash<qint64, std::optional<int>> byHour_;  // Julian day * 24 + hour -> offset
};

}  // namespace servora
