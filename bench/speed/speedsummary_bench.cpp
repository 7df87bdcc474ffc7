// A year of one venue's dispatch log, two print points, about 550 groups a night (200,750
// groups), summarised for one month: the month's rows read from the log file, then the
// figures per point and hour and the 20 slowest groups. Goal: under 0.5 s.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "speed/speedlog.h"
#include "speed/speedsummary.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

// 365 nights × 550 groups gives the 200,750 groups of the year.
constexpr int kDays = 365;
constexpr int kGroupsPerNight = 550;

// One print point's log file for the whole year, written into a temporary folder that is removed
// with the object.
struct YearOfLog {
    QTemporaryDir dir;
    QString path;
    qsizetype groups = 0;

    YearOfLog() {
        path = SpeedLog::pathFor(dir.path(), u"01"_s);
        SpeedLog log(path);
        // A fixed seed makes every run write the same log.
        QRandomGenerator random(38);
        // From 1 March 2025, the 365 days take in all of December 2025, the month summarised.
        const QDate first(2025, 3, 1);
        for (int d = 0; d < kDays; ++d) {
            const QDate day = first.addDays(d);
            QList<SpeedGroup> night;
            for (int i = 0; i < kGroupsPerNight; ++i) {
                SpeedGroup g;
                // Every third group (i % 3 == 0) belongs to point 02, and the rest to 01.
                g.point = i % 3 == 0 ? u"02"_s : u"01"_s;
                g.printGroup = QString::number(i + 1);
                g.inputGroup = QString::number(d * 1000 + i);
                g.room = u"V"_s + QString::number(random.bounded(1, 40));
                g.businessDay = day.toString(u"yyyy-MM-dd"_s);
                g.itemCount = random.bounded(1, 6);
                for (int k = 0; k < g.itemCount; ++k) g.items.append({u"百威啤酒"_s, u"1"_s, u"瓶"_s});
                // Evenings from 19:00 into the small hours.
                g.orderTime = QDateTime(day, QTime(19, 0)).addSecs(random.bounded(0, 9 * 3600));
                // Every 50th group has no order time. Its shown time is then counted from 22:00
                // that day.
                if (i % 50 == 0) g.orderTime = QDateTime();
                g.shownTime = (g.orderTime.isValid() ? g.orderTime : QDateTime(day, QTime(22, 0)))
                                  .addSecs(random.bounded(1, 900));
                g.acceptedTime = g.shownTime.addSecs(random.bounded(0, 3));
                // Only point 02's groups get a runner time.
                if (g.point == u"02"_s) g.runnerTime = g.shownTime.addSecs(random.bounded(30, 1200));
                // Groups 0, 97, 194, 291, 388 and 485 are returns: six a night.
                g.isReturn = i % 97 == 0;
                night << g;
            }
            log.append(night);
            groups += night.size();
        }
    }
};

YearOfLog& year() {
    // Built on first call. year() runs before the timed loop, so writing the log is never timed.
    static YearOfLog log;
    return log;
}

void BM_SummariseMonth(benchmark::State& state) {
    YearOfLog& y = year();
    qsizetype read = 0;
    for (auto _ : state) {
        // Each pass reads the file again, so the timing covers both reading the month and
        // summarising it.
        const QList<SpeedGroup> month = SpeedLog::loadFiles({y.path}, u"2025-12-01"_s, u"2025-12-31"_s);
        const SpeedSummary summary = SummariseSpeed(month, 20);
        read = month.size();
        benchmark::DoNotOptimize(summary.total.ticket.median);
    }
    state.counters["log_groups"] = static_cast<double>(y.groups);
    state.counters["month_groups"] = static_cast<double>(read);
}
// Runs for at least two seconds of measured time.
BENCHMARK(BM_SummariseMonth)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
