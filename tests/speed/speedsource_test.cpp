/*
 * Tests how groups timed to the minute are read from the venue's live and history rows and how
 * they join the station's own log. LoadVenueSpeedGroups builds the groups for a span of business
 * days. MergeSpeedSources keeps the log's days and adds only the venue's other days.
 * SummariseSpeed then counts the joined list.
 */
#include <gtest/gtest.h>

#include "speed/speedsource.h"
#include "speed/speedsummary.h"
#include "speedday_fixture.h"
#include "speedvenue_fixture.h"

using namespace Qt::StringLiterals;
using namespace servora;
using namespace servora::testing;

namespace {

// Returns a pointer into groups, so it stays usable only while that list lives; nullptr when no
// group has that point and print group.
const SpeedGroup* find(const QList<SpeedGroup>& groups, const QString& point, const QString& printGroup) {
    for (const SpeedGroup& g : groups)
        if (g.point == point && g.printGroup == printGroup) return &g;
    return nullptr;
}

TEST(SpeedVenueSource, DaysBeforeTheLogComeFromTheVenuesMinuteTimes) {
    TestStation st;
    AddVenueMinuteTimes(st);
    const QList<SpeedGroup> groups = LoadVenueSpeedGroups(st.sys(), u"2026-03-12"_s, u"2026-03-13"_s);
    ASSERT_EQ(groups.size(), 4);  // groups 5, 6 and the return 7 at 01; group 1 at 02
    for (const SpeedGroup& g : groups) EXPECT_TRUE(g.minuteResolution);

    const SpeedGroup* five = find(groups, u"01"_s, u"5"_s);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->itemCount, 2);
    EXPECT_EQ(five->businessDay, u"2026-03-13"_s);
    EXPECT_EQ(five->room, u"V01"_s);
    EXPECT_EQ(five->orderTime, At("2026-03-13 21:00:00"));  // the minute, as the print time has
    // The order minute 21:00 to the print at 21:04 gives 240 s.
    EXPECT_EQ(five->ticketWait(), 240);
    EXPECT_FALSE(five->isReturn);

    const SpeedGroup* six = find(groups, u"01"_s, u"6"_s);
    ASSERT_TRUE(six);
    EXPECT_EQ(six->ticketWait(), 0);
    EXPECT_EQ(six->runnerName, u"小李"_s);

    const SpeedGroup* seven = find(groups, u"01"_s, u"7"_s);
    ASSERT_TRUE(seven);
    EXPECT_TRUE(seven->isReturn);

    const SpeedGroup* history = find(groups, u"02"_s, u"1"_s);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->businessDay, u"2026-03-12"_s);
    EXPECT_EQ(history->ticketWait(), 120);

    // The fourth argument limits the load to point 02, which leaves only its history group.
    EXPECT_EQ(LoadVenueSpeedGroups(st.sys(), u"2026-03-12"_s, u"2026-03-13"_s, u"02"_s).size(), 1);
}

TEST(SpeedVenueSource, ThePointsLoggedDaysComeFromTheLogOnly) {
    TestStation st;
    AddVenueMinuteTimes(st);
    const QList<SpeedGroup> venue = LoadVenueSpeedGroups(st.sys(), u"2026-03-12"_s, u"2026-03-14"_s);
    const QList<SpeedGroup> merged = MergeSpeedSources(FixtureDay(), venue);
    // The fixture day's 12 groups, and the venue's 4 of the days before; the venue's own copy
    // of 2026-03-14 at point 01 is left out.
    EXPECT_EQ(merged.size(), 12 + 4);
    int minute = 0;
    for (const SpeedGroup& g : merged) {
        if (!g.minuteResolution) continue;
        ++minute;
        EXPECT_NE(g.businessDay, u"2026-03-14"_s);
    }
    EXPECT_EQ(minute, 4);
    const SpeedSummary s = SummariseSpeed(merged);
    ASSERT_EQ(s.points.size(), 2);
    EXPECT_TRUE(s.points.at(0).minuteResolution);
    // Point 01 comes first and is marked minute because venue groups now sit in its row beside the
    // fixture's.
    EXPECT_EQ(s.points.at(0).groups, 8 + 2);
}

}  // namespace
