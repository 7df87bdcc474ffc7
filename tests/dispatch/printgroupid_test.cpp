/*
 * Checks the print-group counter: GetPrintGroupID hands out 1, 2, 3 … for each key built by
 * PrintGroupCounterKey from a print point number and a business day, and stores the last value in
 * AutoSerialNo_PrintID. The tests cover separate keys, quoted keys, an empty key, a failing
 * database, and two stations sharing one database file.
 */
#include <gtest/gtest.h>

#include "dispatch/printgroupid.h"
#include "support/teststation.h"
#include "ticket_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

TEST(PrintGroupID, CountsPerPrintPointAndBusinessDayFromOne) {
    TestStation st;
    const QString bar14 = PrintGroupCounterKey(u"01"_s, u"2026-03-14"_s);
    // The key is the fixed prefix, the point number and the day joined with no separator.
    EXPECT_EQ(bar14, u"PRINTGROUPID012026-03-14"_s);
    EXPECT_EQ(GetPrintGroupID(st.sys(), bar14), 1);
    EXPECT_EQ(GetPrintGroupID(st.sys(), bar14), 2);
    EXPECT_EQ(GetPrintGroupID(st.sys(), PrintGroupCounterKey(u"02"_s, u"2026-03-14"_s)), 1);
    EXPECT_EQ(GetPrintGroupID(st.sys(), PrintGroupCounterKey(u"01"_s, u"2026-03-15"_s)), 1);
    EXPECT_EQ(GetPrintGroupID(st.sys(), bar14), 3);
    // The stored ASN_NO is the last number handed out for that key, not the next one.
    EXPECT_EQ(st.scalar(u"select ASN_NO from AutoSerialNo_PrintID where ASN_TYPE=?"_s, {bar14}).toInt(), 3);
}

TEST(PrintGroupID, KeysWithQuotesAreJustKeys) {
    TestStation st;
    // A quote inside the key must not break the statement; the key counts from one like any other.
    const QString key = PrintGroupCounterKey(u"0'1"_s, u"2026-03-14"_s);
    EXPECT_EQ(GetPrintGroupID(st.sys(), key), 1);
    EXPECT_EQ(GetPrintGroupID(st.sys(), key), 2);
}

TEST(PrintGroupID, EmptyKeyIsZeroWithoutTouchingTheCounters) {
    TestStation st;
    // An empty key returns 0 and creates no counter row.
    EXPECT_EQ(GetPrintGroupID(st.sys(), QString()), 0);
    EXPECT_EQ(st.scalar(u"select count(*) from AutoSerialNo_PrintID"_s).toInt(), 0);
}

TEST(PrintGroupID, DatabaseErrorIsZeroAndLogged) {
    TestStation st;
    // Without its table every counter statement fails, which exercises the error path.
    st.exec(u"drop table AutoSerialNo_PrintID"_s);
    EXPECT_EQ(GetPrintGroupID(st.sys(), u"PRINTGROUPID01"_s), 0);
    const QStringList lines = ErrorLines(st.sys());
    ASSERT_EQ(lines.size(), 1);
    // The log line begins with the station clock's time and the function name.
    EXPECT_TRUE(lines[0].startsWith(u"2026-03-14 20:30:00\tGetPrintGroupID Error:"_s))
        << lines[0].toStdString();
    // After the failure no transaction may be left open on the connection.
    EXPECT_FALSE(st.db().inTransaction());
}

TEST(PrintGroupID, StationsOfOnePrintPointDrawOneSequence) {
    // The second TSysset opens the same SQLite file with its own clock and prompter, as a second
    // station would.
    TestStation first(TestStation::Storage::File);
    FakeClock clock(first.clock().now());
    RecordingPrompter prompter;
    TSysset second(clock, prompter);
    second.LogDir = first.dir();
    second.venueDb.useSqlite(first.databasePath());
    ASSERT_TRUE(second.venueDb.open());
    const QString key = PrintGroupCounterKey(u"01"_s, u"2026-03-14"_s);
    QList<int> drawn;
    for (int i = 0; i < 4; ++i) {
        drawn << GetPrintGroupID(first.sys(), key);
        drawn << GetPrintGroupID(second, key);
    }
    // Strict alternation with no repeats shows each draw reads and advances the shared row in the
    // database, not a per-station copy.
    EXPECT_EQ(drawn, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}
