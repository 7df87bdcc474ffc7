#include <gtest/gtest.h>

#include "link/db/dberror.h"
#include "alarm/waitingwork.h"
#include "support/teststation.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::TestStation;

namespace {

class WaitingWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        station.insert(u"OK_Room"_s, {{"R_No", u"V01"_s}});
        station.insert(u"Master"_s, {{"MT_ID", u"M1"_s}, {"R_No", u"V01"_s}, {"MT_State", u"I"_s}});
    }
    void item(const QVariant& group, const QString& printer, const QString& entered, int printed = 0,
              const QString& flag = u"N"_s) {
        station.insert(u"Folio"_s, {{"MT_ID", u"M1"_s}, {"F_InputGroupID", group}, {"F_PrinterNo", printer},
                                    {"F_FoodName", u"百威啤酒"_s}, {"F_Flag", flag}, {"F_IfPrinted", printed},
                                    {"F_InputTime", entered}});
    }
    TestStation station;
};

}  // namespace

// Groups count once however many items they hold; an item without a group is a group of
// its own; printed items, payments and other printers' items do not wait here.
TEST_F(WaitingWorkTest, CountsThePrintPointsWaitingGroupsAndTheOldestEntry) {
    item(7, u"01"_s, u"2026-03-14 20:27:00"_s);
    item(7, u"01"_s, u"2026-03-14 20:27:00"_s);
    item(8, u"02"_s, u"2026-03-14 20:24:10"_s);
    item(QVariant(), u"01"_s, u"2026-03-14 20:29:00"_s);
    item(QVariant(), u"02"_s, u"2026-03-14 20:28:00"_s);
    item(5, u"01"_s, u"2026-03-14 19:00:00"_s, 1);                       // printed
    item(6, u"01"_s, u"2026-03-14 18:00:00"_s, 0, u"P"_s);              // a payment
    item(9, u"03"_s, u"2026-03-14 17:00:00"_s);                         // another print point

    const WaitingWork work = ReadWaitingWork(station.sys(), {u"01"_s, u"02"_s});
    EXPECT_EQ(work.groups, 4);  // 7, 8 and two lone items
    EXPECT_EQ(work.rows, 5);
    EXPECT_EQ(work.oldestInput, QDateTime(QDate(2026, 3, 14), QTime(20, 24, 10)));
    // Counted by the database's clock (on an embedded venue, the station's own).
    station.clock().advanceMs(90000);
    EXPECT_EQ(ReadWaitingWork(station.sys(), {u"01"_s}).countedAt, station.clock().now());

    const WaitingWork none = ReadWaitingWork(station.sys(), {u"04"_s});
    EXPECT_EQ(none.groups, 0);
    EXPECT_EQ(none.rows, 0);
    EXPECT_FALSE(none.oldestInput.isValid());
    // Before the login there are no printers and nothing to read.
    EXPECT_EQ(ReadWaitingWork(station.sys(), {}).groups, 0);
}

TEST_F(WaitingWorkTest, ALostLinkIsAnError) {
    station.db().close();
    EXPECT_THROW(ReadWaitingWork(station.sys(), {u"01"_s}), DbError);
}
