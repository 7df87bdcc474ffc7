#include "platform/core/clock.h"

#include <ctime>

namespace servora {

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void SystemClock::setSystemTime(const QDateTime& time) {
    const qint64 ms = time.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>((ms % 1000) * 1000000);
    // Needs CAP_SYS_TIME; a station without it keeps its own clock.
    (void)clock_settime(CLOCK_REALTIME, &ts);
}

}  // namespace servora
