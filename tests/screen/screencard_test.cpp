/*
 * Checks the screen helpers that need no venue. It covers how a card's age maps to a colour band
 * and clock text, how the all-day list totals what cards still want, and how the station-output
 * setting is read from and written to text.
 */
#include <gtest/gtest.h>

#include "screen/screencard.h"
#include "screen/screenoutput.h"

using namespace Qt::StringLiterals;
using namespace servora;

TEST(ScreenCardAge, ColoursTurnAtTheWarnLateAndTwiceLateTimes) {
    // With warn at 5 and late at 10 minutes, bands turn at 300 s, 600 s and twice late at 1200 s.
    // The third value of 15 moves none of the boundaries these cases test.
    const ScreenTimes times{5, 10, 15};
    const struct {
        qint64 seconds;
        CardAge age;
        const char* text;
    } cases[] = {
        {-30, CardAge::Fresh, "0:00"},  {0, CardAge::Fresh, "0:00"},      {299, CardAge::Fresh, "4:59"},
        {300, CardAge::Warn, "5:00"},    {599, CardAge::Warn, "9:59"},     {600, CardAge::Late, "10:00"},
        {1199, CardAge::Late, "19:59"},  {1200, CardAge::Overdue, "20:00"}, {3725, CardAge::Overdue, "1:02:05"},
    };
    // Negative ages read as Fresh and 0:00. Past an hour the text gains an hours field: 3725 s is
    // 1:02:05.
    for (const auto& c : cases) {
        EXPECT_EQ(AgeOf(c.seconds, times), c.age) << c.seconds;
        EXPECT_EQ(AgeText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
}

// The batch list sums what the cards up still want: struck, returned and return lines and
// bumped cards want nothing; package children count under their own names.
TEST(ScreenAllDay, SumsWhatTheCardsUpStillWant) {
    // Card a wants 6 coronas and an indented 0.5 that counts under the trimmed name. Card b wants
    // 6 more and 3 fruit plates. A flagged line, the -1 return line and the bumped copy of b add
    // nothing, giving 12.5 coronas and 3 plates.
    ScreenCard a;
    a.items = {{1, u"科罗娜"_s, u"6"_s, u"瓶"_s, {}, {}, false, false},
               {2, u"果盘"_s, u"1"_s, u"份"_s, {}, {}, true, false},
               {3, u"  科罗娜"_s, u"0.5"_s, u"瓶"_s, {}, {}, false, false}};
    ScreenCard b;
    b.items = {{4, u"科罗娜"_s, u"6"_s, u"瓶"_s, {}, {}, false, false},
               {5, u"果盘"_s, u"3"_s, u"份"_s, {}, {}, false, false},
               {6, u"薯条"_s, u"2"_s, u"份"_s, {}, {}, false, true},
               {7, u"爆米花"_s, u"-1"_s, u"份"_s, {}, {}, false, false}};
    ScreenCard gone = b;
    gone.state = ScreenCard::State::Bumped;
    const QList<AllDayCount> counts = AllDayCounts({a, b, gone});
    // Only the two names with something still wanted are listed, coronas first.
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(counts[0], (AllDayCount{u"科罗娜"_s, u"12.5"_s, u"瓶"_s}));
    EXPECT_EQ(counts[1], (AllDayCount{u"果盘"_s, u"3"_s, u"份"_s}));
    EXPECT_EQ(AllDayCountText(counts[1]), u"果盘 ×3"_s);
}

TEST(ScreenOutputSetting, KnowsItsThreeValues) {
    // Empty text reads as the printer. Case and surrounding spaces are ignored, and an unknown
    // word gives nullopt.
    EXPECT_EQ(StationOutputFromText(u""_s), StationOutput::Printer);
    EXPECT_EQ(StationOutputFromText(u"Printer"_s), StationOutput::Printer);
    EXPECT_EQ(StationOutputFromText(u" screen "_s), StationOutput::Screen);
    EXPECT_EQ(StationOutputFromText(u"screen + printer"_s), StationOutput::ScreenAndPrinter);
    EXPECT_EQ(StationOutputFromText(u"paper"_s), std::nullopt);
    // Each value written as text reads back as itself.
    for (StationOutput o : {StationOutput::Printer, StationOutput::Screen, StationOutput::ScreenAndPrinter})
        EXPECT_EQ(StationOutputFromText(StationOutputText(o)), o);
}
