/*
 * Tests CheckRunnerClerk and OpenPayFirstRooms against a DispatchVenue that holds runner rows
 * added with addRunner. The first test runs a table of card texts and amounts due through the
 * check. For each case it compares the outcome and the message, and on acceptance the trimmed
 * runner number and name. The second test builds pay-first rooms whose items are carried by runner
 * 007 and shows which rooms count toward that runner's room limit.
 */
#include <gtest/gtest.h>

#include "dispatch/runnercheck.h"
#include "dispatchvenue_fixture.h"

using namespace servora;
using namespace servora::testing;
using namespace Qt::StringLiterals;

namespace {

using Outcome = RunnerVerdict::Outcome;

// Joins the gtest fixture with DispatchVenue, so each test gets its own venue, its station st and
// the venue's helpers.
class RunnerCheckTest : public ::testing::Test, public DispatchVenue {};

}  // namespace

TEST_F(RunnerCheckTest, CardsAreCheckedForRightAndCredit) {
    // Runner 007 is stored with blanks around its number and name, and the accepted cases expect
    // both trimmed. The cases read the fourth argument as the carry right (1 for 007, 0 for 009)
    // and the fifth as the credit limit.
    addRunner(u"007 "_s, u" 张三 "_s, u"0000000005"_s, 1, "10");
    addRunner(u"009"_s, u"王五"_s, u"0000000009"_s, 0, "1000");
    struct Case {
        const char16_t* card;
        const char* due;
        Outcome outcome;
        const char16_t* message;
    };
    // With 007's limit of 10, a due of exactly 10 is accepted and 10.5 is over credit, so the
    // limit itself is allowed. Dues of zero or below are accepted without the credit check.
    const Case cases[] = {
        {u"0000000005", "10", Outcome::Accepted, u""},
        {u" 0000000005\r\n", "0", Outcome::Accepted, u""},  // blanks around the card are dropped
        {u"0000000005", "0", Outcome::Accepted, u""},      // nothing to collect: no credit check
        {u"0000000005", "-20", Outcome::Accepted, u""},
        {u"0000000005", "10.5", Outcome::OverCredit, u"未清帐金额已超出传菜限额!"},
        {u"0000000009", "0", Outcome::NoCarryRight, u"刷的卡没有传菜权限!"},
        {u"1234567890", "0", Outcome::UnknownCard, u"刷卡无效!"},
        {u"' or ''='", "0", Outcome::UnknownCard, u"刷卡无效!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.card).toStdString() + " due " + c.due);
        const RunnerVerdict v = CheckRunnerClerk(st.sys(), QString::fromUtf16(c.card),
                                                 Money::fromText(QString::fromUtf8(c.due)));
        EXPECT_EQ(v.outcome, c.outcome);
        EXPECT_EQ(v.message, QString::fromUtf16(c.message));
        if (c.outcome == Outcome::Accepted) {
            EXPECT_EQ(v.runnerNo, u"007"_s);
            EXPECT_EQ(v.runnerName, u"张三"_s);
        } else {
            // Every refusal leaves the runner number empty, so a caller never takes a runner from
            // a failed check.
            EXPECT_TRUE(v.runnerNo.isEmpty());
        }
    }
}

TEST_F(RunnerCheckTest, RoomLimitCountsOnlyOpenPayFirstRoomsOfTheRunner) {
    addRunner(u"007"_s, u"张三"_s, u"0000000005"_s, 1, "1000", /*roomLimit=*/2);
    // Three pay-first rooms with an uncollected item carried by 007 ...
    for (int i = 1; i <= 3; ++i) {
        const QString room = u"P0"_s + QString::number(i);
        addRoom(room);
        openMaster(u"MP"_s + QString::number(i), room, /*settleMode=*/1);
    }
    order({.masterId = u"MP1"_s, .group = 1, .transClerkNo = u"007"_s});
    // Two items in MP1 still make one room, so the count is of distinct masters.
    order({.masterId = u"MP1"_s, .group = 1, .transClerkNo = u"007"_s});  // same room twice
    order({.masterId = u"MP2"_s, .group = 2, .transClerkNo = u"007"_s});
    // ... and rooms that do not count: settled, a package child, pay-later, another runner.
    order({.masterId = u"MP3"_s, .group = 3, .settleFlag = 1, .transClerkNo = u"007"_s});
    order({.masterId = u"MP3"_s, .group = 3, .packChild = 1, .transClerkNo = u"007"_s});
    order({.masterId = u"M1"_s, .group = 4, .transClerkNo = u"007"_s});
    order({.masterId = u"MP3"_s, .group = 5, .transClerkNo = u"008"_s});
    // MP1 and MP2 count. MP3 so far holds only excluded rows, so the count is 2, which equals the
    // limit of 2 and is still accepted.
    EXPECT_EQ(OpenPayFirstRooms(st.sys(), u"007"_s), 2);
    EXPECT_TRUE(CheckRunnerClerk(st.sys(), u"0000000005"_s, Money()).accepted());

    // A plain item carried by 007 in MP3 makes three open rooms, one past the limit, and the
    // message reports both numbers.
    order({.masterId = u"MP3"_s, .group = 6, .transClerkNo = u"007"_s});
    const RunnerVerdict v = CheckRunnerClerk(st.sys(), u"0000000005"_s, Money());
    EXPECT_EQ(v.outcome, Outcome::TooManyRooms);
    EXPECT_EQ(v.message, u"未清房数:3,允许:2,未清房数超出允许数!"_s);

    // A limit of 0 means no limit.
    st.exec(u"update Clerk set C_LimitRoomsOfHall=0"_s);
    // The update reaches every clerk row and the next check sees it without re-adding the runner,
    // so the limit is read from the table on each call.
    EXPECT_TRUE(CheckRunnerClerk(st.sys(), u"0000000005"_s, Money()).accepted());
}
