/*
 * Turns dispatch groups into wait statistics per point, per point and hour, and overall, plus the
 * slowest groups. SummariseSpeed works out each group's waits once through SpeedWaitClock and
 * feeds the same TimedGroup into three Buckets. Each Bucket finishes into a SpeedRow through
 * FiguresOf.
 */
#include "speed/speedsummary.h"

#include <QHash>
#include <QMap>
#include <algorithm>

#include "speed/speedwaitclock.h"

using namespace Qt::StringLiterals;

namespace servora {

// Interpolates between neighbours. For p 0.9 over five values, the position is 3.6, giving v[3] +
// 0.6·(v[4]−v[3]). Empty gives 0; p 1 gives the last value.
double PercentileOfSorted(const QList<qint64>& sorted, double p) {
    if (sorted.isEmpty()) return 0;
    const double position = p * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<qsizetype>(position);
    const double fraction = position - static_cast<double>(below);
    if (below + 1 >= sorted.size()) return static_cast<double>(sorted.last());
    return static_cast<double>(sorted.at(below)) +
           fraction * static_cast<double>(sorted.at(below + 1) - sorted.at(below));
}

// Sorts its own copy. An empty list gives figures with count 0.
WaitFigures FiguresOf(QList<qint64> waits) {
    WaitFigures f;
    if (waits.isEmpty()) return f;
    std::sort(waits.begin(), waits.end());
    f.count = static_cast<int>(waits.size());
    f.median = PercentileOfSorted(waits, 0.5);
    f.p90 = PercentileOfSorted(waits, 0.9);
    f.longest = waits.last();
    return f;
}

// For example, hour 23 gives 23:00-00:00.
QString SpeedHourLabel(int hour) {
    if (hour < 0) return u"全天"_s;
    return QString(u"%1:00-%2:00"_s).arg(hour, 2, 10, QChar(u'0')).arg((hour + 1) % 24, 2, 10, QChar(u'0'));
}

namespace {

// A group with its waits worked out once.
struct TimedGroup {
    const SpeedGroup* group = nullptr;
    qsizetype position = 0;  // in the summarised list
    std::optional<qint64> ticketWait;
    std::optional<qint64> runnerWait;
};

// Collects one row's groups and waits.
struct Bucket {
    SpeedRow row;
    QList<qint64> ticketWaits;
    QList<qint64> runnerWaits;

    // Reprints and resolution count for every group. A return only adds to returns, never to
    // groups, items, untimed or waits.
    void add(const TimedGroup& t) {
        const SpeedGroup& g = *t.group;
        row.reprints += g.reprints;
        row.minuteResolution = row.minuteResolution || g.minuteResolution;
        if (g.isReturn) {
            ++row.returns;
            return;
        }
        ++row.groups;
        row.items += g.itemCount;
        if (t.ticketWait) ticketWaits << *t.ticketWait;
        else ++row.untimed;
        if (t.runnerWait) runnerWaits << *t.runnerWait;
    }
    SpeedRow finish() {
        row.ticket = FiguresOf(std::move(ticketWaits));
        row.runner = FiguresOf(std::move(runnerWaits));
        return row;
    }
};

// Numbers hours from kSpeedDayStartHour: the start hour is 0 and the hour before it is 23, so
// late-night hours sort last.
int hourOrder(int hour) { return (hour - kSpeedDayStartHour + 24) % 24; }

// Print points sort as numbers where they are numbers ("2" before "10").
bool pointBefore(const QString& a, const QString& b) {
    bool okA = false;
    bool okB = false;
    const qlonglong na = a.toLongLong(&okA);
    const qlonglong nb = b.toLongLong(&okB);
    // Only two different numbers compare numerically; anything else, like "02" against "2",
    // compares as text.
    if (okA && okB && na != nb) return na < nb;
    return a < b;
}

}  // namespace

SpeedSummary SummariseSpeed(const QList<SpeedGroup>& groups, int slowestCount) {
    QHash<QString, Bucket> byPoint;
    QHash<QString, QMap<int, Bucket>> byHour;  // point -> hour order -> bucket
    Bucket all;
    QList<TimedGroup> slow;  // candidates for the slowest: timed, no returns
    SpeedWaitClock clock;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const SpeedGroup& g = groups.at(i);
        const TimedGroup t{&g, i, clock.ticketWait(g), clock.runnerWait(g)};
        Bucket& point = byPoint[g.point];
        point.row.point = g.point;
        point.add(t);
        const QDateTime ticket = g.ticketTime();
        // A group without a valid ticket time lands in hour 0.
        const int hour = ticket.isValid() ? ticket.time().hour() : 0;
        Bucket& h = byHour[g.point][hourOrder(hour)];
        h.row.point = g.point;
        h.row.hour = hour;
        h.add(t);
        all.add(t);
        if (!g.isReturn && t.ticketWait) slow << t;
    }

    SpeedSummary summary;
    QStringList points = byPoint.keys();
    std::sort(points.begin(), points.end(), pointBefore);
    for (const QString& p : points) {
        summary.points << byPoint[p].finish();
        // QMap iterates by hour order.
        for (Bucket& b : byHour[p]) summary.hours << b.finish();
    }
    summary.total = all.finish();

    // Longest first; among equal waits the earlier order first, then the earlier in the list.
    const auto slower = [](const TimedGroup& a, const TimedGroup& b) {
        if (*a.ticketWait != *b.ticketWait) return *a.ticketWait > *b.ticketWait;
        if (a.group->orderTime != b.group->orderTime) return a.group->orderTime < b.group->orderTime;
        return a.position < b.position;
    };
    // A negative count keeps none; only the first `keep` entries are sorted.
    const qsizetype keep = std::min<qsizetype>(std::max(0, slowestCount), slow.size());
    std::partial_sort(slow.begin(), slow.begin() + keep, slow.end(), slower);
    for (qsizetype i = 0; i < keep; ++i) summary.slowest << *slow.at(i).group;
    return summary;
}

}  // namespace servora
