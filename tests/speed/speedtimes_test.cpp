// Reading the log's times and working out waits without a time-zone lookup per moment:
// the answers must be QDateTime's own, in zones with and without clock changes.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <ctime>

#include "speed/speedlog.h"
#include "speed/speedsummary.h"
#include "speed/speedwaitclock.h"
#include "speedday_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// The process's local zone for one test, given as a POSIX rule so that no zone files are needed.
class LocalZone {
public:
    explicit LocalZone(const char* rule) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", rule);
        tzset();
    }
    ~LocalZone() {
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool had_;
    QByteArray old_;
};

// China (no clock change), central Europe (02:00 -> 03:00 on 2026-03-29, 03:00 -> 02:00 on
// 2026-10-25), the US east (2026-03-08, 2026-11-01) and Lord Howe Island (half-hour change).
const char* const kZones[] = {"UTC0", "CST-8", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0",
                              "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0"};

QDateTime readTheSlowWay(const QString& text) {
    if (text.isEmpty()) return {};
    for (const QString& format : {u"yyyy-MM-dd hh:mm:ss"_s, u"yyyy-MM-dd hh:mm"_s, u"yyyy-MM-dd"_s}) {
        const QDateTime t = QDateTime::fromString(text, format);
        if (t.isValid()) return t;
    }
    return {};
}

TEST(SpeedTimes, TextIsReadAsTheDateFormatsReadIt) {
    const QStringList texts = {
        u"2026-03-14 20:30:05"_s, u"2026-03-14 00:00:00"_s, u"2026-03-14 23:59:59"_s, u"2024-02-29 12:00:00"_s,
        u"2025-02-29 12:00:00"_s, u"2026-03-14 24:00:00"_s, u"2026-03-14 20:60:00"_s, u"2026-13-01 10:00:00"_s,
        u"0000-01-01 10:00:00"_s, u"2026-03-14 20:30"_s, u"2026-03-14"_s, u"2026-3-14 20:30:05"_s,
        u"2026-03-14T20:30:05"_s, u"2026-03-14 20:30:0x"_s, u"２０２６-03-14 20:30:05"_s, u"-026-03-14 20:30:05"_s,
        u"2026-03-29 02:30:00"_s, u""_s, u"garbage"_s,
    };
    for (const char* zone : kZones) {
        const LocalZone local(zone);
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(zone) + " '" + text.toStdString() + "'");
            const QDateTime expected = readTheSlowWay(text);
            const QDateTime read = SpeedTimeFromText(text);
            EXPECT_EQ(read.isValid(), expected.isValid());
            EXPECT_EQ(read, expected);
            EXPECT_EQ(read.toString(Qt::ISODate), expected.toString(Qt::ISODate));
        }
    }
}

TEST(SpeedTimes, WaitsAreQDateTimesSecondsAcrossMidnightMonthsAndClockChanges) {
    const QList<std::pair<const char*, const char*>> pairs = {
        {"2026-03-14 20:00:00", "2026-03-14 20:05:00"},  // an ordinary evening
        {"2026-03-14 23:58:30", "2026-03-15 00:01:30"},  // past midnight
        {"2025-11-30 23:59:00", "2025-12-01 00:02:10"},  // into a new month
        {"2025-12-31 23:59:59", "2026-01-01 00:00:01"},  // and a new year
        {"2026-03-29 01:59:30", "2026-03-29 03:00:30"},  // Europe springs forward
        {"2026-03-29 01:30:00", "2026-03-29 01:45:00"},
        {"2026-10-25 01:59:00", "2026-10-25 03:01:00"},  // Europe falls back
        {"2026-10-25 02:10:00", "2026-10-25 02:40:00"},  // an hour that comes twice
        {"2026-03-08 01:50:00", "2026-03-08 03:10:00"},  // the US springs forward
        {"2026-11-01 00:50:00", "2026-11-01 02:10:00"},  // the US falls back
        {"2026-04-05 01:40:00", "2026-04-05 02:20:00"},  // Lord Howe, half an hour back
        {"2026-10-04 01:50:00", "2026-10-04 02:40:00"},  // and forward
        {"2026-03-29 00:30:00", "2026-03-29 04:10:00"},  // hours on both sides of the change
        {"2026-10-25 00:30:00", "2026-10-25 04:10:00"},
        {"2026-03-07 23:40:00", "2026-03-08 04:05:00"},
        {"2026-10-31 23:40:00", "2026-11-01 04:05:00"},
        {"2026-04-05 00:20:00", "2026-04-05 03:40:00"},
        {"2026-03-14 20:05:00", "2026-03-14 20:00:00"},  // backwards: negative, as secsTo says
    };
    for (const char* zone : kZones) {
        const LocalZone local(zone);
        SpeedWaitClock clock;  // one clock for every pair: its hours are remembered
        for (int round = 0; round < 2; ++round) {
            for (const auto& [from, to] : pairs) {
                SCOPED_TRACE(std::string(zone) + " " + from + " -> " + to);
                const QDateTime a = At(from);
                const QDateTime b = At(to);
                EXPECT_EQ(clock.secsTo(a, b), a.secsTo(b));
            }
        }
        // Milliseconds and times in UTC go to QDateTime as they are.
        const QDateTime withMsecs = At("2026-03-14 20:00:00").addMSecs(700);
        EXPECT_EQ(clock.secsTo(withMsecs, At("2026-03-14 20:01:00")), withMsecs.secsTo(At("2026-03-14 20:01:00")));
        const QDateTime utc = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
        EXPECT_EQ(clock.secsTo(utc, At("2026-03-14 20:00:00")), utc.secsTo(At("2026-03-14 20:00:00")));
    }
    // The springing forward itself: a minute passed, not an hour and a minute.
    const LocalZone europe(kZones[2]);
    SpeedWaitClock clock;
    EXPECT_EQ(clock.secsTo(At("2026-03-29 01:59:30"), At("2026-03-29 03:00:30")), 60);
    EXPECT_EQ(clock.secsTo(At("2026-03-29 00:59:30"), At("2026-03-29 01:00:30")), 60);
    EXPECT_EQ(clock.secsTo(At("2026-03-29 00:30:00"), At("2026-03-29 04:10:00")), 2 * 3600 + 40 * 60);
}

TEST(SpeedTimes, ALoggedMomentReadsBackAsTheSameInstantAndWallClock) {
    // Either side of each clock change. (A time in an hour that comes twice names no single
    // moment in the log's text, nor in QDateTime's own reading of it, so none is here.)
    const QList<std::pair<const char*, const char*>> moments = {
        {"2026-03-14 20:00:00", "2026-03-14 20:05:07"}, {"2026-03-14 23:58:30", "2026-03-15 00:01:30"},
        {"2026-03-29 01:59:30", "2026-03-29 03:00:30"}, {"2026-10-25 01:59:59", "2026-10-25 03:00:00"},
        {"2026-03-08 01:59:00", "2026-03-08 03:01:00"}, {"2026-11-01 00:59:59", "2026-11-01 02:00:00"},
        {"2026-04-05 01:29:59", "2026-04-05 02:00:00"}, {"2026-10-04 01:59:00", "2026-10-04 02:31:00"},
    };
    for (const char* zone : kZones) {
        const LocalZone local(zone);
        QTemporaryDir dir;
        SpeedLog log(SpeedLog::pathFor(dir.path(), u"01"_s));
        QList<SpeedGroup> written;
        for (const auto& [ordered, accepted] : moments) {
            SpeedGroup g = Printed("1", ordered, accepted, 1);
            g.runnerTime = g.bumpTime = g.acceptedTime.addSecs(61);
            log.append(g);
            written << g;
        }
        const QList<SpeedGroup> read = log.load(u"2026-03-14"_s, u"2026-03-14"_s);
        ASSERT_EQ(read.size(), written.size());
        for (qsizetype i = 0; i < read.size(); ++i) {
            SCOPED_TRACE(std::string(zone) + " " + moments.at(i).first);
            const SpeedGroup& r = read.at(i);
            const SpeedGroup& w = written.at(i);
            EXPECT_EQ(r, w);
            for (const auto& [got, put] : {std::pair{r.orderTime, w.orderTime}, {r.acceptedTime, w.acceptedTime},
                                           {r.runnerTime, w.runnerTime}, {r.bumpTime, w.bumpTime}}) {
                EXPECT_EQ(got.toMSecsSinceEpoch(), put.toMSecsSinceEpoch());
                EXPECT_EQ(SpeedTimeText(got), SpeedTimeText(put));
            }
            EXPECT_EQ(r.ticketWait(), w.ticketWait());
            EXPECT_EQ(r.runnerWait(), w.runnerWait());
        }
    }
}

// A month of random groups across Europe's spring change: every figure the summary gives is
// the one the groups' own waits give.
TEST(SpeedTimes, SummaryFiguresAreTheGroupsOwnWaits) {
    const LocalZone europe(kZones[2]);
    QRandomGenerator random(38);
    QList<SpeedGroup> groups;
    for (int day = 0; day < 31; ++day) {
        const QDate date = QDate(2026, 3, 10).addDays(day);
        for (int i = 0; i < 40; ++i) {
            const QDateTime ordered = QDateTime(date, QTime(19, 0)).addSecs(random.bounded(0, 9 * 3600));
            SpeedGroup g = Printed("1", nullptr, "2026-03-14 20:00:00", 1 + i % 3, i % 2 ? u"02"_s : u"01"_s);
            g.printGroup = QString::number(i);
            g.businessDay = date.toString(u"yyyy-MM-dd"_s);
            g.orderTime = i % 17 == 0 ? QDateTime() : ordered;
            // Now and then a wait of hours, from before a clock change to after it.
            g.shownTime = g.acceptedTime = ordered.addSecs(random.bounded(1, i % 5 ? 2400 : 5 * 3600));
            if (g.point == u"02"_s) g.runnerTime = g.shownTime.addSecs(random.bounded(1, 3600));
            g.isReturn = i % 23 == 0;
            groups << g;
        }
    }
    const SpeedSummary s = SummariseSpeed(groups, 50);

    QMap<QString, QList<qint64>> ticketWaits;
    QMap<QString, QList<qint64>> runnerWaits;
    QList<qsizetype> timed;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const SpeedGroup& g = groups.at(i);
        if (g.isReturn) continue;
        if (const auto w = g.ticketWait()) {
            ticketWaits[g.point] << *w;
            timed << i;
        }
        if (const auto w = g.runnerWait()) runnerWaits[g.point] << *w;
    }
    const auto expectFigures = [](const WaitFigures& got, const QList<qint64>& waits) {
        const WaitFigures expected = FiguresOf(waits);
        EXPECT_EQ(got.count, expected.count);
        EXPECT_DOUBLE_EQ(got.median, expected.median);
        EXPECT_DOUBLE_EQ(got.p90, expected.p90);
        EXPECT_EQ(got.longest, expected.longest);
    };
    ASSERT_EQ(s.points.size(), 2);
    for (const SpeedRow& row : s.points) {
        SCOPED_TRACE(row.point.toStdString());
        expectFigures(row.ticket, ticketWaits.value(row.point));
        expectFigures(row.runner, runnerWaits.value(row.point));
    }
    std::stable_sort(timed.begin(), timed.end(), [&](qsizetype a, qsizetype b) {
        const qint64 wa = *groups.at(a).ticketWait();
        const qint64 wb = *groups.at(b).ticketWait();
        if (wa != wb) return wa > wb;
        return groups.at(a).orderTime < groups.at(b).orderTime;
    });
    ASSERT_EQ(s.slowest.size(), 50);
    for (qsizetype i = 0; i < s.slowest.size(); ++i) EXPECT_EQ(s.slowest.at(i), groups.at(timed.at(i))) << i;
}

}  // namespace
