/*
 * Tests the speed summary. PercentileOfSorted reads between neighbours in a sorted list of waits,
 * and SummariseSpeed turns groups into per-hour rows, per-point day rows, a total row and a list
 * of the slowest groups. The fixture day's figures are checked against values worked out by hand,
 * and a minute-timed group must mark its hour and total rows.
 */
#include <gtest/gtest.h>

#include "speed/speedsummary.h"
#include "speedday_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// The rank is p times (n - 1), read between its neighbours: for {10,20,30,40} at 0.9 the rank is
// 2.7, so 30 plus 0.7 of 10 gives 37. A single value gives itself, and an empty list gives 0.
TEST(SpeedPercentiles, InterpolateBetweenTheNearestRanks) {
    struct Case {
        QList<qint64> sorted;
        double p;
        double expected;
    };
    const QList<Case> cases = {
        {{10, 20, 30, 40}, 0.5, 25},   {{10, 20, 30, 40}, 0.9, 37}, {{7}, 0.5, 7},       {{7}, 0.9, 7},
        {{1, 2, 3}, 0.5, 2},           {{0, 100}, 0.9, 90},         {{5, 5, 5, 50}, 1.0, 50}, {{}, 0.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<qint64>(c.sorted.begin(), c.sorted.end())) + " p" +
                     std::to_string(c.p));
        EXPECT_DOUBLE_EQ(PercentileOfSorted(c.sorted, c.p), c.expected);
    }
}

TEST(SpeedSummary, FixtureDayMatchesTheFiguresWorkedOutByHand) {
    const SpeedSummary s = SummariseSpeed(FixtureDay());
    struct Expected {
        QString point;
        int hour;  // -1: the point's whole day
        int groups, items, untimed, returns, reprints;
        int count;
        double median, p90;
        qint64 longest;
        int runnerCount;
        double runnerMedian, runnerP90;
        qint64 runnerLongest;
    };
    // In the business day's order: 20, 23, then 00 after midnight.
    const QList<Expected> hours = {
        {u"01"_s, 20, 5, 9, 1, 1, 2, 4, 105, 255, 300, 0, 0, 0, 0},
        {u"01"_s, 23, 1, 1, 0, 0, 0, 1, 60, 60, 60, 0, 0, 0, 0},
        {u"01"_s, 0, 2, 6, 0, 0, 0, 2, 112.5, 166.5, 180, 0, 0, 0, 0},
        {u"02"_s, 21, 3, 3, 0, 0, 0, 3, 5, 9, 10, 3, 360, 552, 600},
    };
    const QList<Expected> points = {
        {u"01"_s, -1, 8, 16, 1, 1, 2, 7, 60, 228, 300, 0, 0, 0, 0},
        {u"02"_s, -1, 3, 3, 0, 0, 0, 3, 5, 9, 10, 3, 360, 552, 600},
    };
    // Compares every field of a row; the fixture day's times are to the second, so every row must
    // come out unmarked.
    const auto check = [](const SpeedRow& r, const Expected& e) {
        SCOPED_TRACE(QString(e.point + u" hour "_s + QString::number(e.hour)).toStdString());
        EXPECT_EQ(r.point, e.point);
        EXPECT_EQ(r.hour, e.hour);
        EXPECT_EQ(r.groups, e.groups);
        EXPECT_EQ(r.items, e.items);
        EXPECT_EQ(r.untimed, e.untimed);
        EXPECT_EQ(r.returns, e.returns);
        EXPECT_EQ(r.reprints, e.reprints);
        EXPECT_EQ(r.ticket.count, e.count);
        EXPECT_DOUBLE_EQ(r.ticket.median, e.median);
        EXPECT_DOUBLE_EQ(r.ticket.p90, e.p90);
        EXPECT_EQ(r.ticket.longest, e.longest);
        EXPECT_EQ(r.runner.count, e.runnerCount);
        EXPECT_DOUBLE_EQ(r.runner.median, e.runnerMedian);
        EXPECT_DOUBLE_EQ(r.runner.p90, e.runnerP90);
        EXPECT_EQ(r.runner.longest, e.runnerLongest);
        EXPECT_FALSE(r.minuteResolution);
    };
    ASSERT_EQ(s.hours.size(), hours.size());
    for (qsizetype i = 0; i < hours.size(); ++i) check(s.hours.at(i), hours.at(i));
    ASSERT_EQ(s.points.size(), points.size());
    for (qsizetype i = 0; i < points.size(); ++i) check(s.points.at(i), points.at(i));
    // Eleven groups but only ten waits, because point 01's one untimed group has no ticket wait.
    EXPECT_EQ(s.total.groups, 11);
    EXPECT_EQ(s.total.ticket.count, 10);
    // Waits of both points: 2 5 10 20 45 60 60 150 180 300.
    EXPECT_DOUBLE_EQ(s.total.ticket.median, 52.5);
    EXPECT_DOUBLE_EQ(s.total.ticket.p90, 192);
}

TEST(SpeedSummary, SlowestGroupsComeLongestFirstWithoutReturnsOrUntimedGroups) {
    const SpeedSummary s = SummariseSpeed(FixtureDay(), 20);
    QStringList order;
    for (const SpeedGroup& g : s.slowest) order << g.point + u'#' + g.printGroup;
    // 300, 180, 150, then the two 60 s waits earlier order first, 45, 20, 10, 5, 2.
    EXPECT_EQ(order, (QStringList{u"01#4"_s, u"01#7"_s, u"01#2"_s, u"01#1"_s, u"01#8"_s, u"01#9"_s, u"01#3"_s,
                                  u"02#3"_s, u"02#1"_s, u"02#2"_s}));
    // The slowest group, 01#4 at 300 s, keeps its reprint count.
    EXPECT_EQ(s.slowest.first().reprints, 2);
    // The second argument caps the length of the list.
    EXPECT_EQ(SummariseSpeed(FixtureDay(), 3).slowest.size(), 3);
    EXPECT_TRUE(SummariseSpeed({}, 20).slowest.isEmpty());
}

TEST(SpeedSummary, MinuteTimesNeverGiveANegativeWaitAndMarkTheirRows) {
    // The two times are 40 s apart in the wrong order; at minute resolution the longest wait must
    // still be 0, not negative.
    SpeedGroup g = Printed("1", "2026-03-14 20:00:40", "2026-03-14 20:00:00", 1);
    g.minuteResolution = true;
    const SpeedSummary s = SummariseSpeed({g});
    ASSERT_EQ(s.hours.size(), 1);
    EXPECT_EQ(s.hours.first().ticket.longest, 0);
    EXPECT_TRUE(s.hours.first().minuteResolution);
    EXPECT_TRUE(s.total.minuteResolution);
}

}  // namespace
