/*
 * Checks the room board against a seeded test station. The checks cover paging rooms over a fixed
 * grid, reading each room's current bill into a TRoomState, legend counts and legend filters,
 * choosing rooms by region or print location, cancelling overdue reservations, and what failed
 * loads leave behind. Each RoomBoardTest builds a fresh TestStation, a BoardVenue and a RoomBoard
 * over the station's settings, and a 6 by 4 grid gives 24 cells a page. A test seeds rows, calls
 * FillGrid, then reads cells, counts, page state or the database.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "board/boardvenue_fixture.h"
#include "board/consumptionviewer.h"
#include "board/roomboard.h"
#include "link/db/query.h"
#include "platform/core/errorfile.h"

using namespace Qt::StringLiterals;
using namespace servora;
using servora::testing::BoardVenue;
using servora::testing::TestStation;

namespace {

// Zero-pads to two digits so names sort in board order: 5 gives "R05" and 25 gives "R25".
QString roomName(int n) { return u"R"_s + QString::number(n).rightJustified(2, u'0'); }

class RoomBoardTest : public ::testing::Test {
protected:
    // 6 columns by 4 rows makes 24 cells per page; the paging cases and the 25-room tests rely on
    // that number.
    void SetUp() override { board.setGridSize(6, 4); }

    // Room n gets board position n, so the expected board order is R01 upward.
    void addRooms(int count) {
        // Inserted in reverse so that only the board order can put them right.
        for (int n = count; n >= 1; --n) venue.room(roomName(n), n);
    }
    // Empty cells are null entries in cells(); only the entries that hold a room are counted.
    int filledCells() const {
        int filled = 0;
        for (const auto& cell : board.cells()) filled += cell ? 1 : 0;
        return filled;
    }
    // Returns the first cell that shows the room, so a room with two bills yields only one of
    // them. A room not on the board records a failure and returns a static default state, so the
    // caller's checks fail on empty fields instead of crashing.
    const TRoomState& only(const QString& roomNo) const {
        for (const auto& cell : board.cells())
            if (cell && cell->RoomNo == roomNo) return *cell;
        ADD_FAILURE() << "room not on the board: " << roomNo.toStdString();
        static const TRoomState none;
        return none;
    }
    // Room numbers of the filled cells in grid order; a room with two current bills appears twice.
    QStringList shownRooms() const {
        QStringList rooms;
        for (const auto& cell : board.cells())
            if (cell) rooms << cell->RoomNo;
        return rooms;
    }

    // Declared first because venue and board are built from it in their initializers.
    TestStation station;
    BoardVenue venue{station};
    RoomBoard board{station.sys()};
};

}  // namespace

// 25 rooms on 24-cell pages give 2 pages, and page 2 holds only R25. 24 rooms fill exactly one
// page. 0 rooms give 0 pages, yet page 1 still has 24 null cells.
TEST_F(RoomBoardTest, PagesTheRoomsByGridSize) {
    struct Case {
        int rooms;
        int page;
        int pages;
        int filled;
        QString firstRoom;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {25, 1, 2, 24, u"R01"_s, false, true},
        {25, 2, 2, 1, u"R25"_s, true, false},
        {24, 1, 1, 24, u"R01"_s, false, false},
        {0, 1, 0, 0, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rooms << " rooms, page " << c.page);
        // The rooms table is cleared for each case so rooms from earlier cases do not add up.
        station.exec(u"delete from OK_Room"_s);
        addRooms(c.rooms);
        ASSERT_EQ(board.FillGrid(c.page), RoomBoard::LoadResult::Loaded);
        EXPECT_EQ(board.pageCount(), c.pages);
        EXPECT_EQ(board.cells().size(), 24);
        EXPECT_EQ(filledCells(), c.filled);
        EXPECT_EQ(board.cells().first() ? board.cells().first()->RoomNo : QString(), c.firstRoom);
        EXPECT_EQ(board.pageUpEnabled(), c.up);
        EXPECT_EQ(board.pageDownEnabled(), c.down);
        EXPECT_FALSE(board.loadInProgress());
    }
}

TEST_F(RoomBoardTest, PageBeyondTheLastShowsTheFirstPage) {
    addRooms(25);
    ASSERT_EQ(board.FillGrid(board.currentPage()), RoomBoard::LoadResult::Loaded);
    // With 25 rooms, paging down from page 1 loads page 2, which holds only R25.
    ASSERT_EQ(board.pageDown(), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.currentPage(), 2);
    EXPECT_EQ(shownRooms(), QStringList{u"R25"_s});
    // Rooms go away: page 2 no longer exists, the first page's rooms show under page 2.
    station.exec(u"delete from OK_Room where R_No in ('R24','R25')"_s);
    ASSERT_EQ(board.FillGrid(board.currentPage()), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.currentPage(), 2);
    EXPECT_EQ(board.pageCount(), 1);
    EXPECT_EQ(filledCells(), 23);
    EXPECT_EQ(board.cells().first()->RoomNo, u"R01"_s);
}

// pageUp on the first page and pageDown on the last page leave the page unchanged.
TEST_F(RoomBoardTest, PageCommandsStayWithinThePages) {
    addRooms(25);
    ASSERT_EQ(board.FillGrid(board.currentPage()), RoomBoard::LoadResult::Loaded);
    board.pageUp();
    EXPECT_EQ(board.currentPage(), 1);
    board.pageDown();
    board.pageDown();
    EXPECT_EQ(board.currentPage(), 2);
    board.pageUp();
    EXPECT_EQ(board.currentPage(), 1);
    EXPECT_EQ(board.cells().first()->RoomNo, u"R01"_s);
}

TEST_F(RoomBoardTest, AGridTooSmallForOneCellHasNoPages) {
    addRooms(3);
    // With zero columns no cell fits, so cells() is empty rather than 24 nulls, and there are no
    // pages. pageDown still answers Loaded and stays on page 1.
    board.setGridSize(0, 4);
    EXPECT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.pageCount(), 0);
    EXPECT_TRUE(board.cells().isEmpty());
    EXPECT_EQ(board.pageDown(), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.currentPage(), 1);
}

TEST_F(RoomBoardTest, ARoomWithoutABillIsEmpty) {
    // With no bill, the minimum charge comes from the room's R_LowRoomPrice of 300, R_SettleMode 1
    // reads 先结, money fields read "0" and the booking clerk text falls back to 客订.
    venue.room(u"101"_s, 1, {{"R_SettleMode", 1}, {"R_OpenTimes", 3}});
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    const TRoomState& r = only(u"101"_s);
    EXPECT_TRUE(r.MasterState.isEmpty());
    EXPECT_TRUE(r.MasterId.isEmpty());
    EXPECT_EQ(r.ReserveClerk, u"客订"_s);
    EXPECT_EQ(r.ReserveClerkWithTitle, u"客订"_s);
    for (const QString& money : {r.FoodMoney, r.FoodMoneyInLowLimitAfterDis, r.FreeMoney,
                                 r.UnsettledFoodMoney})
        EXPECT_EQ(money, u"0"_s);
    EXPECT_EQ(r.SettleModeText, u"先结"_s);
    EXPECT_EQ(r.MinimumCharge, u"300"_s);
    EXPECT_EQ(r.RoomTypeName, u"小包"_s);
    EXPECT_EQ(r.OpenCount, 3);
    EXPECT_EQ(r.RoomPersonCount, u"6"_s);
    EXPECT_FALSE(r.CheckInTime.isValid());
    EXPECT_FALSE(r.GroupFlag);
    EXPECT_FALSE(OpensConsumption(&r));
}

TEST_F(RoomBoardTest, ReadsTheCurrentBill) {
    venue.room(u"101"_s, 1, {{"R_SettleMode", 1}});
    venue.master(u"M1"_s, u"101"_s, u"I"_s,
                 {{"MT_LowLimitMoney", 800},   {"MT_FoodMoney", 456.5},
                  {"MT_FoodMoneyInLowlimitAfterDis", 300.4}, {"MT_FoodMoneyNoSettle", 0.6},
                  {"MT_FreeMoney", 20},        {"MT_SettleMode", 0},
                  {"MT_GuestName", u"王先生"_s}, {"MT_ManCount", 5},
                  {"MT_CheckInDateTime", u"2026-03-14 19:05:00"_s},
                  {"MT_IFGroup", 1},           {"MT_TransInRoomNo", u"102"_s},
                  {"MT_Note", u"生日"_s}});
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    const TRoomState& r = only(u"101"_s);
    EXPECT_EQ(r.MasterId, u"M1"_s);
    EXPECT_EQ(r.MasterState, u"I"_s);
    EXPECT_EQ(r.MinimumCharge, u"800"_s);
    EXPECT_EQ(r.SettleModeText, u"后结"_s);  // the bill's mode wins over the room's
    // Money is shown as whole numbers: 456.5 gives "457", 300.4 gives "300" and 0.6 gives "1". The
    // nonzero unsettled amount also sets HasUnsettledFood.
    EXPECT_EQ(r.FoodMoney, u"457"_s);
    EXPECT_EQ(r.FoodMoneyInLowLimitAfterDis, u"300"_s);
    EXPECT_EQ(r.UnsettledFoodMoney, u"1"_s);
    EXPECT_TRUE(r.HasUnsettledFood);
    EXPECT_EQ(r.FreeMoney, u"20"_s);
    EXPECT_EQ(r.GuestCount, 5);
    EXPECT_TRUE(r.GroupFlag);
    EXPECT_EQ(r.CheckInTime, QDateTime(QDate(2026, 3, 14), QTime(19, 5)));
    // displayText(7) shows the check-in time, and displayText(14) shows the room the bill moved
    // into, followed by an arrow.
    EXPECT_EQ(r.displayText(7), u"开:19:05:00"_s);
    EXPECT_EQ(r.displayText(14), u"102→"_s);
    EXPECT_TRUE(OpensConsumption(&r));
}

TEST_F(RoomBoardTest, MinimumChargeIsTheRoomsWhileReservedAndTheBillsOnceOpen) {
    venue.room(u"101"_s, 1, {{"R_LowRoomPrice", 388}});
    venue.room(u"102"_s, 2, {{"R_LowRoomPrice", 388}});
    venue.master(u"M1"_s, u"101"_s, u"R"_s, {{"MT_LowLimitMoney", 999}});
    venue.master(u"M2"_s, u"102"_s, u"I"_s, {{"MT_LowLimitMoney", 999}});
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(only(u"101"_s).MinimumCharge, u"388"_s);
    EXPECT_EQ(only(u"102"_s).MinimumCharge, u"999"_s);
}

TEST_F(RoomBoardTest, ShortPhoneKeepsTheLastFourDigits) {
    // An 11-digit number keeps its last four digits, numbers of four digits or fewer are shown
    // whole after "T:", and an empty number shows nothing.
    const std::pair<QString, QString> cases[] = {
        {u"13812345678"_s, u"T:5678"_s}, {u"123"_s, u"T:123"_s}, {u"1234"_s, u"T:1234"_s},
        {QString(), QString()}};
    // Room n gets bill "M" plus its room number; the checking loop walks the cases in the same
    // order, so roomName finds each case's room again.
    int n = 0;
    for (const auto& [mobile, shown] : cases) {
        const QString room = roomName(++n);
        venue.room(room, n);
        venue.master(u"M"_s + room, room, u"I"_s, {{"MT_MobileNo", mobile}});
    }
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    n = 0;
    for (const auto& [mobile, shown] : cases) EXPECT_EQ(only(roomName(++n)).ShortPhone, shown) << mobile.toStdString();
}

TEST_F(RoomBoardTest, ClerkTextsMarkHandTypedNames) {
    // E7 has the title 经理 and E8 has none; E9, used below, has no register row at all.
    station.insert(u"RS_DangAn"_s, {{"DA_ID", u"E7"_s}, {"DA_XingMing", u"李四"_s}, {"DA_ZhiWu", u"经理"_s}});
    station.insert(u"RS_DangAn"_s, {{"DA_ID", u"E8"_s}, {"DA_XingMing", u"赵六"_s}});
    struct Case {
        const char* room;
        QVariant reserveFlag, reserveClerkNo, reserveClerk, rewardClerkNo;
        QString reserve, reserveTitled, group, reward, rewardTitled;
    };
    // 202's clerk number E9 is not in the register, yet having a number is enough to drop the "?"
    // mark that 201's typed-in name gets. A reserve flag of 0 gives 客订 and leaves group and reward
    // texts empty.
    const Case cases[] = {
        // typed-in booking clerk, reward clerk from the register with a title
        {"201", 1, QString(), u"张三"_s, u"E7"_s, u"?张三"_s, u"?张三经理"_s, u"A组"_s, u"李四"_s, u"经理李四"_s},
        // booking clerk from the register, reward clerk without a title
        {"202", 1, u"E9"_s, u"张三"_s, u"E8"_s, u"张三"_s, u"张三"_s, u"A组"_s, u"赵六"_s, u"赵六"_s},
        // the guests booked themselves
        {"203", 0, u"E9"_s, u"张三"_s, QVariant(), u"客订"_s, u"客订"_s, QString(), QString(), QString()},
    };
    int order = 0;
    for (const Case& c : cases) {
        const QString room = QString::fromUtf8(c.room);
        venue.room(room, ++order);
        venue.master(u"M"_s + room, room, u"R"_s,
                     {{"MT_ReserveFlag", c.reserveFlag}, {"MT_ReserveClerkNo", c.reserveClerkNo},
                      {"MT_ReserveClerk", c.reserveClerk}, {"MT_RewardClerkNo", c.rewardClerkNo},
                      {"MT_ReserveClerkGroup", u"A组"_s}});
    }
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        const TRoomState& r = only(QString::fromUtf8(c.room));
        EXPECT_EQ(r.ReserveClerk, c.reserve);
        EXPECT_EQ(r.ReserveClerkWithTitle, c.reserveTitled);
        EXPECT_EQ(r.ReserveClerkGroup, c.group);
        EXPECT_EQ(r.RewardClerk, c.reward);
        EXPECT_EQ(r.RewardClerkWithTitle, c.rewardTitled);
    }
}

TEST_F(RoomBoardTest, TwoCurrentBillsOfOneRoomFillTwoCells) {
    venue.room(u"101"_s, 1);
    venue.room(u"102"_s, 2);
    venue.master(u"M1"_s, u"101"_s, u"R"_s);
    // Only bills of the business date in states other than O get a cell, so 101 fills two cells
    // and 102, whose open bill is from the day before, shows empty.
    venue.master(u"M2"_s, u"101"_s, u"I"_s);
    venue.master(u"M3"_s, u"101"_s, u"O"_s);                                     // checked out
    venue.master(u"M4"_s, u"102"_s, u"I"_s, {{"MT_Date", u"2026-03-13"_s}});  // yesterday
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(shownRooms(), (QStringList{u"101"_s, u"101"_s, u"102"_s}));
    QStringList states;
    for (const auto& cell : board.cells())
        if (cell && cell->RoomNo == u"101"_s) states << cell->MasterState;
    // The order of a room's two cells is not asserted, so the states are sorted before comparing.
    states.sort();
    EXPECT_EQ(states, (QStringList{u"I"_s, u"R"_s}));
    EXPECT_TRUE(only(u"102"_s).MasterState.isEmpty());
}

// Rooms under repair are on the board in their own colours while their legend is ticked,
// and counted either way.
TEST_F(RoomBoardTest, RoomsUnderRepairShowWhileTheirLegendIsTickedAndAreCounted) {
    venue.room(u"101"_s, 1);
    // R_IfBad marks 102 as under repair, while R_Flag 1, 4 and 6 put 103, 104 and 105 under other
    // legends, as LegendOf's table below shows.
    venue.room(u"102"_s, 2, {{"R_IfBad", 1}});
    venue.room(u"103"_s, 3, {{"R_Flag", 1}});
    venue.room(u"104"_s, 4, {{"R_Flag", 4}});
    venue.room(u"105"_s, 5, {{"R_Flag", 6}});
    venue.room(u"106"_s, 6);
    venue.room(u"107"_s, 7);
    venue.room(u"108"_s, 8, {{"R_CountSales", 0}});  // shown, never counted
    venue.master(u"M6"_s, u"106"_s, u"I"_s);
    venue.master(u"M7"_s, u"107"_s, u"S"_s);
    venue.master(u"M8"_s, u"103"_s, u"R"_s);
    venue.master(u"M9"_s, u"108"_s, u"I"_s);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_TRUE(shownRooms().contains(u"102"_s));
    EXPECT_TRUE(only(u"102"_s).UnderRepair);
    EXPECT_EQ(shownRooms().size(), 8);
    // Hiding the repair legend takes 102 off the cells, but the captions below still count it.
    board.setLegendShown(LegendBadRoom, false);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_FALSE(shownRooms().contains(u"102"_s));
    EXPECT_EQ(shownRooms().size(), 7);
    ASSERT_TRUE(board.counts().has_value());
    const auto captions = LegendCaptions(*board.counts());
    EXPECT_EQ(captions[LegendNullRoom], u"空房 (4)"_s);  // 101, 102, 104, 105
    EXPECT_EQ(captions[LegendLeadRoom], u"带位房 (1)"_s);
    EXPECT_EQ(captions[LegendReserveRoom], u"已预订 (1)"_s);
    EXPECT_EQ(captions[LegendInRoom], u"已开房 (1)"_s);
    EXPECT_EQ(captions[LegendSettleRoom], u"结账中 (1)"_s);
    EXPECT_EQ(captions[LegendClearingRoom], u"清洁房 (1)"_s);
    EXPECT_EQ(captions[LegendLockRoom], u"并台房 (1)"_s);
    EXPECT_EQ(captions[LegendBadRoom], u"维修房 (1)"_s);
}

// The counts read only the bills that can count, and come out as the suite's statements
// over the whole history give them: past bills of every state, bills of earlier days still
// open, bills carried on (MT_ContinueConsume).
TEST_F(RoomBoardTest, CountsReadOnlyTheBillsThatCanCountAndMatchTheWholeHistory) {
    // R05 is the only room with R_Flag 4. X1 has R_CountSales 0, so its open bill must stay out of
    // every count.
    for (int n = 1; n <= 6; ++n) venue.room(roomName(n), n, {{"R_Flag", n == 5 ? 4 : 0}});
    venue.room(u"X1"_s, 7, {{"R_CountSales", 0}});
    const struct {
        const char16_t* room;
        const char16_t* state;
        const char16_t* date;
        int carriedOn;
    } bills[] = {
        {u"R01", u"I", u"2026-03-14", 0}, {u"R02", u"R", u"2026-03-14", 0},
        {u"R03", u"S", u"2026-03-14", 0}, {u"R04", u"I", u"2026-03-13", 0},  // left open yesterday
        {u"R04", u"I", u"2026-03-14", 1}, {u"R06", u"L", u"2026-03-14", 0},
        {u"X1", u"I", u"2026-03-14", 0},
    };
    // R04 has an open bill of the day before, plus a bill of today with MT_ContinueConsume 1. Only
    // the first has MT_ContinueConsume 0, so OpenedCur counts R01 and that older R04 bill.
    int id = 0;
    for (const auto& b : bills)
        venue.master(u"M"_s + QString::number(++id), QString::fromUtf16(b.room), QString::fromUtf16(b.state),
                     {{"MT_Date", QString::fromUtf16(b.date)}, {"MT_ContinueConsume", b.carriedOn}});
    // The history: checked out and cancelled bills of earlier days in every room.
    const char16_t* const past[] = {u"O", u"C", u"O", u"L", u"O"};
    // 40 days of 6 rooms add 240 past bills. Their states come from past by (day + n) % 5, so they
    // are only O, C or L. None is I, R or S, so the expected counts stay as listed while Master
    // holds a long history.
    for (int day = 1; day <= 40; ++day)
        for (int n = 1; n <= 6; ++n)
            venue.master(u"H"_s + QString::number(day * 10 + n), roomName(n), QString::fromUtf16(past[(day + n) % 5]),
                         {{"MT_Date", QDate(2026, 3, 14).addDays(-day).toString(u"yyyy-MM-dd"_s)}});

    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    ASSERT_TRUE(board.counts().has_value());
    const RoomCounts counts = *board.counts();
    // The suite's own count over every bill ever written.
    const QVariant openedCur = station.scalar(
        u"Select Sum(Case When MT_State='I' then 1 else 0 end) from Master MT,Ok_Room R "
        u"Where (R.R_No=MT.R_No) And (MT_ContinueConsume=0) And (R.R_CountSales=1)"_s);
    const QVariant reserve = station.scalar(
        u"Select Sum(Case When MT_State='R' then 1 else 0 end) from Master MT,Ok_Room R "
        u"Where (R.R_No=MT.R_No) And (MT_ContinueConsume=0) And (R.R_CountSales=1)"_s);
    const QVariant settle = station.scalar(
        u"Select Sum(Case When MT_State='S' then 1 else 0 end) from Master MT,Ok_Room R "
        u"Where (R.R_No=MT.R_No) And (MT_ContinueConsume=0) And (R.R_CountSales=1)"_s);
    EXPECT_EQ(counts.OpenedCur, openedCur.toInt());
    EXPECT_EQ(counts.Reserve, reserve.toInt());
    EXPECT_EQ(counts.Settle, settle.toInt());
    EXPECT_EQ(counts.OpenedCur, 2);  // R01 and yesterday's R04
    EXPECT_EQ(counts.Reserve, 1);
    EXPECT_EQ(counts.Settle, 1);
    EXPECT_EQ(counts.Null, 2);   // R05, R06 (a bill in "L" leaves the room free here)
    EXPECT_EQ(counts.Clear, 1);  // R05

    // Neither statement walks the bill history: the bills are found through an index.
    for (const QString& statement : RoomCountStatements(station.db().dialect())) {
        // SQLite's query plan for each count statement must never start a step with a full scan of
        // the bill alias MT, and must name the idx_Master_State_Room index somewhere.
        SqlQuery plan(station.db(), u"EXPLAIN QUERY PLAN "_s + statement);
        plan.exec();
        QStringList steps;
        while (plan.next()) steps << plan.text(u"detail"_s);
        for (const QString& step : steps)
            EXPECT_FALSE(step.startsWith(u"SCAN MT"_s)) << steps.join(u" | "_s).toStdString();
        EXPECT_TRUE(steps.join(u' ').contains(u"idx_Master_State_Room"_s)) << steps.join(u" | "_s).toStdString();
    }
}

TEST_F(RoomBoardTest, CountsOfAnEmptyVenueAreZero) {
    // With no rooms at all, counts still exist and every caption reads zero.
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    ASSERT_TRUE(board.counts().has_value());
    EXPECT_EQ(LegendCaptions(*board.counts())[LegendNullRoom], u"空房 (0)"_s);
    EXPECT_EQ(LegendCaptions(*board.counts())[LegendInRoom], u"已开房 (0)"_s);
}

TEST_F(RoomBoardTest, TheAreaChoiceSelectsTheRooms) {
    // Rooms 101 and 102 carry both a print location and a transfer location. Room 201 is in region
    // 2, and 301 is in region 3, whose name holds a single quote.
    venue.room(u"101"_s, 1, {{"R_PrintLocate", u"1"_s}, {"R_TransFoodLocate", u"7"_s}});
    venue.room(u"102"_s, 2, {{"R_PrintLocate", u"2"_s}, {"R_TransFoodLocate", u"8"_s}});
    venue.room(u"201"_s, 3, {{"R_PrintLocate", u"3"_s}, {"RR_ID", 2}});
    station.insert(u"RoomRegion"_s, {{"RR_ID", 3}, {"RR_Name", u"O'Neil厅"_s}});
    venue.room(u"301"_s, 4, {{"RR_ID", 3}});
    TSysset& sys = station.sys();

    struct Case {
        const char* name;
        QStringList locates;
        bool transferMode;
        QString transFoodLocate;
        int region;
        QString regionText;
        QStringList rooms;
    };
    const QStringList all{u"101"_s, u"102"_s, u"201"_s, u"301"_s};
    // Print locations win over transfer mode. Transfer mode matches TransFoodLocate as a number,
    // so "07" finds 101 and "7A" finds nothing. With neither setting, and with RegionAll, every
    // room shows. A numbered region ignores the print locations.
    const Case cases[] = {
        {"printer locations", {u"1"_s, u"3"_s}, false, {}, RegionThisPrintPoint, {}, {u"101"_s, u"201"_s}},
        {"locations win over transfer mode", {u"2"_s}, true, u"7"_s, RegionThisPrintPoint, {}, {u"102"_s}},
        {"transfer mode", {}, true, u"7"_s, RegionThisPrintPoint, {}, {u"101"_s}},
        // Whole numbers compare as numbers, as the venue server does with the location.
        {"transfer mode, location written 07", {}, true, u"07"_s, RegionThisPrintPoint, {}, {u"101"_s}},
        {"transfer mode, a location that is text", {}, true, u"7A"_s, RegionThisPrintPoint, {}, {}},
        {"no locations: every room", {}, false, u"7"_s, RegionThisPrintPoint, {}, all},
        {"transfer mode without a location: every room", {}, true, {}, RegionThisPrintPoint, {}, all},
        {"all areas", {u"1"_s}, false, {}, RegionAll, u"全部区域"_s, all},
        {"one region", {u"1"_s}, false, {}, 2, u"二楼"_s, {u"201"_s}},
        {"a region name with a quote", {}, false, {}, 3, u"O'Neil厅"_s, {u"301"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets every input afresh, so nothing carries over from the case before.
        board.setPrintLocates(c.locates);
        sys.ShouKuanHuiZongFlag = c.transferMode;
        sys.HallPayMode = c.transferMode ? 1 : 0;
        sys.TransFoodLocate = c.transFoodLocate;
        board.setRegion(c.region, c.regionText);
        ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
        EXPECT_EQ(shownRooms(), c.rooms);
    }
}

// ShouKuanHuiZongFlag alone does not filter; both rooms show until HallPayMode is 1 as well.
TEST_F(RoomBoardTest, TransferModeNeedsBothSwitches) {
    venue.room(u"101"_s, 1, {{"R_TransFoodLocate", u"7"_s}});
    venue.room(u"102"_s, 2, {{"R_TransFoodLocate", u"8"_s}});
    station.sys().TransFoodLocate = u"7"_s;
    station.sys().ShouKuanHuiZongFlag = true;
    station.sys().HallPayMode = 0;
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(shownRooms().size(), 2);
    station.sys().HallPayMode = 1;
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(shownRooms(), QStringList{u"101"_s});
}

TEST_F(RoomBoardTest, LoadRegionChoicesListsTheRegionsAfterTheTwoFixedItems) {
    EXPECT_EQ(LoadRegionChoices(station.sys()),
              (QStringList{u"本出品区域"_s, u"全部区域"_s, u"一楼"_s, u"二楼"_s}));
    // With the connection closed, only the two fixed items come back and nothing is thrown.
    station.db().close();
    EXPECT_EQ(LoadRegionChoices(station.sys()), (QStringList{u"本出品区域"_s, u"全部区域"_s}));
}

// --- reservations whose cancel time has come -------------------------------------------

namespace {

// Both values are QVariants so a case can leave the auto-cancel flag or the cancel time null.
struct ReservationCase {
    const char* name;
    QVariant autoCancel;
    QVariant cancelTime;
    bool cancelled;
};

}  // namespace

// A reservation is cancelled when auto-cancel is 1 and its cancel time is at or before the station
// clock; a time written without seconds still counts. A flag of 0 or a null time leaves it alone.
TEST_F(RoomBoardTest, OverdueReservationsAreCancelledAndTheRoomFreed) {
    // The station clock (the server's clock here) stands at 2026-03-14 20:30:00.
    const ReservationCase cases[] = {
        {"cancel time equals the server time", 1, u"2026-03-14 20:30:00"_s, true},
        {"cancel time passed", 1, u"2026-03-14 19:00"_s, true},
        {"cancel time one second ahead", 1, u"2026-03-14 20:30:01"_s, false},
        {"not set to cancel", 0, u"2026-03-14 19:00:00"_s, false},
        {"no cancel time", 1, QVariant(), false},
    };
    int n = 0;
    for (const ReservationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString room = roomName(++n);
        // The room starts flagged, locked, with a lock clerk and a service set, so a release can
        // be seen to reset all four.
        venue.room(room, n, {{"R_Flag", 1}, {"R_IfLocked", 1}, {"R_LockClerk", u"A"_s},
                             {"R_Services0", u"x"_s}, {"R_ServiceFlag", 1}});
        venue.master(u"M"_s + room, room, u"R"_s,
                     {{"MT_ReserveIfAutoCancelRoom", c.autoCancel}, {"MT_AutoCancelTime", c.cancelTime}});
        ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
        // The record painted now still shows the reservation.
        EXPECT_EQ(only(room).MasterState, u"R"_s);
        // The cancellation is written during the same load: the bill turns to C and the room's
        // flag to 0.
        const QString state =
            station.scalar(u"select MT_State from Master where MT_ID=?"_s, {QString(u"M"_s + room)}).toString();
        EXPECT_EQ(state, c.cancelled ? u"C"_s : u"R"_s);
        const QVariant flag = station.scalar(u"select R_Flag from OK_Room where R_No=?"_s, {room});
        EXPECT_EQ(flag.toInt(), c.cancelled ? 0 : 1);
        if (c.cancelled) {
            // The cancel is signed 系统自动 and stamped with the station time to the minute.
            EXPECT_EQ(station.scalar(u"select MT_CancelReserveClerk || '|' || MT_CancelReserveDateTime "
                                     u"from Master where MT_ID=?"_s, {QString(u"M"_s + room)}).toString(),
                      u"系统自动|2026-03-14 20:30"_s);
            // A freed room is unlocked, its lock clerk is emptied, R_Services0 is set to null and
            // the service flag goes to 0.
            EXPECT_EQ(station.scalar(u"select R_IfLocked || '|' || R_LockClerk || '|' || "
                                     u"coalesce(R_Services0,'null') || '|' || R_ServiceFlag "
                                     u"from OK_Room where R_No=?"_s, {room}).toString(),
                      u"0||null|0"_s);
        }
    }
    // The next load shows the cancelled rooms free.
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_TRUE(only(roomName(1)).MasterState.isEmpty());
    EXPECT_EQ(only(roomName(3)).MasterState, u"R"_s);
}

TEST(ReleaseRoom, AnswersFalseWhenTheRoomCannotBeWritten) {
    TestStation station;
    BoardVenue venue(station);
    venue.room(u"101"_s, 1, {{"R_Flag", 1}});
    EXPECT_TRUE(ReleaseRoom(station.sys(), u"101"_s));
    EXPECT_EQ(station.scalar(u"select R_Flag from OK_Room"_s).toInt(), 0);
    // The trigger aborts every update of OK_Room, so the second release fails; it answers false
    // without any prompt to the user.
    station.exec(u"create trigger no_room_writes before update on OK_Room "
                 u"begin select raise(abort, 'room locked'); end"_s);
    EXPECT_FALSE(ReleaseRoom(station.sys(), u"101"_s));
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

// --- failures ---------------------------------------------------------------------------

TEST_F(RoomBoardTest, AClosedConnectionChangesNothing) {
    addRooms(3);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    station.db().close();
    // After a good load, a closed connection makes FillGrid answer ConnectionClosed and keep the
    // three cells from before.
    EXPECT_EQ(board.FillGrid(1), RoomBoard::LoadResult::ConnectionClosed);
    EXPECT_FALSE(board.loadInProgress());
    EXPECT_EQ(filledCells(), 3);
    EXPECT_TRUE(station.prompter().texts.isEmpty());
}

TEST_F(RoomBoardTest, ARoomQueryThatFailsKeepsTheCells) {
    addRooms(3);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    station.exec(u"drop table RoomType"_s);
    // Dropping RoomType makes the room query fail: QueryFailed keeps the cells and leaves
    // errorLine empty, unlike the Failed case below.
    EXPECT_EQ(board.FillGrid(1), RoomBoard::LoadResult::QueryFailed);
    EXPECT_FALSE(board.loadInProgress());
    EXPECT_EQ(filledCells(), 3);
    EXPECT_TRUE(board.errorLine().isEmpty());
}

TEST_F(RoomBoardTest, OtherErrorsGoToTheDaysErrorFileAndTheCaption) {
    venue.room(u"101"_s, 1);
    venue.master(u"M1"_s, u"101"_s, u"R"_s,
                 {{"MT_ReserveIfAutoCancelRoom", 1}, {"MT_AutoCancelTime", u"2026-03-14 20:00"_s}});
    // The trigger blocks the update that cancels the overdue reservation, and FillGrid answers
    // Failed. The error line starts with the station time and "FillGrid Error:", carries the
    // database text, and is written with a newline to the day's error file in the station folder.
    station.exec(u"create trigger no_bill_writes before update on Master "
                 u"begin select raise(abort, 'bill locked'); end"_s);
    EXPECT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Failed);
    EXPECT_FALSE(board.loadInProgress());
    EXPECT_TRUE(board.errorLine().startsWith(u"2026-03-14 20:30:00\t FillGrid Error:"_s))
        << board.errorLine().toStdString();
    EXPECT_TRUE(board.errorLine().contains(u"bill locked"_s));
    QFile file(QDir(station.dir()).filePath(ErrorFileName(QDate(2026, 3, 14))));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), board.errorLine() + u'\n');
}

TEST(RoomLegend, EachRoomBelongsToTheLegendOfItsColour) {
    struct Case {
        QString state;
        int flag;
        bool repair;
        LegendIndex legend;
    };
    // Repair wins over any state. With no bill, flag 1 is lead, 4 is clearing, 6 is lock, and 0 or
    // 2 is empty. A reservation with flag 1 is lead, a bill in L is clearing, and S stays settle
    // even with flag 4.
    const Case cases[] = {
        {QString(), 0, false, LegendNullRoom}, {QString(), 2, false, LegendNullRoom},
        {QString(), 1, false, LegendLeadRoom}, {QString(), 4, false, LegendClearingRoom},
        {QString(), 6, false, LegendLockRoom}, {u"R"_s, 0, false, LegendReserveRoom},
        {u"R"_s, 1, false, LegendLeadRoom},    {u"I"_s, 0, false, LegendInRoom},
        {u"S"_s, 4, false, LegendSettleRoom},  {u"L"_s, 0, false, LegendClearingRoom},
        {u"I"_s, 0, true, LegendBadRoom},      {QString(), 0, true, LegendBadRoom},
    };
    for (const Case& c : cases) {
        TRoomState room;
        room.MasterState = c.state;
        room.RoomFlag = c.flag;
        room.UnderRepair = c.repair;
        EXPECT_EQ(LegendOf(room), c.legend) << c.state.toStdString() << " flag " << c.flag << " repair " << c.repair;
    }
}

// Unticked legends take their rooms off the board before the paging: the pages stay full
// and count only what is shown.
TEST_F(RoomBoardTest, UntickedLegendsHideTheirRoomsAndThePagesCloseUp) {
    // 30 rooms on 24-cell pages give 2 pages. Every third room, R01, R04 and so on up to R28, gets
    // an open bill: 10 open and 20 empty.
    addRooms(30);
    for (int n = 1; n <= 30; n += 3) venue.master(u"M"_s + QString::number(n), roomName(n), u"I"_s);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.pageCount(), 2);
    // Hiding empty rooms leaves 10 cells, one page. Hiding open rooms as well leaves none and no
    // pages.
    board.setLegendShown(LegendNullRoom, false);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_EQ(board.pageCount(), 1);
    EXPECT_EQ(shownRooms(), (QStringList{u"R01"_s, u"R04"_s, u"R07"_s, u"R10"_s, u"R13"_s, u"R16"_s,
                                         u"R19"_s, u"R22"_s, u"R25"_s, u"R28"_s}));
    board.setLegendShown(LegendInRoom, false);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_TRUE(shownRooms().isEmpty());
    EXPECT_EQ(board.pageCount(), 0);
    // The counts still cover every room.
    EXPECT_EQ(LegendCaptions(*board.counts())[LegendNullRoom], u"空房 (20)"_s);
}

// The refresh tick reloads every 1.2 s; only a load that changed something asks for a repaint.
TEST_F(RoomBoardTest, ALoadTellsWhetherTheBoardChanged) {
    addRooms(3);
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    // The first load after construction always counts as a change; an identical reload right after
    // does not.
    EXPECT_TRUE(board.lastLoadChanged());
    ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
    EXPECT_FALSE(board.lastLoadChanged());
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Each change touches a different input: a new bill, a money value, counts or region, and the
    // grid size. Every change is followed by one reload that must report it and a second that must
    // not.
    const Change changes[] = {
        {"a bill opens", [&] { venue.master(u"M1"_s, u"R02"_s, u"I"_s); }},
        {"its food money grows", [&] { station.exec(u"update Master set MT_FoodMoney=120"_s); }},
        {"a room not on this board counts", [&] { venue.room(u"X99"_s, 99, {{"R_CountSales", 1}, {"RR_ID", 2}}); board.setRegion(2, u"一楼"_s); }},
        {"the grid grows", [&] { board.setGridSize(7, 4); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
        EXPECT_TRUE(board.lastLoadChanged());
        ASSERT_EQ(board.FillGrid(1), RoomBoard::LoadResult::Loaded);
        EXPECT_FALSE(board.lastLoadChanged());
    }
}
