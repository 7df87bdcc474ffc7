/*
 * Benchmarks loading and painting a room board of 500 rooms. fillVenue writes the rooms and their
 * bills into a test station, showEveryRoom sets the board to show every room on one 20 by 25 grid,
 * FillGrid(1) loads the cells, and paintBoard draws each cell into an off-screen image through
 * RoomCellPainter. The combined benchmark shares this setup with a load-only half and a paint-only
 * half. A fourth benchmark compares loads against a station that also holds a long bill history.
 * Setup runs before each benchmark's loop, so only the loads and paints are timed.
 */
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include "board/boardvenue_fixture.h"
#include "board/roomboard.h"
#include "board/roomcellpainter.h"

using namespace Qt::StringLiterals;
using namespace servora;

namespace {

constexpr int kRooms = 500;
constexpr int kColumns = 20;
// 20 columns times 25 rows is 500, matching kRooms, so the grid has a cell for every room.
constexpr int kRows = 25;  // every room on one page

// 500 rooms in every state: a quarter open, some reserved, settling, cleaning, led in.
void fillVenue(servora::testing::TestStation& station) {
    servora::testing::BoardVenue venue(station);
    // All 500 rooms and their bills go in under one transaction, which is committed after the
    // loop.
    Transaction tx(station.db());
    for (int n = 1; n <= kRooms; ++n) {
        // Room numbers are zero-padded to three digits: n 7 gives R007 and n 500 gives R500.
        // fillHistory builds the same names, so its bills land on these rooms.
        const QString room = u"R"_s + QString::number(n).rightJustified(3, u'0');
        // kind cycles from 0 to 7 and picks the room's state. Kinds 0 and 1 get a bill in state I,
        // kind 2 a reservation and kind 3 a pre-settled bill. Kinds 4 to 7 get no bill, and kinds
        // 6 and 7 get R_Flag 1 and 4.
        const int kind = n % 8;
        venue.room(room, n, {{"R_Flag", kind == 6 ? 1 : kind == 7 ? 4 : 0}, {"R_OpenTimes", n % 4}});
        const QString id = u"M"_s + room;
        switch (kind) {
            case 0:
            case 1:
                // Food money is (120 * n) mod 3000, so it varies by room: n 8 gives 960 and n 25
                // gives 0.
                venue.master(id, room, u"I"_s,
                             {{"MT_FoodMoney", 120 * n % 3000}, {"MT_LowLimitMoney", 800},
                              {"MT_FoodMoneyInLowlimitAfterDis", 100 * n % 2000},
                              {"MT_CheckInDateTime", u"2026-03-14 19:30:00"_s}, {"MT_ManCount", 6},
                              {"MT_GuestName", u"王先生"_s}, {"MT_MobileNo", u"13812345678"_s}});
                break;
            case 2:
                venue.master(id, room, u"R"_s,
                             {{"MT_ReserveFlag", 1}, {"MT_ReserveClerk", u"张敏"_s},
                              {"MT_ArriveDateTime", u"2026-03-14 21:00:00"_s}});
                break;
            case 3:
                venue.master(id, room, u"S"_s, {{"MT_FoodMoney", 2360}, {"MT_PreSettleFlag", 1}});
                break;
            default:
                break;
        }
    }
    tx.commit();
}

// The whole venue on one page.
void showEveryRoom(RoomBoard& board) {
    board.setRegion(RegionAll, QString());
    board.setGridSize(kColumns, kRows);
}

void paintBoard(QImage& image, const RoomCellPainter& cells, const RoomBoard& board,
                const RoomBoardStyle& style) {
    // The painter is bound to the image and ends at the end of this function, so drawing is
    // finished before the caller reads the bits.
    QPainter painter(&image);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            cells.paint(painter,
                        QRect(column * (style.GridCellWidth + 1), row * (style.GridCellHeight + 1),
                              style.GridCellWidth, style.GridCellHeight),
                        board.cellAt(column, row), false);
}

void BM_LoadAndPaint500Rooms(benchmark::State& state) {
    servora::testing::TestStation station;
    fillVenue(station);
    RoomBoard board(station.sys());
    showEveryRoom(board);
    RoomBoardStyle style = RoomBoardStyle::initial();
    style.JianBianSe_NotSelected = 1;
    const RoomCellPainter cells(style);
    QImage image(kColumns * (style.GridCellWidth + 1), kRows * (style.GridCellHeight + 1),
                 QImage::Format_RGB32);
    // Each iteration reloads the whole grid and repaints it. A failed load ends the run with an
    // error instead of timing paints of an unloaded board.
    for (auto _ : state) {
        if (board.FillGrid(1) != RoomBoard::LoadResult::Loaded) {
            state.SkipWithError("load failed");
            break;
        }
        paintBoard(image, cells, board, style);
        // Passing the image bits through DoNotOptimize keeps the painting from being dropped as
        // unused work.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rooms"] = static_cast<double>(kRooms);
}
// Five repetitions, reporting only their aggregates instead of each run.
BENCHMARK(BM_LoadAndPaint500Rooms)->Unit(benchmark::kMillisecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The two halves on their own, to see where the time goes.
void BM_Load500Rooms(benchmark::State& state) {
    servora::testing::TestStation station;
    fillVenue(station);
    RoomBoard board(station.sys());
    showEveryRoom(board);
    // Load only; the result goes to DoNotOptimize so the call is kept.
    for (auto _ : state) benchmark::DoNotOptimize(board.FillGrid(1));
}
BENCHMARK(BM_Load500Rooms)->Unit(benchmark::kMillisecond);

constexpr int kPastBills = 100000;
constexpr int kFolioRows = 1000000;

// Years of trade: 100,000 checked-out and cancelled bills of earlier days spread over the
// rooms, and 1,000,000 ordered items on them, all dispatched.
void fillHistory(servora::testing::TestStation& station) {
    Transaction tx(station.db());
    // A recursive CTE counts i from 1 to kPastBills inside the database, instead of issuing
    // separate inserts. Rooms are padded as in fillVenue: i 7 gives R008. Bills step one more day
    // back every 300, so i 1 to 299 fall one day before and i 100000 falls 334 days before. Every
    // tenth bill is C and the rest are O.
    station.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 u"INSERT INTO Master (MT_ID, R_No, MT_Date, MT_State, MT_FoodMoney) "
                 u"SELECT 'H' || i, 'R' || substr('00' || (i % 500 + 1), -3), "
                 u"date('2026-03-14', '-' || (1 + i / 300) || ' days'), "
                 u"CASE WHEN i % 10 = 0 THEN 'C' ELSE 'O' END, i % 3000 FROM n"_s,
                 {kPastBills});
    // Items spread over bills by i mod kPastBills plus one, which gives ten items per bill. Group
    // IDs come from i / 3 and printers run from 01 to 04. The placeholders bind in order: the row
    // count first, then kPastBills.
    station.exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                 u"INSERT INTO Folio (MT_ID, FD_No, F_FoodName, F_Price, F_Quantity, F_InputGroupID, "
                 u"F_InputGroupCount, F_PrinterNo, F_IfPrinted, F_PrintTime, F_MixPrint, F_IfTransed) "
                 u"SELECT 'H' || (i % ? + 1), '0' || (i % 200), '百威啤酒', 15, 1, i / 3, 3, "
                 u"'0' || (i % 4 + 1), 1, '2026-03-01 20:00', 1, 1 FROM n"_s,
                 {kFolioRows, kPastBills});
    tx.commit();
}

double meanLoadMs(RoomBoard& board, int loads) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < loads; ++i) board.FillGrid(1);
    // Nanoseconds divided by 1e6 give milliseconds, then the total is divided by the number of
    // loads: 20 loads in 300,000,000 ns give 15 ms. loads must be above zero.
    return static_cast<double>(timer.nsecsElapsed()) / 1e6 / loads;
}

// The same 500 rooms with the long history. The goal is a load no slower than twice the
// small venue's: the counter history_ratio compares the two, measured side by side.
void BM_Load500RoomsWithLongHistory(benchmark::State& state) {
    servora::testing::TestStation small;
    fillVenue(small);
    RoomBoard smallBoard(small.sys());
    showEveryRoom(smallBoard);
    servora::testing::TestStation station;
    fillVenue(station);
    fillHistory(station);
    RoomBoard board(station.sys());
    showEveryRoom(board);
    // Only the long-history board is timed here; the small board serves only as the reference for
    // the ratio below.
    for (auto _ : state) {
        if (board.FillGrid(1) != RoomBoard::LoadResult::Loaded) {
            state.SkipWithError("load failed");
            break;
        }
    }
    // Both means are taken after the timed loop, back to back, so the two figures come from the
    // same conditions.
    const double smallMs = meanLoadMs(smallBoard, 20);
    const double longMs = meanLoadMs(board, 20);
    state.counters["history_ratio"] = longMs / smallMs;  // goal: <= 2
    state.counters["past_bills"] = kPastBills;
    state.counters["folio_rows"] = kFolioRows;
}
BENCHMARK(BM_Load500RoomsWithLongHistory)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Paint500Rooms(benchmark::State& state) {
    servora::testing::TestStation station;
    fillVenue(station);
    RoomBoard board(station.sys());
    showEveryRoom(board);
    // The board is loaded once before the loop, so every iteration paints the same cells and the
    // timing covers painting alone.
    board.FillGrid(1);
    // Unlike the combined benchmark, this one keeps the style exactly as initial() returns it.
    const RoomBoardStyle style = RoomBoardStyle::initial();
    const RoomCellPainter cells(style);
    QImage image(kColumns * (style.GridCellWidth + 1), kRows * (style.GridCellHeight + 1),
                 QImage::Format_RGB32);
    for (auto _ : state) {
        paintBoard(image, cells, board, style);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Paint500Rooms)->Unit(benchmark::kMillisecond);

}  // namespace
